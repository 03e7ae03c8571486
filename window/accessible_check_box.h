// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Check boxes as assistive technology sees them. Qt's own accessible check box toggles the box
// for the "Toggle" action without a click, so nothing bound to the click hears of it; here the
// action clicks the box, as the mouse and Space do.
#pragma once

#include <QAccessibleWidget>

class QCheckBox;

class AccessibleCheckBox : public QAccessibleWidget {
public:
    explicit AccessibleCheckBox(QCheckBox* box);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QCheckBox* box() const;
};

// Makes every check box created from now on answer through AccessibleCheckBox. Call it once the
// application object exists: a factory installed later is asked first.
void InstallAccessibleCheckBox();
