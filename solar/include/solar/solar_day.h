// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The Sun over one clock day, from the same model as SolarPosition: when it rises, culminates
// and sets at a place, from 00:00 to 24:00 of a local date on a clock ZoneHours ahead of
// Universal Time.
#pragma once

#include <cstdint>
#include <solar/solar_position.h>
#include <vector>

namespace solar {

// The altitude of the Sun's centre at the moment its upper limb touches the horizon, in degrees:
// the usual allowance for refraction (34') and the Sun's radius (16'). The altitudes of the day
// are the model's own; only the rise and the set are taken at this level.
constexpr double RiseSetAltitude = -0.833;

// The seconds of a clock day: moments run from 0 (00:00) to SecondsPerDay (24:00) inclusive.
constexpr std::int32_t SecondsPerDay = 86400;

// A local calendar date on a clock ZoneHours ahead of Universal Time, and a place.
struct DayPlace {
    std::int32_t Year = 2000;
    std::int32_t Month = 1;
    std::int32_t Day = 1;
    std::int32_t ZoneHours = 1;
    double Latitude = 0.0;  // degrees, north positive
    double Longitude = 0.0; // degrees, east positive
};

enum class DayEventKind { Rise, Set };

// A rise is the first whole second at which the altitude is at or above RiseSetAltitude after a
// second below it; a set is the first whole second below it after a second at or above it.
struct DayEvent {
    DayEventKind Kind = DayEventKind::Rise;
    std::int32_t Second = 0; // from the clock's 00:00
};

struct SolarDay {
    std::vector<DayEvent> Events;          // every rise and set of the day, in order of time
    bool AboveAtStart = false;             // whether the Sun is up at 00:00
    std::int32_t CulminationSecond = 0;    // the (first) whole second of greatest altitude
    double CulminationAltitude = 0.0;      // the model's altitude then, degrees
    std::int32_t SecondsAbove = 0;         // the seconds of [00:00, 24:00) the Sun is up

    // No rise and no set: up all day (polar day) or down all day (polar night).
    bool UpAllDay() const { return Events.empty() && AboveAtStart; }
    bool DownAllDay() const { return Events.empty() && !AboveAtStart; }
};

// SolarPosition's altitude at the given second of the clock day (0 to SecondsPerDay), the clock
// reading hours, minutes and seconds as the moment's own: 06:41:23 is Hour 6, Minute 41, Second
// 23, and 24:00 is Hour 24 of the same date. The same faults as SolarPosition.
double AltitudeAtSecond(const DayPlace& place, std::int32_t second);

// The day at the place. Throws FloatingPointError (an invalid operation) when the latitude or
// the longitude is not finite, as SolarPosition does; every finite place computes.
SolarDay ComputeSolarDay(const DayPlace& place);

} // namespace solar
