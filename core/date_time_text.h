// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The date and time texts the recalculation cuts its numbers from, by character position. Their
// forms are fixed here, whatever the regional settings, so that no caller can change or forget
// them.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace tarvelin {

// The date's form in QDate::toString() pattern syntax.
inline constexpr char16_t DateTextPattern[] = u"dd-MM-yyyy";

// The date as "dd-mm-yyyy": characters 1-2 the day, 4-5 the month, 7-10 the year, each with
// leading zeros (the year 987 is "0987"); the hyphens are literal, not the locale's separator.
QString DateText(const QDate& date);

// The time of day as "HH:mm:ss" on the 24-hour clock, whatever the regional time format:
// characters 1-2 the hour, 4-5 the minute, 7-8 the second.
QString TimeText(const QTime& time);

} // namespace tarvelin
