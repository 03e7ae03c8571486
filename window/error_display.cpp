// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "error_display.h"

#include "application.h"
#include "error_text.h"
#include "fixed_size.h"
#include "whole_number.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace {

// The share of the screen's width a box's text may take: about two thirds of it for the whole
// box, less the stop icon and the margins around it and the text.
constexpr int BoxMarginsAndIcon = 100;

// A spin box ends the auto-repeat of its arrows when it sees the mouse button go up; one that
// holds no press takes no notice of the release.
void EndSpinBoxPress(QAbstractSpinBox& spinBox) {
    const QPointF inside(1, 1);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, spinBox.mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&spinBox, &release);
}

// A box stops neither a held button's auto-repeat nor a spin box's where the window system
// does not take the activation away (a Wayland compositor without a keyboard): let go of
// everything first, so that an error during a repeat is the repeat's last step.
void ReleaseHeldInput() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown())
            button->setDown(false); // stops its auto-repeat too
        else if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(widget))
            EndSpinBoxPress(*spinBox);
    }
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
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

ErrorDisplay::ErrorDisplay(QWidget& window) : QObject(&window), window_(window) {}

void ErrorDisplay::run(const std::function<void()>& handler) noexcept {
    try {
        handler();
        if (!box_)
            pending_.clear();
    } catch (const std::exception& failure) {
        report(MessageOf(failure));
    } catch (...) {
        report(QStringLiteral("Unexpected failure"));
    }
}

QString ErrorDisplay::MessageOf(const std::exception& failure) {
    if (const auto* conversion = dynamic_cast<const tarvelin::NotAWholeNumber*>(&failure);
        conversion && HasDirectionControl(conversion->text()))
        // First strong isolate ... pop directional isolate: whatever the field's text does to
        // the direction ends with it.
        return tarvelin::NotAWholeNumberMessage(u'\u2068' + conversion->text() + u'\u2069');
    return QString::fromUtf8(failure.what());
}

void ErrorDisplay::report(const QString& message) {
    ReleaseHeldInput();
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
    // On one line, as the field shows its text: line breaks and other control characters a
    // field may hold are drawn as blanks there, and so they are here.
    QString line = message;
    for (QChar& c : line)
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    if (metrics.horizontalAdvance(line) <= maxWidth)
        return line;
    return metrics.elidedText(line, Qt::ElideMiddle, maxWidth);
}

void ErrorDisplay::fillBox(QMessageBox& box, const QString& text) const {
    const QScreen* screen = window_.screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const int maxWidth = std::max(screenWidth * 2 / 3 - BoxMarginsAndIcon, 100);
    box.setText(ShownText(text, box.fontMetrics(), maxWidth));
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
