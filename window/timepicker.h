// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The time-of-day picker: the regional long time format without the time zone, spin arrows,
// no drop-down, and one signal for every change the user makes.
#pragma once

#include <QString>
#include <QTimeEdit>

class TimePicker : public QTimeEdit {
    Q_OBJECT

public:
    explicit TimePicker(QWidget* parent = nullptr);

    // The display format for a regional long time format: its time-zone sections and the blanks
    // around them taken out.
    static QString formatWithoutZone(const QString& longTimeFormat);

    void stepBy(int steps) override;

signals:
    // A digit typed, an arrow clicked or an arrow key pressed, whether or not the time changed.
    // Never for a time set in code.
    void userChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool edited_ = false;
};
