// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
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
// size, asks once to leave a maximised or full-screen state it is put in, and takes its own size
// back after any other resize. Its controls keep their places meanwhile.
//
// Only the native window's maximum is lifted; the widget keeps its own fixed size. A widget that
// fixes its size again and again (a message box does at every layout request) then finds it
// fixed already and changes nothing; one whose size does change has the native maximum lifted
// again at its next resize.
class KeepSizeOnWayland : public QObject {
public:
    explicit KeepSizeOnWayland(QWidget& window) : QObject(&window), window_(window) {
        window.windowHandle()->installEventFilter(this);
    }

    // Qt reports the compositor's state with every configure it applies, before the size the
    // configure brings, and then exposes the window.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            if (event->spontaneous())
                onCompositorState();
            break;
        case QEvent::Resize:
            onResize(static_cast<const QResizeEvent&>(*event).size());
            break;
        case QEvent::Expose:
            onExpose();
            break;
        default:
            break;
        }
        return false; // the window handles every event as usual
    }

private:
    // The frame is known once the compositor has configured the window and it is exposed, and
    // the window's size is the one it was laid out at (a box lays itself out as it is shown).
    void onExpose() {
        if (frameKnown_)
            return;
        frameKnown_ = true;
        size_ = window_.size();
        liftsMaximum_ = !CompositorDrawsFrame(*window_.windowHandle());
        liftMaximum();
    }

    void liftMaximum() {
        QWindow& native = *window_.windowHandle();
        const QSize unbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (liftsMaximum_ && native.maximumSize() != unbounded)
            native.setMaximumSize(unbounded);
    }

    void onCompositorState() {
        enlarged_ = bool(window_.windowHandle()->windowStates() & Enlarged);
        if (!enlarged_) {
            asked_ = false;
            return;
        }
        // A compositor that answers with the state again insists (a kiosk shell full-screens
        // every window): asking again would only go round and round.
        if (asked_)
            return;
        asked_ = true;
        QMetaObject::invokeMethod(this, &KeepSizeOnWayland::leaveEnlarged, Qt::QueuedConnection);
    }

    // Qt asks the compositor to unset the state; its next configure brings the normal size back.
    void leaveEnlarged() {
        if (enlarged_)
            window_.setWindowState(window_.windowState() & ~Enlarged);
    }

    // Outside those states the window may be smaller than the compositor's size: an edge
    // dragged snaps back.
    void onResize(QSize size) {
        liftMaximum();
        if (frameKnown_ && !enlarged_ && size != oneSize())
            QMetaObject::invokeMethod(this, &KeepSizeOnWayland::takeSizeBack, Qt::QueuedConnection);
    }

    void takeSizeBack() {
        if (frameKnown_ && !enlarged_ && window_.size() != oneSize())
            window_.resize(oneSize());
    }

    // The size the widget fixes itself at, which a message box changes with its text; else the
    // size it was first shown at.
    QSize oneSize() const {
        return window_.minimumSize() == window_.maximumSize() ? window_.minimumSize() : size_;
    }

    QWidget& window_;
    QSize size_;              // the window's size when first exposed
    bool frameKnown_ = false; // exposed once, so who draws the frame is known
    bool liftsMaximum_ = false; // the window draws its frame: the native maximum is lifted
    bool enlarged_ = false;   // maximised or full screen by the compositor
    bool asked_ = false;      // asked to leave that state, with no normal state since
};

} // namespace

void KeepFixedSize(QWidget& window) {
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
        return;
    window.winId(); // the native window, whose first expose tells who draws the frame
    new KeepSizeOnWayland(window);
}
