// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// A spin control of two arrow buttons tied to a buddy edit field: each step moves the value by
// one within the range, without wrapping, and writes it into the buddy as text.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ position WRITE setPosition)
    Q_PROPERTY(QString associate READ associate WRITE setAssociate)

public:
    explicit UpDown(QWidget* parent = nullptr);

    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int position() const { return position_; }
    QString associate() const;
    QLineEdit* buddy() const { return buddy_; }

    // Either end set beyond the other moves the other with it, so minimum() <= maximum() always.
    void setMinimum(int value);
    void setMaximum(int value);
    void setPosition(int value);
    // Ties the control to the edit field of that object name among the parent's children.
    void setAssociate(const QString& objectName);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    // Steps by delta (+1 or -1) from the buddy's number, or from the position when the buddy
    // holds no whole number.
    void step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int startValue() const;

    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* buddy_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};
