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

// The window a box is shown for: the active one, or else the main window. On Wayland the program
// may have no active window (a compositor without a keyboard, or one that gives the keyboard
// back only once a closed box has faded out), and a box without an owner is a free window the
// compositor places anywhere.
QWidget* BoxOwner() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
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
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, Application::Title,
                    tarvelin::ErrorBoxText(QString::fromUtf8(failure.what())), QMessageBox::Ok,
                    BoxOwner());
    box.exec();
    // Back to the window and the control the user was in, window manager or not.
    if (active)
        active->activateWindow();
}
