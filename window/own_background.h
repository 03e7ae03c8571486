// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// A control that paints what lies beneath it itself, from a pixmap drawn once: its parent's
// background and painting (a group box's frame) and the siblings it covers, none of its own
// children. Qt then draws nothing beneath it when it changes: a keystroke in a field, or a new
// result, repaints the control alone and not the group box under it.
#pragma once

#include <QObject>
#include <QPixmap>

class QWidget;

class OwnBackground : public QObject {
    Q_OBJECT

public:
    // Owned by the control; deleting it gives the control back to Qt's own drawing beneath.
    static void Install(QWidget& control);
    ~OwnBackground() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OwnBackground(QWidget& control);
    const QPixmap& beneath();

    QWidget& control_;
    QWidget* parent_;
    // Drawn again when the control, its parent, the palette, the style or the scale change;
    // null until then.
    QPixmap beneath_;
};
