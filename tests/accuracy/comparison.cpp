// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "comparison.h"

#include "reference_position.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

namespace accuracy {
namespace {

using namespace std::chrono;

constexpr double kUnixEpochJulianDay = 2440587.5; // 1970-01-01 00:00 UT
constexpr double kJ2000 = 2451545.0;
constexpr double kJulianYearDays = 365.25;

// The accuracy tests take the middle entry by position and pin its first draw, so the order of the
// eras and that seed are fixed by them.
constexpr std::array kEras{
    Era{"1800-1900", 1800, 1900, 500, 0x1800'1900},
    Era{"1950-2050", 1950, 2050, 20000, 0x1950'2050},
    Era{"2100-2200", 2100, 2200, 500, 0x2100'2200},
};

// Negative for years before 1970, which the 1800-1900 era relies on.
std::int64_t MinutesFromUnixEpoch(int year) {
    const sys_days first{std::chrono::year{year} / January / 1};
    return duration_cast<minutes>(first.time_since_epoch()).count();
}

// The local date and clock time of an instant on a clock zoneHours ahead of Universal Time.
solar::SolarInputs LocalInputs(std::int64_t utMinute, int zoneHours) {
    const sys_time<minutes> local{minutes{utMinute} + hours{zoneHours}};
    // Before 1970 the count is negative, so the day has to be rounded down, not toward zero: local
    // minute -30 gives 1969-12-31 and leaves a clock of 23:30.
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss clock{local - day};
    solar::SolarInputs in;
    in.Year = static_cast<int>(date.year());
    in.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    in.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    in.Hour = static_cast<int>(clock.hours().count());
    in.Minute = static_cast<int>(clock.minutes().count());
    in.Second = 0;
    in.ZoneHours = zoneHours;
    return in;
}

// a - b brought into [-180, 180), so that 359.9 and 0.1 are 0.2 apart.
double AngleBetween(double a, double b) {
    // fmod keeps the sign of a - b and leaves less than one turn, so a single correction of 360 is
    // enough: 359.9 - 0.1 = 359.8 becomes -0.2.
    const double d = std::fmod(a - b, 360.0);
    return d >= 180.0 ? d - 360.0 : (d < -180.0 ? d + 360.0 : d);
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Takes its own copy because it overwrites the values with their magnitudes and sorts them. An
// empty set gives all zeros.
Spread SpreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) {
        return s;
    }
    double sumOfSquares = 0.0;
    for (double& v : values) {
        v = std::fabs(v);
        sumOfSquares += v * v;
    }
    std::sort(values.begin(), values.end());
    // Ranks count from 1: 500 values give rank 495, index 494. A single value gives rank 1, so the
    // index never falls below zero.
    const auto rank =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    s.max = values.back();
    s.p99 = values[rank - 1];
    s.rms = std::sqrt(sumOfSquares / static_cast<double>(values.size()));
    return s;
}

template <typename Field> Spread SpreadOf(const std::vector<Difference>& differences, Field field) {
    std::vector<double> values;
    values.reserve(differences.size());
    for (const Difference& d : differences) {
        values.push_back(d.*field);
    }
    return SpreadOf(std::move(values));
}

} // namespace

std::span<const Era> Eras() {
    return kEras;
}

// minutes_ reads firstMinute_, so the members must stay declared in that order. The span ends
// where the year after lastYear begins, and that minute itself is never drawn.
Drawer::Drawer(const Era& era)
    : firstMinute_(MinutesFromUnixEpoch(era.firstYear)),
      minutes_(MinutesFromUnixEpoch(era.lastYear + 1) - firstMinute_), bits_(era.seed) {}

// Each draw takes four numbers from the generator, in the order minute, zone, latitude, longitude.
// Reordering them or adding one changes the instants that follow.
Draw Drawer::next() {
    const std::int64_t utMinute =
        firstMinute_ + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(minutes_)));
    const int zoneHours = 1 + static_cast<int>(below(2));
    Draw draw;
    draw.inputs = LocalInputs(utMinute, zoneHours);
    // 17801 whole steps reach both ends, -89.00 and 89.00: a draw of 10483 gives 1583 / 100 =
    // 15.83.
    draw.inputs.Latitude = (static_cast<double>(below(17801)) - 8900.0) / 100.0;
    draw.inputs.Longitude = (static_cast<double>(below(36001)) - 18000.0) / 100.0;
    draw.julianDay = kUnixEpochJulianDay + static_cast<double>(utMinute) / 1440.0;
    return draw;
}

std::vector<Difference> CompareEra(const Era& era) {
    std::vector<Difference> differences;
    differences.reserve(static_cast<std::size_t>(era.instants));
    Drawer drawer(era);
    // Counts the differences kept, not the draws, so a skipped instant is replaced by a later one.
    while (differences.size() < static_cast<std::size_t>(era.instants)) {
        const Draw draw = drawer.next();
        const Horizontal reference =
            ApparentSunHorizontal(draw.julianDay, draw.inputs.Latitude, draw.inputs.Longitude);
        // The reference decides, so an error in the model cannot change which instants are
        // compared.
        if (reference.altitude <= kLowestAltitude) {
            continue;
        }
        const solar::SolarResult model = solar::SolarPosition(draw.inputs);
        Difference d;
        d.year = 2000.0 + (draw.julianDay - kJ2000) / kJulianYearDays;
        d.inputs = draw.inputs;
        d.altitude = model.Altitude - reference.altitude;
        d.azimuth = AngleBetween(model.Azimuth, reference.azimuth);
        // Half a degree of azimuth at altitude 89 is only about 0.009 degrees on the sky.
        d.azimuthOnSky = d.azimuth * std::cos(Radians(reference.altitude));
        differences.push_back(d);
    }
    return differences;
}

// Each quantity is sorted by itself, so the three maxima may come from different instants.
Summary Summarise(const std::vector<Difference>& differences) {
    return {SpreadOf(differences, &Difference::altitude),
            SpreadOf(differences, &Difference::azimuth),
            SpreadOf(differences, &Difference::azimuthOnSky)};
}

} // namespace accuracy
