// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "error_display.h"

#include "application.h"
#include "error_text.h"
#include "fixed_size.h"
#include "timepicker.h"
#include "whole_number.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace {

// The stop icon and the margins around it and the text.
constexpr int BoxMarginsAndIcon = 100;

// The share of the screen's width a box may take: about two thirds of it, and no more than
// a message box grows to (Qt keeps it 480 pixels narrower than a screen wider than 1024).
int WidestBox(const QScreen* screen) {
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const int qtsLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    return std::min(screenWidth * 2 / 3, qtsLimit);
}

// A box stops neither a held button's auto-repeat nor a spin arrow's where the window system
// does not take the activation away (a Wayland compositor without a keyboard): what is held is
// let go first, so that an error during a repeat is the repeat's last step.
void ReleaseHeldInput(QWidget& window) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isDown())
            button->setDown(false); // stops its auto-repeat too
    for (TimePicker* picker : window.findChildren<TimePicker*>())
        picker->releaseHeldArrow();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

// A character a field may hold that is drawn as a blank there: line breaks, NUL and the other
// control characters (a tab is drawn as the field draws it).
bool DrawnAsBlank(QChar c) {
    return (c.category() == QChar::Other_Control && c != u'\t') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

QString AsTheFieldShowsIt(QString text) {
    std::replace_if(text.begin(), text.end(), DrawnAsBlank, QChar(u' '));
    return text;
}

// The explicit direction controls: embeddings, overrides and isolates, and their ends.
bool IsDirectionControl(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool HasDirectionControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsDirectionControl);
}

} // namespace

ErrorDisplay::ErrorDisplay(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

bool ErrorDisplay::eventFilter(QObject* watched, QEvent* event) {
    // The window a box blocks can still be made the active one: without a window manager Qt
    // activates a window on a press of the mouse in it, even a blocked one. The box then keeps
    // neither the keyboard nor the user's eye while the window takes no input, so it takes the
    // activation back, as a box does on Windows when its owner is clicked.
    if (watched == &window_ && event->type() == QEvent::WindowActivate) {
        if (QMessageBox* box = box_.data(); box && box->isVisible())
            QMetaObject::invokeMethod(
                box, [box] { box->activateWindow(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ErrorDisplay::run(const std::function<void()>& handler) noexcept {
    try {
        handler();
        withdraw();
    } catch (const std::exception& failure) {
        report(MessageOf(failure));
    } catch (...) {
        report(QStringLiteral("Unexpected failure"));
    }
}

void ErrorDisplay::withdraw() {
    // The failure is gone: its message is no longer true of the inputs.
    pending_.clear();
    if (QMessageBox* box = box_.data())
        box->done(QMessageBox::Ok); // boxClosed gives the focus back
    else
        focusBefore_.clear();
}

QString ErrorDisplay::MessageOf(const std::exception& failure) {
    const auto* conversion = dynamic_cast<const tarvelin::NotAWholeNumber*>(&failure);
    if (!conversion)
        return QString::fromUtf8(failure.what());
    // From the field's own text, not the C string of what(), which ends at a NUL.
    QString text = AsTheFieldShowsIt(conversion->text());
    if (HasDirectionControl(text))
        // First strong isolate ... pop directional isolate: whatever the field's text does to
        // the direction ends with it.
        text = u'\u2068' + text + u'\u2069';
    return tarvelin::NotAWholeNumberMessage(text);
}

void ErrorDisplay::report(const QString& message) {
    ReleaseHeldInput(window_);
    const QString text = tarvelin::ErrorBoxText(message);
    if (box_) {
        fillBox(*box_, text);
        return;
    }
    pending_ = text;
    if (!focusBefore_)
        focusBefore_ = QApplication::focusWidget();
    if (std::exchange(showQueued_, true))
        return;
    // Once the handler that failed, and whatever called it, has returned.
    QMetaObject::invokeMethod(this, &ErrorDisplay::showPending, Qt::QueuedConnection);
}

QString ErrorDisplay::ShownText(const QString& message, const QFontMetrics& metrics, int maxWidth) {
    const QString line = AsTheFieldShowsIt(message); // on one line
    if (metrics.horizontalAdvance(line) <= maxWidth)
        return line;
    return metrics.elidedText(line, Qt::ElideMiddle, maxWidth);
}

void ErrorDisplay::fillBox(QMessageBox& box, const QString& text) const {
    const int maxWidth = std::max(WidestBox(window_.screen()) - BoxMarginsAndIcon, 100);
    const QString shown = ShownText(text, box.fontMetrics(), maxWidth);
    box.setText(shown);
    // A message box wraps a text wider than half the screen (at most 500 pixels); the shortened
    // text stays on one line when its label is kept that wide.
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == shown)
            label->setMinimumWidth(box.fontMetrics().horizontalAdvance(shown) + 1);
    // A screen reader reads the whole message, even where the box shows it shortened.
    box.setAccessibleDescription(text);
}

void ErrorDisplay::showPending() {
    showQueued_ = false;
    if (pending_.isEmpty() || box_)
        return;
    auto* box = new QMessageBox(QMessageBox::Critical, Application::Title, QString(),
                                QMessageBox::Ok, &window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Whatever a field holds is shown as the characters it is: no markup, image or link.
    box->setTextFormat(Qt::PlainText);
    fillBox(*box, std::exchange(pending_, QString()));
    box_ = box;
    connect(box, &QMessageBox::finished, this, &ErrorDisplay::boxClosed);
    KeepFixedSize(*box);
    box->open();
    emit boxShown(box->accessibleDescription());
}

void ErrorDisplay::boxClosed() {
    box_.clear(); // it deletes itself once the loop gets to it
    // Back to the window and the control the user was in, window manager or not.
    window_.activateWindow();
    if (focusBefore_ && window_.isAncestorOf(focusBefore_))
        focusBefore_->setFocus(Qt::ActiveWindowFocusReason);
    focusBefore_.clear();
}
