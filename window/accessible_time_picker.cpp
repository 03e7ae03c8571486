// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "accessible_time_picker.h"

#include "timepicker.h"

#include <QAccessibleActionInterface>
#include <QFontMetrics>
#include <QLineEdit>

namespace {

// The end of the value's range, itself outside it: 24 * 60 * 60 is 86400, so the last second a
// picker can be set to is 86399, 23:59:59.
constexpr int SecondsPerDay = 24 * 60 * 60;

// Qt asks with the object's class name and then with those of its base classes, so a class derived
// from TimePicker is answered here too.
QAccessibleInterface* TimePickerFactory(const QString& className, QObject* object) {
    if (className == u"TimePicker")
        if (auto* picker = qobject_cast<TimePicker*>(object))
            return new AccessibleTimePicker(picker);
    // Null leaves the object to the other factories and to Qt's own interfaces.
    return nullptr;
}

} // namespace

AccessibleTimePicker::AccessibleTimePicker(TimePicker* picker)
    : QAccessibleWidget(picker, QAccessible::SpinBox) {}

TimePicker* AccessibleTimePicker::picker() const {
    // The constructor takes nothing but a TimePicker, so the cast needs no check at run time.
    return static_cast<TimePicker*>(widget());
}

void* AccessibleTimePicker::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::ValueInterface:
        // Each base lies at its own address within the object, and the caller turns the void
        // pointer straight back into the interface it asked for. A plain "this" would point at the
        // wrong one, so every case casts to its own base first.
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QString AccessibleTimePicker::text(QAccessible::Text t) const {
    // The value in words is the text as the picker shows it; currentValue() gives the same time as
    // a number.
    if (t == QAccessible::Value)
        return picker()->text();
    return QAccessibleWidget::text(t);
}

QStringList AccessibleTimePicker::actionNames() const {
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
}

void AccessibleTimePicker::doAction(const QString& actionName) {
    if (actionName == increaseAction())
        picker()->stepByUser(+1);
    else if (actionName == decreaseAction())
        picker()->stepByUser(-1);
    else
        QAccessibleWidget::doAction(actionName);
}

QVariant AccessibleTimePicker::currentValue() const {
    // 01:30:00 gives 5400. Milliseconds don't count.
    return QTime(0, 0).secsTo(picker()->time());
}

void AccessibleTimePicker::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const int seconds = value.toInt(&ok);
    // The range is checked first because addSecs() wraps at midnight: 86400 would set 00:00:00 and
    // -1 would set 23:59:59. A value out of range, or one that is no number, leaves the time
    // alone.
    if (ok && seconds >= 0 && seconds < SecondsPerDay)
        picker()->setTimeByUser(QTime(0, 0).addSecs(seconds));
}

QVariant AccessibleTimePicker::maximumValue() const {
    return SecondsPerDay - 1;
}

QVariant AccessibleTimePicker::minimumValue() const {
    return 0;
}

QVariant AccessibleTimePicker::minimumStepSize() const {
    return 1;
}

// Qt gives a spin box's text field no interface of its own: the picker answers for it.

QLineEdit& AccessibleTimePicker::field() const {
    return *picker()->textField();
}

void AccessibleTimePicker::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // The end offset is the one after the last selected character: with "30" selected in "12:30"
    // the offsets are 3 and 5. Without a selection both stay 0.
    if (selectionIndex == 0 && field().hasSelectedText()) {
        *startOffset = field().selectionStart();
        *endOffset = *startOffset + static_cast<int>(field().selectedText().size());
    }
}

int AccessibleTimePicker::selectionCount() const {
    return field().hasSelectedText() ? 1 : 0;
}

void AccessibleTimePicker::addSelection(int startOffset, int endOffset) {
    // A line edit holds a single selection, so the new one takes the place of the one before.
    setSelection(0, startOffset, endOffset);
}

void AccessibleTimePicker::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        field().deselect();
}

void AccessibleTimePicker::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // The interface speaks of two offsets, the line edit of a start and a length: 3 and 5 become 3
    // and 2.
    if (selectionIndex == 0)
        field().setSelection(startOffset, endOffset - startOffset);
}

int AccessibleTimePicker::cursorPosition() const {
    return field().cursorPosition();
}

void AccessibleTimePicker::setCursorPosition(int position) {
    field().setCursorPosition(position);
}

QString AccessibleTimePicker::text(int startOffset, int endOffset) const {
    const QString all = field().text();
    // A start right at the end of the text is allowed and gives an empty string; an end beyond the
    // text is cut back by mid().
    if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
        return {};
    return all.mid(startOffset, endOffset - startOffset);
}

// The time is one line of a few characters: a character is a character, any larger unit is
// the whole text.
QString AccessibleTimePicker::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                           int* startOffset, int* endOffset) const {
    const int count = characterCount();
    // In "12:30" offset 4 gives "0" with the range 4 to 5; offset 5, where the cursor may stand,
    // has no character and gives -1 for both ends.
    if (type == QAccessible::CharBoundary) {
        if (offset < 0 || offset >= count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = offset;
        *endOffset = offset + 1;
        return text(offset, offset + 1);
    }
    *startOffset = 0;
    *endOffset = count;
    return field().text();
}

QString AccessibleTimePicker::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                               int* startOffset, int* endOffset) const {
    // From the end of "12:30", offset 5, this finds the "0" at 4. Nothing comes before offset 0,
    // nor before a unit that is the whole text.
    if (type == QAccessible::CharBoundary && offset > 0)
        return textAtOffset(offset - 1, type, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    return {};
}

QString AccessibleTimePicker::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                              int* startOffset, int* endOffset) const {
    // The end of the text needs no check here, as textAtOffset() refuses an offset past the last
    // character.
    if (type == QAccessible::CharBoundary)
        return textAtOffset(offset + 1, type, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    return {};
}

int AccessibleTimePicker::characterCount() const {
    return static_cast<int>(field().text().size());
}

QRect AccessibleTimePicker::characterRect(int offset) const {
    const QFontMetrics metrics(field().font());
    const QString all = field().text();
    // A line edit draws its text from its contents' left edge, less its margins, on one line
    // centred in its height.
    const QRect contents = field().contentsRect().marginsRemoved(field().textMargins());
    constexpr int LineEditMargin = 2;
    // The character starts where the text before it ends, so the width of that text is added to
    // the left edge.
    const QPoint topLeft(contents.left() + LineEditMargin +
                             metrics.horizontalAdvance(all.left(offset)),
                         contents.center().y() - metrics.height() / 2);
    // Assistive technology works in screen coordinates, the field in its own. At the end of the
    // text the rectangle has no width.
    return {field().mapToGlobal(topLeft),
            QSize(metrics.horizontalAdvance(all.mid(offset, 1)), metrics.height())};
}

int AccessibleTimePicker::offsetAtPoint(const QPoint& point) const {
    // The result is the cursor position nearest to the point, so it may equal characterCount(),
    // one past the last character.
    return field().cursorPositionAt(field().mapFromGlobal(point));
}

void AccessibleTimePicker::scrollToSubstring(int, int) {}

QString AccessibleTimePicker::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    // No attributes are reported, and the range given back is empty.
    return {};
}

// Set as the field's whole text, the spin box reads the time from it and the picker announces
// the change.
void AccessibleTimePicker::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void AccessibleTimePicker::insertText(int offset, const QString& text) {
    // An empty range removes nothing; an offset equal to the text's length appends.
    replaceText(offset, offset, text);
}

void AccessibleTimePicker::replaceText(int startOffset, int endOffset, const QString& text) {
    QString all = field().text();
    // Unlike text(), this refuses an end beyond the text instead of cutting it back: in "12:30",
    // replacing 3 to 5 with "45" gives "12:45", while 3 to 6 changes nothing.
    if (startOffset < 0 || endOffset < startOffset || endOffset > all.size())
        return;
    all.replace(startOffset, endOffset - startOffset, text);
    // Setting the whole text also drops the selection and moves the cursor to the end.
    field().setText(all);
}

void InstallAccessibleTimePicker() {
    QAccessible::installFactory(TimePickerFactory);
}
