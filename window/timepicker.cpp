// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "timepicker.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <utility>

namespace {

// The application's style with narrower spin arrows and frame, so that a time such as
// "12:00:00" fits into the picker's 56 pixels.
class CompactSpinStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_SpinBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect r = option->rect;
        const int inner = r.height() - 2 * Frame;
        const int arrowsLeft = r.right() - Frame - ArrowWidth + 1;
        switch (part) {
        case SC_SpinBoxEditField:
            return {r.left() + Frame, r.top() + Frame, r.width() - ArrowWidth - 2 * Frame, inner};
        case SC_SpinBoxUp:
            return {arrowsLeft, r.top() + Frame, ArrowWidth, inner / 2};
        case SC_SpinBoxDown:
            return {arrowsLeft, r.top() + Frame + inner / 2, ArrowWidth, inner - inner / 2};
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

private:
    static constexpr int Frame = 2;
    static constexpr int ArrowWidth = 11;
};

} // namespace

TimePicker::TimePicker(QWidget* parent) : QTimeEdit(parent) {
    auto* style = new CompactSpinStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
    // In the Latin digits the keyboard types, where the locale's own are others (Arabic, Persian):
    // the window's faces have no others, and the field has no room for a stand-in's.
    if (locale().zeroDigit() != u"0")
        setLocale(QLocale::c());
    setDisplayFormat(DisplayFormat);
    setCalendarPopup(false);
    setWrapping(true); // like the native picker: 23 steps up to 00
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Two signals between them carry every change: the text, for each edit even where the time
    // stays, and the time, for a value Qt commits without an edit (a digit that could still take
    // a second one is committed by Tab, Enter, the focus leaving or the next section). The
    // start sets the time with the picker's signals blocked.
    connect(this, &QTimeEdit::timeChanged, this, &TimePicker::timeCommitted);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TimePicker::textEdited);
    lineEdit()->installEventFilter(this);
}

void TimePicker::keyPressEvent(QKeyEvent* event) {
    // Enter commits the text and has the time announced even where it stays: that is no change.
    timeBeforeKey_ = time();
    QTimeEdit::keyPressEvent(event);
    timeBeforeKey_.reset();
}

void TimePicker::timeCommitted() {
    if (timeBeforeKey_ == time())
        return;
    announcedText_ = lineEdit()->text();
    emit userChanged();
}

void TimePicker::textEdited() {
    // An edit that changed the time has been announced already, as the time changed: the spin
    // box's own handler of the text, which commits the time, runs before this one.
    if (std::exchange(announcedText_, QString()) == lineEdit()->text())
        return;
    emit userChanged();
}

bool TimePicker::eventFilter(QObject* watched, QEvent* event) {
    // A click puts only the cursor into a section, where a typed digit makes no valid time and
    // is refused: a click selects the section under it instead, as Tab does, so that digits
    // typed next replace it. A drag that selected text keeps its selection.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    return QTimeEdit::eventFilter(watched, event);
}

void TimePicker::stepBy(int steps) {
    // A step that moves the time is announced as the time changes; one that leaves it (where it
    // cannot move) is a change all the same.
    const QTime before = time();
    QTimeEdit::stepBy(steps);
    if (time() == before)
        emit userChanged();
}

void TimePicker::stepByUser(int steps) {
    if (currentSection() == QDateTimeEdit::NoSection)
        setCurrentSection(QDateTimeEdit::HourSection);
    stepBy(steps);
}

void TimePicker::setTimeByUser(QTime time) {
    if (time == this->time())
        emit userChanged(); // the same time chosen again
    else
        setTime(time);
}

void TimePicker::mousePressEvent(QMouseEvent* event) {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QStyle::SubControl part = style()->hitTestComplexControl(
        QStyle::CC_SpinBox, &option, event->position().toPoint(), this);
    arrowHeld_ = event->button() == Qt::LeftButton &&
                 (part == QStyle::SC_SpinBoxUp || part == QStyle::SC_SpinBoxDown);
    QTimeEdit::mousePressEvent(event);
}

void TimePicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        arrowHeld_ = false;
    QTimeEdit::mouseReleaseEvent(event);
}

void TimePicker::releaseHeldArrow() {
    if (!arrowHeld_)
        return;
    // The spin box ends the repeat when it sees the button go up.
    const QPointF inside(1, 1);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

bool TimePicker::focusNextPrevChild(bool next) {
    // Tab leaves the picker at once instead of walking through its sections.
    return QAbstractSpinBox::focusNextPrevChild(next);
}
