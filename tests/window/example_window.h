// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The main window as the widget tests open it, with the documented example's date and time.
#pragma once

#include "tform1.h"

#include <QDate>
#include <QTime>
#include <QtTest>

inline const QDate ExampleDate(2009, 11, 5);
inline const QTime ExampleTime(12, 0);

// Runs FormCreate, puts in the example's date and time by code (which recalculates nothing),
// shows the window and waits until it is active; false if it never became active.
inline bool ShowWithExampleDateAndTime(TForm1& form) {
    form.FormCreate();
    form.MonthCalendar1->setSelectedDate(ExampleDate);
    form.DateTimePicker1->setTime(ExampleTime);
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}
