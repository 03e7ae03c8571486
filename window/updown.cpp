// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "updown.h"

#include "whole_number.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {

// The buttons show an arrow and no text: screen readers get their names from accessibleName.
QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const QString& accessibleName) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(accessibleName);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(MakeArrow(this, Qt::UpArrow, QStringLiteral("Zwiększ"))),
      down_(MakeArrow(this, Qt::DownArrow, QStringLiteral("Zmniejsz"))) {
    setFocusPolicy(Qt::NoFocus);
    // Stepping on "pressed" steps at once on a press, again on each auto-repeat, and twice for
    // a double click, whose second press arrives as a double-click event.
    connect(up_, &QToolButton::pressed, this, [this] { step(+1); });
    connect(down_, &QToolButton::pressed, this, [this] { step(-1); });
}

QString UpDown::associate() const {
    return buddy_ ? buddy_->objectName() : QString();
}

// The range never turns empty (std::clamp needs min <= max): as a Qt spin box does, a new end
// beyond the other one moves that one with it; the position stays within the range.
void UpDown::setMinimum(int value) {
    min_ = value;
    max_ = std::max(max_, value);
    position_ = std::clamp(position_, min_, max_);
}

void UpDown::setMaximum(int value) {
    max_ = value;
    min_ = std::min(min_, value);
    position_ = std::clamp(position_, min_, max_);
}

void UpDown::setPosition(int value) {
    position_ = std::clamp(value, min_, max_);
}

void UpDown::setAssociate(const QString& objectName) {
    if (buddy_)
        buddy_->removeEventFilter(this);
    buddy_ = parentWidget()
                 ? parentWidget()->findChild<QLineEdit*>(objectName, Qt::FindDirectChildrenOnly)
                 : nullptr;
    if (buddy_)
        buddy_->installEventFilter(this);
}

int UpDown::startValue() const {
    if (!buddy_)
        return position_;
    try {
        return std::clamp(tarvelin::ParseWholeNumber(buddy_->text()), min_, max_);
    } catch (const tarvelin::NotAWholeNumber&) {
        return position_;
    }
}

void UpDown::step(int delta) {
    position_ = std::clamp(startValue() + delta, min_, max_);
    if (buddy_)
        buddy_->setText(QString::number(position_)); // no change signal when the text stays
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int upperHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upperHeight);
    down_->setGeometry(0, upperHeight, width(), height() - upperHeight);
}
