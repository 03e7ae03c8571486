// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The window's clock: Polish time, Central European Time or, while it is in force, Central
// European Summer Time, whatever zone the machine's own clock is set to.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tarvelin {

struct ClockReading {
    QDate date;
    QTime time;      // to the second
    bool summerTime; // UT+2 rather than UT+1
};

// The date, the time of day and whether summer time is in force in Poland at the given moment,
// from the system's time-zone database ("Europe/Warsaw"), or by the European Union's rule where
// the database does not know that zone.
ClockReading PolishClock(const QDateTime& moment);

// The same by the rule alone: summer time from 01:00 UT on the last Sunday of March to 01:00 UT
// on the last Sunday of October.
ClockReading PolishClockByRule(const QDateTime& moment);

} // namespace tarvelin
