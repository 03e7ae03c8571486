// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "polish_clock.h"

#include <QTimeZone>

namespace tarvelin {

namespace {

ClockReading Reading(const QDateTime& local, bool summerTime) {
    const QTime time = local.time();
    return {local.date(), QTime(time.hour(), time.minute(), time.second()), summerTime};
}

// 01:00 UT on the last Sunday of the given month.
QDateTime LastSundayOneOClock(int year, int month) {
    QDate day = QDate(year, month, 1).addMonths(1).addDays(-1);
    // Qt numbers Monday 1 to Sunday 7, so % 7 leaves a Sunday in place; 31 October 2024, a
    // Thursday (4), goes back to the 27th.
    day = day.addDays(-(day.dayOfWeek() % 7));
    return QDateTime(day, QTime(1, 0), QTimeZone::utc());
}

} // namespace

ClockReading PolishClockByRule(const QDateTime& moment) {
    const QDateTime utc = moment.toUTC();
    const int year = utc.date().year();
    // Half-open range: at exactly 01:00 UT it is already summer in March and already winter in
    // October.
    const bool summer = utc >= LastSundayOneOClock(year, 3) && utc < LastSundayOneOClock(year, 10);
    // Shifting the whole moment carries the date along: 23:30 UT on 31 December reads 00:30 on 1
    // January.
    return Reading(utc.addSecs(summer ? 2 * 3600 : 3600), summer);
}

ClockReading PolishClock(const QDateTime& moment) {
    // Built once, on the first call, then reused.
    static const QTimeZone poland(QByteArrayLiteral("Europe/Warsaw"));
    if (!poland.isValid())
        return PolishClockByRule(moment);
    return Reading(moment.toTimeZone(poland), poland.isDaylightTime(moment));
}

} // namespace tarvelin
