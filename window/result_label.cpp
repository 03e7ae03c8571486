// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "result_label.h"

#include <QEvent>
#include <QPainter>

ResultLabel::ResultLabel(QWidget* parent) : QLabel(parent) {
    // The label draws every pixel of itself: Qt need not draw the parent beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    parentChanged();
}

void ResultLabel::parentChanged() {
    if (watchedParent_)
        watchedParent_->removeEventFilter(this);
    watchedParent_ = parentWidget();
    if (watchedParent_)
        watchedParent_->installEventFilter(this);
    background_ = QPixmap();
}

const QPixmap& ResultLabel::background() {
    const qreal scale = devicePixelRatioF();
    if ((background_.isNull() || background_.devicePixelRatio() != scale) && parentWidget()) {
        background_ = QPixmap(size() * scale);
        background_.setDevicePixelRatio(scale);
        background_.fill(Qt::transparent);
        // The parent's background from its palette, as a root would fill it, and its own
        // painting (a group box's frame), without its children, this label among them.
        parentWidget()->render(&background_, QPoint(), QRegion(geometry()),
                               QWidget::DrawWindowBackground);
    }
    return background_;
}

void ResultLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, background());
    }
    QLabel::paintEvent(event);
}

void ResultLabel::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        parentChanged();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        background_ = QPixmap();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

void ResultLabel::moveEvent(QMoveEvent* event) {
    background_ = QPixmap();
    QLabel::moveEvent(event);
}

void ResultLabel::resizeEvent(QResizeEvent* event) {
    background_ = QPixmap();
    QLabel::resizeEvent(event);
}

bool ResultLabel::eventFilter(QObject* watched, QEvent* event) {
    // What the parent draws beneath changes with its size (a frame drawn to its edges), its
    // palette and its style; a new scale is seen as the label paints.
    if (watched == watchedParent_) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            background_ = QPixmap();
            update();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}
