// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The day against a scan of the model at every second of the clock day: the answers come from
// SolarPosition alone, sampled 86401 times, never from the day's own search.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <solar/solar_day.h>
#include <solar/solar_position.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using solar::DayEventKind;
using solar::DayPlace;
using solar::SolarDay;

// What kind of day a case is meant to be, so that a table row cannot drift into another kind.
enum class Shape { RiseThenSet, SetThenRise, TwoSets, UpAllDay, DownAllDay };

struct DayCase {
    const char* name;
    int year, month, day, zone;
    double latitude, longitude;
    Shape shape;
};

std::ostream& operator<<(std::ostream& out, const DayCase& c) {
    return out << c.name;
}

DayPlace PlaceOf(const DayCase& c) {
    DayPlace p;
    p.Year = c.year;
    p.Month = c.month;
    p.Day = c.day;
    p.ZoneHours = c.zone;
    p.Latitude = c.latitude;
    p.Longitude = c.longitude;
    return p;
}

// The model at a clock reading, as the window would ask it.
double ModelAltitude(const DayCase& c, std::int32_t second) {
    solar::SolarInputs in;
    in.Year = c.year;
    in.Month = c.month;
    in.Day = c.day;
    in.Hour = second / 3600;
    in.Minute = (second / 60) % 60;
    in.Second = second % 60;
    in.ZoneHours = c.zone;
    in.Latitude = c.latitude;
    in.Longitude = c.longitude;
    return solar::SolarPosition(in).Altitude;
}

struct ScannedDay {
    std::vector<std::pair<DayEventKind, std::int32_t>> events;
    bool upAtStart = false;
    std::int32_t highestSecond = 0;
    double highest = -std::numeric_limits<double>::infinity();
    std::int32_t secondsUp = 0;
};

// Every second from 00:00 to 24:00: a rise is a second up after one down, a set the reverse; the
// culmination the first second of greatest altitude; the time up counts the seconds of
// [00:00, 24:00) that are up.
ScannedDay Scan(const DayCase& c) {
    ScannedDay scanned;
    bool wasUp = false;
    for (std::int32_t s = 0; s <= 86400; ++s) {
        const double altitude = ModelAltitude(c, s);
        const bool up = altitude >= -0.833;
        if (s == 0)
            scanned.upAtStart = up;
        else if (up != wasUp)
            scanned.events.emplace_back(up ? DayEventKind::Rise : DayEventKind::Set, s);
        if (altitude > scanned.highest) {
            scanned.highest = altitude;
            scanned.highestSecond = s;
        }
        if (up && s < 86400)
            ++scanned.secondsUp;
        wasUp = up;
    }
    return scanned;
}

Shape ShapeOf(const ScannedDay& d) {
    if (d.events.empty())
        return d.upAtStart ? Shape::UpAllDay : Shape::DownAllDay;
    int sets = 0;
    for (const auto& e : d.events)
        sets += e.first == DayEventKind::Set;
    if (sets >= 2)
        return Shape::TwoSets;
    return d.events.front().first == DayEventKind::Rise ? Shape::RiseThenSet : Shape::SetThenRise;
}

class SolarDayTest : public testing::TestWithParam<DayCase> {};

TEST_P(SolarDayTest, agreesWithAScanOfEverySecond) {
    const DayCase& c = GetParam();
    const ScannedDay expected = Scan(c);
    ASSERT_EQ(ShapeOf(expected), c.shape) << "the table's row is not the day it says";

    const SolarDay day = solar::ComputeSolarDay(PlaceOf(c));
    EXPECT_EQ(day.AboveAtStart, expected.upAtStart);
    ASSERT_EQ(day.Events.size(), expected.events.size());
    for (std::size_t i = 0; i < day.Events.size(); ++i) {
        EXPECT_EQ(day.Events[i].Kind, expected.events[i].first) << "event " << i;
        EXPECT_EQ(day.Events[i].Second, expected.events[i].second) << "event " << i;
    }
    EXPECT_EQ(day.CulminationAltitude, expected.highest);
    EXPECT_EQ(day.CulminationSecond, expected.highestSecond);
    EXPECT_EQ(day.SecondsAbove, expected.secondsUp);
    EXPECT_EQ(day.UpAllDay(), c.shape == Shape::UpAllDay);
    EXPECT_EQ(day.DownAllDay(), c.shape == Shape::DownAllDay);
}

// The clock is UT+1 (zone 1) or UT+2 (summer time).
INSTANTIATE_TEST_SUITE_P(
    Days, SolarDayTest,
    testing::Values(
        DayCase{"example", 2009, 11, 5, 1, 50.16, 19.01, Shape::RiseThenSet},
        DayCase{"summerTime", 2024, 6, 21, 2, 52.13, 21.0, Shape::RiseThenSet},
        // The day the model's right ascension wraps at the March equinox before its mean
        // longitude does.
        DayCase{"marchEquinox", 2024, 3, 20, 1, 50.16, 19.01, Shape::RiseThenSet},
        DayCase{"equatorAtSeptemberEquinox", 2024, 9, 22, 2, 0.0, 0.0, Shape::RiseThenSet},
        DayCase{"southernSummer", 2024, 1, 15, 1, -33.87, 18.42, Shape::RiseThenSet},
        DayCase{"polarNight", 2024, 12, 21, 1, 78.22, 15.65, Shape::DownAllDay},
        DayCase{"polarDay", 2024, 6, 21, 2, 78.22, 15.65, Shape::UpAllDay},
        DayCase{"southPolarDay", 2024, 12, 21, 1, -75.1, 0.0, Shape::UpAllDay},
        // Near the polar circle at the solstice: the Sun barely clears the level at noon.
        DayCase{"grazingAtThePolarCircle", 2024, 12, 21, 1, 66.56, 19.01, Shape::RiseThenSet},
        // Far from the clock's meridian the clock day holds the end of one day and the start
        // of the next.
        DayCase{"eastOf179OnUtPlusOne", 2024, 6, 21, 1, 50.16, 179.99, Shape::SetThenRise},
        DayCase{"westOf179OnUtPlusOne", 2024, 6, 21, 1, 50.16, -179.99, Shape::SetThenRise},
        DayCase{"twoSets", 2024, 10, 12, 1, 60.0, -90.0, Shape::TwoSets},
        DayCase{"northPoleAtTheWinterSolstice", 2024, 12, 21, 1, 90.0, 19.01, Shape::DownAllDay},
        DayCase{"northPoleAtTheSummerSolstice", 2024, 6, 21, 2, 90.0, 0.0, Shape::UpAllDay},
        // The day the Sun rises at the pole in this model.
        DayCase{"northPoleSunrise", 2024, 3, 18, 1, 90.0, 19.01, Shape::RiseThenSet},
        // A latitude typed beyond the spin range is computed with the same formulas.
        DayCase{"typedLatitude95", 2009, 11, 5, 1, 95.16, 19.01, Shape::DownAllDay}),
    [](const testing::TestParamInfo<DayCase>& row) { return std::string(row.param.name); });

// Twice a month through a year beyond each polar circle, far from the clock's meridian: polar
// days and nights and the days between, among them a day with two sets (69.5 N, 120 W) and one
// with a single set (69.5 N, 150 W).
TEST(SolarDay, agreesWithTheScanBeyondThePolarCircles) {
    const std::pair<double, double> places[] = {{69.5, -120.0}, {69.5, -150.0}, {-68.5, -60.0}};
    for (const auto& [latitude, longitude] : places) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 16}) {
                // Any shape: the scan says which each day is.
                const DayCase c{"sweep", 2025, month, day, 1, latitude, longitude,
                                Shape::RiseThenSet};
                const ScannedDay expected = Scan(c);
                const SolarDay found = solar::ComputeSolarDay(PlaceOf(c));
                const std::string at = std::to_string(latitude) + ", " +
                                       std::to_string(longitude) + " on " +
                                       std::to_string(month) + "-" + std::to_string(day);
                ASSERT_EQ(found.Events.size(), expected.events.size()) << at;
                for (std::size_t i = 0; i < found.Events.size(); ++i) {
                    EXPECT_EQ(found.Events[i].Kind, expected.events[i].first) << at;
                    EXPECT_EQ(found.Events[i].Second, expected.events[i].second) << at;
                }
                EXPECT_EQ(found.AboveAtStart, expected.upAtStart) << at;
                EXPECT_EQ(found.CulminationSecond, expected.highestSecond) << at;
                EXPECT_EQ(found.SecondsAbove, expected.secondsUp) << at;
            }
        }
    }
}

TEST(SolarDay, altitudeAtASecondIsThePositionAtThatClockReading) {
    const DayCase example{"example", 2009, 11, 5, 1, 50.16, 19.01, Shape::RiseThenSet};
    for (std::int32_t second : {0, 1, 59, 3599, 43200, 43201, 86399, 86400})
        EXPECT_EQ(solar::AltitudeAtSecond(PlaceOf(example), second), ModelAltitude(example, second))
            << second;
}

TEST(SolarDay, aPlaceThatIsNotFiniteFailsAsThePositionDoes) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        DayPlace latitude;
        latitude.Latitude = bad;
        EXPECT_THROW(solar::ComputeSolarDay(latitude), solar::FloatingPointError);
        DayPlace longitude;
        longitude.Longitude = bad;
        EXPECT_THROW(solar::ComputeSolarDay(longitude), solar::FloatingPointError);
    }
}

} // namespace
