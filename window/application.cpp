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
    // Desktops match the window to its menu entry by this name (on Wayland the only way the
    // window gets its icon); the id is the one the installation uses.
    setDesktopFileName(QStringLiteral(TARVELIN_APP_ID));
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

namespace {

// The origin of a window of the given outer size centred on the desktop, never above or left of
// the desktop's own origin.
QPoint CentredOrigin(QSize outer) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint offset((desktop.width() - outer.width()) / 2,
                        (desktop.height() - outer.height()) / 2);
    return desktop.topLeft() + QPoint(std::max(offset.x(), 0), std::max(offset.y(), 0));
}

// On X11 the window manager adds its frame only once the window is mapped: centre the window
// again, once, when the frame has become known.
class RecentreWhenFramed : public QObject {
public:
    explicit RecentreWhenFramed(QWidget& window) : QObject(&window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate) {
            auto* window = static_cast<QWidget*>(watched);
            const QSize outer = window->frameGeometry().size();
            if (outer != window->size()) {
                window->removeEventFilter(this);
                deleteLater();
                window->move(CentredOrigin(outer));
            }
        }
        return false;
    }
};

} // namespace

void ShowCentred(QWidget& window) {
    window.winId(); // a native window first: the platform may know its frame by then
    const QSize outer = window.frameGeometry().size();
    window.move(CentredOrigin(outer));
    if (outer == window.size())
        new RecentreWhenFramed(window);
    window.show();
}
