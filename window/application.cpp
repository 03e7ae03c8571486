#include "application.h"

#include "runtime.h"
#include "timepicker.h"
#include "updown.h"

#include <QAbstractButton>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <algorithm>

namespace {

QFont DefaultFont() {
    // A sans-serif face of 11 pixels that has the Polish letters.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QIcon SunIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/sun-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    Q_INIT_RESOURCE(tarvelin); // the icons live in a static library
    setApplicationName(Title);
    setApplicationDisplayName(Title);
    // One style everywhere: the layout is drawn to the pixel.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setFont(DefaultFont());
    setWindowIcon(SunIcon());
}

Application* Application::Instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        Application* app = Instance();
        if (!app)
            throw;
        app->HandleException(failure);
    }
}

void Application::CancelHeldInput() {
    // A modal box does not stop a held button's auto-repeat: let go of everything first.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* upDown = qobject_cast<UpDown*>(widget))
            upDown->cancelPress();
        else if (auto* picker = qobject_cast<TimePicker*>(widget))
            picker->cancelPress();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown())
            button->setDown(false);
    }
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

void Application::HandleException(const std::exception& failure) {
    CancelHeldInput();
    const QPointer<QWidget> owner = activeWindow();
    QMessageBox box(QMessageBox::Critical, Title,
                    runtime::ErrorBoxText(QString::fromUtf8(failure.what())), QMessageBox::Ok,
                    owner);
    box.exec();
    // Back to the window and the control the user was in, window manager or not.
    if (owner)
        owner->activateWindow();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // The last resort for a failure that escaped a handler not run through Dispatch.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        HandleException(failure);
        return false;
    }
}

void ShowCentred(QWidget& window) {
    window.winId(); // a native window first: the platform may know its frame by then
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize outer = window.frameGeometry().size();
    const QPoint offset((desktop.width() - outer.width()) / 2,
                        (desktop.height() - outer.height()) / 2);
    window.move(desktop.topLeft() + QPoint(std::max(offset.x(), 0), std::max(offset.y(), 0)));
    window.show();
}
