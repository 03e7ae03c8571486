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
// shows the window, waits until it is active and lets the recalculation its first showing
// queued run: the window then shows the example's results. False if it never became active.
inline bool ShowWithExampleDateAndTime(TForm1& form) {
    form.FormCreate();
    form.MonthCalendar1->setSelectedDate(ExampleDate);
    form.DateTimePicker1->setTime(ExampleTime);
    form.show();
    form.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&form);
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    return active;
}
