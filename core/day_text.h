// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The day of the results in words: the lines of the results' tooltip and of their accessible
// description.
#pragma once

#include "recalculation.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <solar/solar_day.h>

namespace tarvelin {

// The date, clock and place of a recalculation's inputs.
solar::DayPlace DayPlaceOf(const solar::SolarInputs& inputs);

// The second of the clock day the inputs' time of day names (Hour and Minute; seconds are 0).
std::int32_t MomentOf(const solar::SolarInputs& inputs);

// A second of the clock day as "hh:mm", rounded to the nearest minute (06:41:30 gives 06:42);
// the day's last half minute gives "24:00".
QString ClockMinute(std::int32_t second);

// The day in Polish, one line a fact: every rise ("Wschód 06:41") and set ("Zachód 16:14") and
// the culmination ("Górowanie 11:27, 24,06°", the altitude as the results show it, with the
// given separator) in order of time, then the length of the day ("Długość dnia 9 h 33 min", the
// time the Sun is up, rounded to the minute). A day without rise or set says "Słońce nie
// wschodzi" or "Słońce nie zachodzi" first, and gives its culmination.
QStringList DayLines(const solar::SolarDay& day, QChar decimalSeparator);

} // namespace tarvelin
