// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// Where the compositor draws the frame, Qt draws none and the window has no frame margins. Such
// a compositor keeps a window of one size at that size (and floats it in a tiling layout), so
// the window may keep its equal minimum and maximum. Qt reads the variable as a number.
bool CompositorDrawsFrame(const QWindow& window) {
    return window.frameMargins().isNull() &&
           qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") == 0;
}

// A compositor that leaves the frame to the window may still maximise or full-screen it, and a
// maximised surface must take exactly the size it is given, or the compositor ends the
// connection; Qt, though, keeps a window within its maximum size. So there the window accepts any
// size, asks at once to leave a maximised or full-screen state it is put in, and takes its own
// size back after any other resize. Its controls keep their places meanwhile.
class KeepSizeOnWayland : public QObject {
public:
    explicit KeepSizeOnWayland(QWidget& window)
        : QObject(&window), window_(window), size_(window.size()) {
        window.installEventFilter(this);
        window.windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_)
            onWindowEvent(*event);
        else if (watched == window_.windowHandle() && event->type() == QEvent::Expose)
            onFirstExpose();
        return false; // the window handles every event as usual
    }

private:
    // The frame is known once the compositor has configured the window and it is exposed.
    void onFirstExpose() {
        window_.windowHandle()->removeEventFilter(this);
        if (!CompositorDrawsFrame(*window_.windowHandle()))
            window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    void onWindowEvent(const QEvent& event) {
        // A state the compositor sets comes as a spontaneous event, before the size it brings in
        // the same configure; while the state stands, its size must be kept.
        if (event.type() == QEvent::WindowStateChange && event.spontaneous())
            onStateFromCompositor();
        else if (event.type() == QEvent::Resize && !enlarged_ && window_.size() != size_)
            QMetaObject::invokeMethod(this, &KeepSizeOnWayland::takeSizeBack, Qt::QueuedConnection);
    }

    void onStateFromCompositor() {
        enlarged_ = bool(window_.windowState() & Enlarged);
        if (enlarged_)
            QMetaObject::invokeMethod(this, &KeepSizeOnWayland::leaveEnlarged,
                                      Qt::QueuedConnection);
    }

    // Asks the compositor to unset the state; its next configure brings the normal size back.
    void leaveEnlarged() {
        if (!enlarged_)
            return;
        enlarged_ = false;
        window_.setWindowState(window_.windowState() & ~Enlarged);
    }

    // Outside those states the window may be smaller than the compositor's size: an edge
    // dragged snaps back.
    void takeSizeBack() {
        if (!enlarged_ && window_.size() != size_)
            window_.resize(size_);
    }

    QWidget& window_;
    const QSize size_;      // the window's one size
    bool enlarged_ = false; // maximised or full screen by the compositor, not yet asked back
};

} // namespace

void KeepFixedSize(QWidget& window) {
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
        return;
    window.winId(); // the native window, whose first expose tells who draws the frame
    new KeepSizeOnWayland(window);
}
