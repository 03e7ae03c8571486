// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "own_background.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

// What the parent draws beneath the control: its background from the palette and its own
// painting, then the siblings stacked below the control (children() lists them bottom first)
// where the control covers them.
QPixmap RenderBeneath(const QWidget& control, QWidget& parent) {
    const qreal scale = control.devicePixelRatioF();
    QPixmap pixmap(control.size() * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    const QRect area = control.geometry();
    parent.render(&pixmap, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    for (QObject* child : parent.children()) {
        if (child == &control)
            break;
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || sibling->isWindow() || !sibling->isVisible() ||
            !sibling->geometry().intersects(area))
            continue;
        // The top left of the region rendered lands at the offset given.
        const QRect covered = area & sibling->geometry();
        sibling->render(&pixmap, covered.topLeft() - area.topLeft(),
                        QRegion(covered.translated(-sibling->pos())), QWidget::DrawChildren);
    }
    return pixmap;
}

} // namespace

void OwnBackground::Install(QWidget& control) {
    new OwnBackground(control);
}

OwnBackground::OwnBackground(QWidget& control)
    : QObject(&control), control_(control), parent_(control.parentWidget()) {
    // Every pixel of the control is painted, beneath first: Qt need not paint the parent.
    control.setAttribute(Qt::WA_OpaquePaintEvent);
    control.installEventFilter(this);
    if (parent_)
        parent_->installEventFilter(this);
}

OwnBackground::~OwnBackground() {
    control_.setAttribute(Qt::WA_OpaquePaintEvent, false);
    control_.update();
}

const QPixmap& OwnBackground::beneath() {
    if (beneath_.isNull() || beneath_.devicePixelRatio() != control_.devicePixelRatioF())
        beneath_ = RenderBeneath(control_, *parent_);
    return beneath_;
}

bool OwnBackground::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // Before the control's own paintEvent, inside its paint event.
        if (watched == &control_ && parent_) {
            QPainter painter(&control_);
            painter.drawPixmap(0, 0, beneath());
        }
        break;
    case QEvent::ParentChange:
        if (watched == &control_) {
            if (parent_)
                parent_->removeEventFilter(this);
            parent_ = control_.parentWidget();
            if (parent_)
                parent_->installEventFilter(this);
        }
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // What lies beneath may look otherwise now (the parent's frame is drawn to its edges).
        beneath_ = QPixmap();
        if (watched != &control_)
            control_.update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
