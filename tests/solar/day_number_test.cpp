// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <solar/solar_position.h>
#include <string>

namespace {

using solar::DayNumber;

struct DayNumberCase {
    const char* name;
    std::int32_t year, month, day, hour, minute, second, zone;
    double expected;
};

void PrintTo(const DayNumberCase& c, std::ostream* os) {
    *os << c.name;
}

class DayNumberExamples : public testing::TestWithParam<DayNumberCase> {};

// The date's part and the clock's are summed at long double's precision. Where that is a
// double's (armhf) a small result loses the last bits of the half day it cancels: the bound is
// long double's rounding of the larger part, or 4 units of the result, whichever is larger.
double Tolerance(const DayNumberCase& c) {
    const double clock = (c.hour - c.zone) / 24.0 + c.minute / 1440.0 + c.second / 86400.0;
    const double larger = std::max(std::fabs(clock), std::fabs(c.expected - clock));
    const double ofParts =
        2 * static_cast<double>(std::numeric_limits<long double>::epsilon()) * larger;
    const double ofResult =
        4 * (std::nextafter(std::fabs(c.expected), 1.0e300) - std::fabs(c.expected));
    return std::max(ofParts, ofResult);
}

TEST_P(DayNumberExamples, GivesTheDayCountFromTheEpoch) {
    const DayNumberCase& c = GetParam();
    EXPECT_NEAR(DayNumber(c.year, c.month, c.day, c.hour, c.minute, c.second, c.zone), c.expected,
                Tolerance(c));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DayNumberExamples,
    testing::Values(
        DayNumberCase{"MidnightUtOfTheEpochDay", 2000, 1, 1, 1, 0, 0, 1, -0.5},
        DayNumberCase{"TheEpochItself", 2000, 1, 1, 13, 0, 0, 1, 0.0},
        DayNumberCase{"NoonOnAWinterClock", 2009, 11, 5, 12, 0, 0, 1, 3595.5 + 11.0 / 24.0},
        DayNumberCase{"SummerClockBeforeItsOffset", 2009, 11, 5, 0, 30, 0, 2, 3595.5 - 0.0625},
        DayNumberCase{"SecondsCount", 2000, 1, 1, 13, 0, 30, 1, 30.0 / 86400.0},
        DayNumberCase{"FirstDayOfYearOne", 1, 1, 1, 1, 0, 0, 1, 1721425.5 - 2451545.0},
        DayNumberCase{"LastDayOfYear9999", 9999, 12, 31, 1, 0, 0, 1, 5373483.5 - 2451545.0}),
    [](const auto& row) { return std::string(row.param.name); });

// Every date of years 1 to 9999 needs no special case: midnight UT of each date lies exactly the
// proleptic Gregorian count of days from the epoch's midnight, as the standard library counts.
TEST(DayNumber, MatchesTheCivilDayCountForEveryDateOfYears1To9999) {
    using namespace std::chrono;
    const sys_days epoch{year{2000} / January / 1};
    const sys_days last{year{9999} / December / 31};
    int mismatches = 0;
    for (sys_days day{year{1} / January / 1}; day <= last; day += days{1}) {
        const year_month_day date{day};
        const int y = static_cast<int>(date.year());
        const auto m = static_cast<int>(static_cast<unsigned>(date.month()));
        const auto d = static_cast<int>(static_cast<unsigned>(date.day()));
        const double expected = static_cast<double>((day - epoch).count()) - 0.5;
        const double got = DayNumber(y, m, d, 1, 0, 0, 1);
        if (got != expected && ++mismatches <= 5) {
            ADD_FAILURE() << y << '-' << m << '-' << d << ": " << got << " != " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(DayNumber, MarchFirstFollowsTheLastDayOfFebruaryInCenturyYears) {
    using namespace std::chrono;
    for (int y : {1600, 1700, 1900, 2000, 2100, 2400}) {
        SCOPED_TRACE(y);
        const auto lastOfFebruary = year_month_day_last{year{y} / February / last}.day();
        EXPECT_EQ(DayNumber(y, 3, 1, 1, 0, 0, 1) -
                      DayNumber(y, 2, static_cast<int>(static_cast<unsigned>(lastOfFebruary)), 1, 0,
                                0, 1),
                  1.0);
    }
}

TEST(DayNumber, GrowsWithTheClockWithinADay) {
    double previous = DayNumber(2024, 6, 21, 0, 0, 0, 2);
    for (int minute = 1; minute < 24 * 60; ++minute) {
        const double now = DayNumber(2024, 6, 21, minute / 60, minute % 60, 0, 2);
        ASSERT_GT(now, previous) << "minute " << minute;
        previous = now;
    }
}

// Years beyond any calendar wrap in 32-bit arithmetic instead of overflowing.
TEST(DayNumber, ExtremeYearsStayFinite) {
    for (std::int32_t year : {INT32_MIN, -1, 0, INT32_MAX}) {
        SCOPED_TRACE(year);
        EXPECT_TRUE(std::isfinite(DayNumber(year, 12, 31, 23, 59, 59, 2)));
    }
}

} // namespace
