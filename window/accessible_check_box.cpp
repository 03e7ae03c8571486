// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "accessible_check_box.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

QAccessibleInterface* CheckBoxFactory(const QString& className, QObject* object) {
    if (className == u"QCheckBox")
        if (auto* box = qobject_cast<QCheckBox*>(object))
            return new AccessibleCheckBox(box);
    return nullptr;
}

} // namespace

AccessibleCheckBox::AccessibleCheckBox(QCheckBox* box)
    : QAccessibleWidget(box, QAccessible::CheckBox) {}

QCheckBox* AccessibleCheckBox::box() const {
    return static_cast<QCheckBox*>(widget());
}

QString AccessibleCheckBox::text(QAccessible::Text t) const {
    // No caption here has an access key: the caption is read as it stands.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return box()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleCheckBox::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = box()->checkState() == Qt::Checked;
    state.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
    state.pressed = box()->isDown();
    return state;
}

QRect AccessibleCheckBox::rect() const {
    // Where a click toggles the box: its indicator and its caption, not the blank beyond.
    if (!box()->isVisible())
        return {};
    QStyleOptionButton option;
    option.initFrom(box());
    option.text = box()->text();
    option.icon = box()->icon();
    option.iconSize = box()->iconSize();
    const QRect local =
        box()->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box());
    return local.translated(box()->mapToGlobal(QPoint(0, 0)));
}

QStringList AccessibleCheckBox::actionNames() const {
    QStringList names;
    if (widget()->isEnabled())
        names << toggleAction();
    return names + QAccessibleWidget::actionNames();
}

void AccessibleCheckBox::doAction(const QString& actionName) {
    if (!widget()->isEnabled())
        return;
    // A click, as the mouse and Space give, so that what is bound to the click hears of it; an
    // error box it may cause opens after the action has been answered.
    if (actionName == toggleAction() || actionName == pressAction())
        box()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

void InstallAccessibleCheckBox() {
    QAccessible::installFactory(CheckBoxFactory);
}
