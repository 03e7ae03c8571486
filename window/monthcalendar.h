// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The month calendar. It reports every change of its selected date that a user makes, whatever
// makes it (a click, the keyboard, the arrows, the month menu, the year's field, the wheel, a
// screen reader), and a click on it even where the date stays: the release of the left button
// inside it after a press on it, not the second press of a double click. Every change of the
// selected date is a user's: code that sets the date (the start) blocks the calendar's signals
// meanwhile. Its page carries the selection: turning it moves the selected date to the same day
// of the new month, or to the month's last day. None of its parts takes the focus by Tab.
#pragma once

#include <QCalendarWidget>

class QMenu;
class QMouseEvent;
class QSpinBox;
class QTableView;
class QToolButton;

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // Selects the date as a user's choice, as a click on its day does (a screen reader's).
    void selectByUser(QDate date);

    // The parts of Qt's calendar the window works with; each is found when the calendar is made,
    // and a Qt without one of them is reported then.
    QTableView* dayTable() const { return dayTable_; }
    QToolButton* monthButton() const { return monthButton_; }
    QSpinBox* yearField() const { return yearField_; }
    QToolButton* previousMonthButton() const { return previousMonth_; }
    QToolButton* nextMonthButton() const { return nextMonth_; }
    QToolButton* yearButton() const { return yearButton_; }
    QWidget* navigationBar() const;
    QMenu* monthMenu() const;
    bool hasAllParts() const;

    // The date a cell of the day table stands for (row 0 is the first week shown), or an invalid
    // date for a cell without one.
    QDate dateAt(int row, int column) const;
    // Whether the table shows the day names in its first row.
    int headerRows() const;

signals:
    // A user changed the selected date or clicked the calendar; selectedDate() is final.
    void userChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void findParts();
    void nameParts();
    void chooseDayNames();
    void carrySelection(int year, int month);
    void selectionChangedBy();
    void yearFieldChanged(int year);
    void drawMonthButtonReleased();
    bool isPart(const QObject* object) const;
    bool releaseInside(const QMouseEvent& release) const;
    bool filterMouse(QObject* part, QEvent* event);
    void finishRelease(QObject* part, QMouseEvent* release);

    // Children of the calendar's, as long-lived as it is; null where this Qt lacks one.
    QTableView* dayTable_ = nullptr;
    QToolButton* monthButton_ = nullptr;
    QSpinBox* yearField_ = nullptr;
    QToolButton* previousMonth_ = nullptr;
    QToolButton* nextMonth_ = nullptr;
    QToolButton* yearButton_ = nullptr;
    // The left button went down on the calendar and may still make a click (the second press of
    // a double click never does).
    bool held_ = false;
    bool pressed_ = false;
    // A release is being handed on to its part, which may change the date meanwhile.
    bool delivering_ = false;
    bool changedWhileDelivering_ = false;
};
