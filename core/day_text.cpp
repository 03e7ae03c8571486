// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "day_text.h"

#include "fixed_point.h"


namespace tarvelin {

namespace {

// Minutes from seconds, halves up: both are counts, never negative.
std::int32_t RoundedMinutes(std::int32_t seconds) {
    // Adding half a minute before the truncating division does the rounding: 24090 s gives 24120 /
    // 60 = 402, which is 06:42.
    return (seconds + 30) / 60;
}

QString TwoDigits(std::int32_t n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString CulminationLine(const solar::SolarDay& day, QChar decimalSeparator) {
    return QStringLiteral("Górowanie %1, %2°")
        .arg(ClockMinute(day.CulminationSecond),
             FormatFixed(day.CulminationAltitude, 0, 2, decimalSeparator));
}

QString EventLine(const solar::DayEvent& event) {
    const QString what = event.Kind == solar::DayEventKind::Rise ? QStringLiteral("Wschód")
                                                                 : QStringLiteral("Zachód");
    return what + u' ' + ClockMinute(event.Second);
}

// The total is rounded before it is split, so the minutes stay below 60: 35990 s becomes 600
// minutes and reads 10 h 0 min, not 9 h 60 min.
QString LengthLine(std::int32_t secondsUp) {
    const std::int32_t minutes = RoundedMinutes(secondsUp);
    return QStringLiteral("Długość dnia %1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

} // namespace

// The time of day is left out; MomentOf gives it separately.
solar::DayPlace DayPlaceOf(const solar::SolarInputs& inputs) {
    solar::DayPlace place;
    place.Year = inputs.Year;
    place.Month = inputs.Month;
    place.Day = inputs.Day;
    place.ZoneHours = inputs.ZoneHours;
    place.Latitude = inputs.Latitude;
    place.Longitude = inputs.Longitude;
    return place;
}

std::int32_t MomentOf(const solar::SolarInputs& inputs) {
    return inputs.Hour * 3600 + inputs.Minute * 60;
}

// The hour is not wrapped at 24, so 86370 s rounds to 1440 minutes and reads 24:00.
QString ClockMinute(std::int32_t second) {
    const std::int32_t minutes = RoundedMinutes(second);
    return TwoDigits(minutes / 60) + u':' + TwoDigits(minutes % 60);
}

QStringList DayLines(const solar::SolarDay& day, QChar decimalSeparator) {
    // With no crossing of the horizon, the state at the start holds all day, so it alone picks the
    // sentence; no length line follows.
    if (day.Events.empty()) {
        return {day.AboveAtStart ? QStringLiteral("Słońce nie zachodzi")
                                 : QStringLiteral("Słońce nie wschodzi"),
                CulminationLine(day, decimalSeparator)};
    }
    // The rises and sets are in order already; the culmination goes in at its second.
    QStringList lines;
    bool culminationSaid = false;
    for (const solar::DayEvent& event : day.Events) {
        // The comparison is strict, so an event in the same second as the culmination is listed
        // before it.
        if (!culminationSaid && event.Second > day.CulminationSecond) {
            lines.append(CulminationLine(day, decimalSeparator));
            culminationSaid = true;
        }
        lines.append(EventLine(event));
    }
    // Reached with the flag unset when no event comes after the culmination, as on a day whose
    // only event is an earlier rise.
    if (!culminationSaid)
        lines.append(CulminationLine(day, decimalSeparator));
    lines.append(LengthLine(day.SecondsAbove));
    return lines;
}

} // namespace tarvelin
