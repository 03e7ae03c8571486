// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The month calendar: reports a click as the release of the left button inside it after a
// press on it; keyboard moves, the second press of a double click and dates set in code do not
// count. None of its parts takes the focus by Tab.
#pragma once

#include <QCalendarWidget>

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget* parent = nullptr);

signals:
    // Emitted once the part that got the release has handled it, so selectedDate() is final.
    void userClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseDayNames();
    void watch(QWidget* part);
    bool releaseInside(const QMouseEvent& release) const;

    bool pressed_ = false;
    bool delivering_ = false;
};
