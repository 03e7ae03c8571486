// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Where the Sun stands in the sky: a fixed low-precision solar model driven by the day number
// counted from 2000 January 1, 12:00 Universal Time.
//
// Every angle in the records and in the results is in degrees; radians exist only inside the
// trigonometric calls. Latitude is positive north, longitude positive east, azimuth runs from
// north through east (90 east, 180 south, 270 west).
#pragma once

#include <cstdint>
#include <stdexcept>

namespace solar {

// The nine inputs of the calculation: a local calendar date, a local clock time (24-hour) and
// the number of hours the clock is ahead of Universal Time, plus the place.
struct SolarInputs {
    std::int32_t Year = 2000;
    std::int32_t Month = 1;
    std::int32_t Day = 1;
    std::int32_t Hour = 12;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;
    std::int32_t ZoneHours = 1;
    double Latitude = 0.0;  // degrees, north positive
    double Longitude = 0.0; // degrees, east positive
};

struct SolarResult {
    double Altitude = 0.0; // degrees above the horizon, negative below it
    double Azimuth = 0.0;  // degrees from north through east
};

// The named quantities of one calculation, in degrees unless noted, kept for inspection.
struct SolarWorkingValues {
    double d = 0.0;       // day number
    double L = 0.0;       // mean longitude, reduced
    double g = 0.0;       // mean anomaly, not reduced
    double epsilon = 0.0; // obliquity of the ecliptic
    double lambda = 0.0;  // ecliptic longitude, reduced
    double alpha = 0.0;   // right ascension, not reduced
    double delta = 0.0;   // declination
    double E = 0.0;       // equation of time, minutes of time
    double LT = 0.0;      // local clock time, hours
    double V = 0.0;       // longitude correction
    double W = 0.0;       // V brought towards one turn
    double H = 0.0;       // hour angle
    double Hn = 0.0;      // hour angle in [0, 360)
    double h = 0.0;       // altitude
    double A0 = 0.0;      // azimuth before the side is known (0 at a pole, where it is not used)
    double Azimuth = 0.0;
};

// A floating-point fault: an invalid operation, a division by zero or an overflow. what() is the
// fault's text, as the error display shows it. The calculation raises only the invalid operation
// (see SolarPosition); the other two kinds exist for their texts.
class FloatingPointError : public std::runtime_error {
public:
    enum class Kind { InvalidOperation, DivisionByZero, Overflow };

    explicit FloatingPointError(Kind kind);
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// Days, with fraction, from 2000-01-01 12:00 UT to the given local date and clock time on a
// clock ZoneHours ahead of Universal Time. Proleptic Gregorian calendar; equals the Julian Date
// minus 2451545.0 for every date of years 1 to 9999. Pure, cannot fail.
double DayNumber(std::int32_t Year, std::int32_t Month, std::int32_t Day, std::int32_t Hour,
                 std::int32_t Minute, std::int32_t Second, std::int32_t ZoneHours);

// The Sun's altitude and azimuth for the given inputs. Reentrant: every working value is local
// to the call. Throws FloatingPointError, an invalid operation, when the latitude or the
// longitude is not finite (infinite or not a number). Every finite input computes, however far
// beyond a real place (a latitude of 1e308 gives numbers too): the arguments of the arc sine and
// arc cosine are held to [-1, 1] and the hour angle is brought into one turn.
//
// The fault is found by looking at the coordinates (and, as a last guard, at the two results),
// never through the floating-point environment, which the calculation neither reads nor changes:
// status flags the caller raised stay raised, and do not change a result. Its own arithmetic
// leaves inexact and, for some inputs, underflow raised, as rounding does.
SolarResult SolarPosition(const SolarInputs& inputs);

// SolarPosition with every working value of the calculation; the same faults.
SolarWorkingValues SolarPositionSteps(const SolarInputs& inputs);

// pi * x / 180, evaluated at extended precision and rounded to double.
double DegToRad(double x);
// x * 180 / pi, evaluated at extended precision and rounded to double.
double RadToDeg(long double x);

// Brings x into [0, 360] by whole turns: 725 -> 5, 720 -> 0, -0.5 -> 359.5, -725 -> 355.
// A negative multiple of 360 gives 360, not 0. Throws FloatingPointError (invalid operation)
// when x is not finite or too large to count its turns in a 64-bit integer.
void ReduceAngle(double& x);

} // namespace solar
