// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "window_placement.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// The origin of a window of the given outer size centred on the desktop, never above or left of
// the desktop's own origin.
QPoint CentredOrigin(QSize outer) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint offset((desktop.width() - outer.width()) / 2,
                        (desktop.height() - outer.height()) / 2);
    return desktop.topLeft() + QPoint(std::max(offset.x(), 0), std::max(offset.y(), 0));
}

#if QT_CONFIG(xcb) // Qt for X11: the frame a window manager adds, followed until the user acts

// The frame an X11 window manager has put round a window, as it announces it in the window's
// _NET_FRAME_EXTENTS property (left, right, top, bottom, in device pixels), if it has.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t extents) {
    const auto cookie = xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// On X11 the window manager frames the window only after it is mapped, and may size the frame in
// steps; Qt learns the frame only at its next configure event, which may never come. So the
// window follows the frame extents the manager announces and centres its framed outline again
// whenever that outline changes size, until the user first presses a key or a button: a place
// the user has taken over is never taken back.
class RecentreWhenFramed : public QObject, public QAbstractNativeEventFilter {
public:
    RecentreWhenFramed(QWidget& window, xcb_connection_t* connection)
        : QObject(&window), window_(window), connection_(connection),
          extentsAtom_(InternAtom(connection, "_NET_FRAME_EXTENTS")), outer_(window.size()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~RecentreWhenFramed() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    RecentreWhenFramed(const RecentreWhenFramed&) = delete;
    RecentreWhenFramed& operator=(const RecentreWhenFramed&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            if (change->window == window_.winId() && change->atom == extentsAtom_)
                followFrame();
            break;
        }
        case XCB_KEY_PRESS:
        case XCB_BUTTON_PRESS:
            deleteLater(); // the user has the window now
            break;
        default:
            break;
        }
        return false; // Qt handles every event as usual
    }

private:
    void followFrame() {
        const auto extents = FrameExtents(connection_, xcb_window_t(window_.winId()), extentsAtom_);
        if (!extents)
            return;
        // Extents are in device pixels, the window's geometry in logical ones.
        const qreal ratio = window_.devicePixelRatioF();
        const QMargins frame(qRound(extents->left() / ratio), qRound(extents->top() / ratio),
                             qRound(extents->right() / ratio), qRound(extents->bottom() / ratio));
        const QSize outer = window_.size().grownBy(frame);
        if (outer == outer_)
            return;
        outer_ = outer;
        // The client's own position, so that Qt's stale idea of the frame does not come into it.
        const QPoint client = CentredOrigin(outer) + QPoint(frame.left(), frame.top());
        window_.setGeometry(QRect(client, window_.size()));
    }

    QWidget& window_;
    xcb_connection_t* connection_;
    xcb_atom_t extentsAtom_;
    QSize outer_; // the outer size the window was last centred for
};

// Only a real X server frames the window (the offscreen platform answers for X11 too).
void FollowFrameOnX11(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && QGuiApplication::platformName() == u"xcb")
        new RecentreWhenFramed(window, x11->connection());
}

#else

void FollowFrameOnX11(QWidget&) {}

#endif

} // namespace

void ShowCentred(QWidget& window) {
    // On Windows a window of one size gets the thin border of a fixed-size window: Qt otherwise
    // gives it the border users drag to resize. Set before the native window exists, which a
    // change of flags would make anew.
    if (QGuiApplication::platformName() == u"windows")
        window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    window.winId(); // a native window first: the platform may know its frame by then
    window.move(CentredOrigin(window.frameGeometry().size()));
    FollowFrameOnX11(window);
    window.show();
}
