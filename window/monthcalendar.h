// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The month calendar: reports a click as the release of the left button inside it after a
// press on it; keyboard moves, the second press of a double click and dates set in code do not
// count. Its page carries the selection: turning it moves the selected date to the same day of
// the new month. A page turned with the mouse counts as a click, also where the click ends
// outside the calendar (on the month menu, or a press that ends the editing of the year).
// None of its parts takes the focus by Tab.
#pragma once

#include <QCalendarWidget>

class QMouseEvent;
class QToolButton;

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
    void nameArrows();
    bool isPart(const QObject* object) const;
    bool releaseInside(const QMouseEvent& release) const;
    void carrySelection(int year, int month);

    bool filterPart(QObject* part, QEvent* event);
    bool filterElsewhere(QObject* watched, QEvent* event);
    void deliver(QObject* receiver, QEvent* event);
    void openMonthMenu(QObject* button, QEvent* press);
    void finishRelease(QObject* part, QMouseEvent* release);
    void reportClickSoon();

    QToolButton* monthButton_ = nullptr;
    QWidget* yearField_ = nullptr;
    // Counts the page turns, so that a mouse event can tell whether it turned the page.
    int pageTurns_ = 0;
    // The left button is down on the calendar, since this many page turns.
    bool held_ = false;
    int turnsAtPress_ = 0;
    // That press may still become a click (the second press of a double click never does).
    bool pressed_ = false;
    // A month was picked from the month menu.
    bool monthChosen_ = false;
    // This filter is handing on an event itself.
    bool delivering_ = false;
    bool openingMenu_ = false;
    bool clickPending_ = false;
};
