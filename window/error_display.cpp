// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "error_display.h"

#include "application.h"
#include "error_text.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>

namespace {

// A spin box ends the auto-repeat of its arrows when it sees the mouse button go up; one that
// holds no press takes no notice of the release.
void EndSpinBoxPress(QAbstractSpinBox& spinBox) {
    const QPointF inside(1, 1);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, spinBox.mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&spinBox, &release);
}

// A modal box stops neither a held button's auto-repeat nor a spin box's: let go of everything
// first, so that an error during a repeat is shown once.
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

} // namespace

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        if (!qobject_cast<Application*>(QCoreApplication::instance()))
            throw;
        ShowFailure(failure);
    }
}

void ShowFailure(const std::exception& failure) {
    ReleaseHeldInput();
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, Application::Title,
                    tarvelin::ErrorBoxText(QString::fromUtf8(failure.what())), QMessageBox::Ok,
                    owner);
    box.exec();
    // Back to the window and the control the user was in, window manager or not.
    if (owner)
        owner->activateWindow();
}
