// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// A result label: a label that paints its own background, the one its parent shows beneath it,
// so that a new result repaints the label alone and not the group box around it.
#pragma once

#include <QLabel>
#include <QPixmap>

class ResultLabel : public QLabel {
    Q_OBJECT

public:
    explicit ResultLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void parentChanged();
    const QPixmap& background();

    // What the parent draws beneath the label (its background from the palette and its own
    // painting, none of its children), drawn again when the label, the parent, the palette or
    // the style or the scale change; null until then.
    QPixmap background_;
    QWidget* watchedParent_ = nullptr;
};
