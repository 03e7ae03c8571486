// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The main window as the widget tests open it, with the documented example's date and time.
#pragma once

#include "tform1.h"

#include <QDate>
#include <QSignalBlocker>
#include <QTime>
#include <QtTest>

inline const QDate ExampleDate(2009, 11, 5);
inline const QTime ExampleTime(12, 0);

// Puts a date or a time into the window as the start does, with the control's signals blocked:
// none of it is a user's change.
inline void SetDateInCode(TForm1& form, QDate date) {
    const QSignalBlocker blocked(form.MonthCalendar1);
    form.MonthCalendar1->setSelectedDate(date);
}
inline void SetTimeInCode(TForm1& form, QTime time) {
    const QSignalBlocker blocked(form.DateTimePicker1);
    form.DateTimePicker1->setTime(time);
}

// Runs FormCreate, puts in the example's date and time by code (which recalculates nothing),
// shows the window, waits until it is active and lets the recalculation its first showing
// queued run: the window then shows the example's results. False if it never became active.
inline bool ShowWithExampleDateAndTime(TForm1& form) {
    form.FormCreate();
    SetDateInCode(form, ExampleDate);
    SetTimeInCode(form, ExampleTime);
    form.show();
    form.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&form);
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    return active;
}
