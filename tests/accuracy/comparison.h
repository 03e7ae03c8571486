// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The calculation against the reference over instants and places drawn at random, the same ones
// on every machine: the draws come from a fixed-seed generator and integer arithmetic only.
#pragma once

#include "split_mix64.h"

#include <cstdint>
#include <solar/solar_position.h>
#include <span>
#include <vector>

namespace accuracy {

// Instants below this reference altitude (degrees) are drawn but not compared: the Sun is
// well under the horizon there.
constexpr double kLowestAltitude = -5.0;

// The years firstYear to lastYear, both whole, and how many instants with the Sun above
// kLowestAltitude to compare in them.
struct Era {
    const char* name;
    int firstYear;
    int lastYear;
    int instants;
    std::uint64_t seed;
};

// 1950-2050, where the model is meant to hold, and a century on either side.
std::span<const Era> Eras();

// The model's inputs for one drawn instant and place: a local clock 1 or 2 hours ahead of
// Universal Time, whole minutes, latitude and longitude in hundredths of a degree.
struct Draw {
    solar::SolarInputs inputs;
    double julianDay = 0.0; // Universal Time
};

// The drawing, one instant after another.
class Drawer {
public:
    explicit Drawer(const Era& era);
    Draw next();

private:
    std::uint64_t below(std::uint64_t bound) { return bits_.next() % bound; }

    std::int64_t firstMinute_; // minutes from 1970-01-01 00:00 UT
    std::int64_t minutes_;
    support::SplitMix64 bits_;
};

// The model minus the reference at one instant, in degrees.
struct Difference {
    double year = 0.0; // Julian years from J2000, plus 2000
    solar::SolarInputs inputs;
    double altitude = 0.0;
    double azimuth = 0.0;      // brought into [-180, 180)
    double azimuthOnSky = 0.0; // the azimuth's times the cosine of the reference altitude
};

// Draws until the era's count of instants with the Sun above kLowestAltitude is compared.
std::vector<Difference> CompareEra(const Era& era);

// The largest, the 99th percentile (nearest rank) and the root mean square of the absolute
// differences.
struct Spread {
    double max = 0.0;
    double p99 = 0.0;
    double rms = 0.0;
};

struct Summary {
    Spread altitude, azimuth, azimuthOnSky;
};

Summary Summarise(const std::vector<Difference>& differences);

} // namespace accuracy
