// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <solar/solar_position.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using solar::FloatingPointError;
using solar::SolarInputs;
using solar::SolarPosition;
using solar::SolarPositionSteps;

SolarInputs Inputs(int year, int month, int day, int hour, int minute, int zone, double latitude,
                   double longitude) {
    SolarInputs in;
    in.Year = year;
    in.Month = month;
    in.Day = day;
    in.Hour = hour;
    in.Minute = minute;
    in.Second = 0;
    in.ZoneHours = zone;
    in.Latitude = latitude;
    in.Longitude = longitude;
    return in;
}

// Two decimals, as the result fields show them.
double Shown(double value) {
    return std::round(value * 100) / 100;
}

struct PositionCase {
    const char* name;
    SolarInputs in;
    double altitude, azimuth;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

class KnownPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(KnownPositions, ShowTheModelsAltitudeAndAzimuth) {
    const PositionCase& c = GetParam();
    const solar::SolarResult r = SolarPosition(c.in);
    EXPECT_DOUBLE_EQ(Shown(r.Altitude), c.altitude);
    EXPECT_DOUBLE_EQ(Shown(r.Azimuth), c.azimuth);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownPositions,
    testing::Values(
        PositionCase{"KrakowNovemberNoon", Inputs(2009, 11, 5, 12, 0, 1, 50.16, 19.01), 23.67,
                     188.52},
        PositionCase{"EpochOnTheEquator", Inputs(2000, 1, 1, 12, 0, 1, 0, 0), 62.30, 147.34},
        PositionCase{"MidsummerAfternoon", Inputs(2024, 6, 21, 14, 30, 2, 52.13, 21), 54.21,
                     227.47},
        PositionCase{"EquinoxSunrise", Inputs(2024, 3, 20, 6, 0, 1, 50.16, 19.01), 1.41, 91.64},
        PositionCase{"DateLineWestWinter", Inputs(2023, 12, 21, 8, 15, 1, 50.16, -180), -29.97,
                     268.54},
        PositionCase{"DateLineEastAutumn", Inputs(2024, 9, 22, 18, 0, 2, 50.16, 180), -17.62,
                     67.72},
        // At a pole the azimuth is the one the meridian of the longitude leads to: half a turn
        // on from the hour angle in the north (beyond a turn, it wraps), the hour angle taken
        // back from a turn in the south. The altitude is the declination, or its negative.
        PositionCase{"NorthPoleWinterMorning", Inputs(2024, 12, 21, 10, 0, 1, 90, 19.01), -23.44,
                     154.45},
        PositionCase{"SouthPoleWinterMorning", Inputs(2024, 12, 21, 10, 0, 1, -90, 19.01), 23.44,
                     25.55},
        PositionCase{"NorthPoleSummerEvening", Inputs(2024, 6, 21, 20, 30, 2, 90, 21), 23.43,
                     298.00},
        PositionCase{"SouthPoleSummerEvening", Inputs(2024, 6, 21, 20, 30, 2, -90, 21), -23.43,
                     242.00}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SolarPositionSteps, KrakowNovemberNoonWorkingValues) {
    const auto w = SolarPositionSteps(Inputs(2009, 11, 5, 12, 0, 1, 50.16, 19.01));
    EXPECT_NEAR(w.d, 3595.958333, 5e-7);
    EXPECT_NEAR(w.L, 224.8070, 5e-5);
    EXPECT_NEAR(w.lambda, 223.1599, 5e-5);
    EXPECT_NEAR(w.alpha, 220.7064, 5e-5);
    EXPECT_NEAR(w.delta, -15.7878, 5e-5);
    EXPECT_NEAR(w.E, 16.402, 5e-4);
    EXPECT_NEAR(w.Hn, 8.1105, 5e-5);
}

// Between the moments the ecliptic and the mean longitude pass 360, the equation of time is a
// whole day too large; the hour angle absorbs it.
TEST(SolarPositionSteps, EquinoxEquationOfTimeWrapsInTheHourAngle) {
    const auto w = SolarPositionSteps(Inputs(2024, 3, 20, 6, 0, 1, 50.16, 19.01));
    EXPECT_NEAR(w.E, 1432.59, 5e-3);
    EXPECT_NEAR(w.V, 362.158, 5e-4);
    EXPECT_NEAR(w.W, 2.158, 5e-4);
}

TEST(SolarPositionSteps, DateLineHourAngleComesBackIntoOneTurn) {
    const auto w = SolarPositionSteps(Inputs(2023, 12, 21, 8, 15, 1, 50.16, -180));
    EXPECT_NEAR(w.V, -194.459, 5e-4);
    EXPECT_NEAR(w.W, 165.541, 5e-4);
    EXPECT_NEAR(w.H, 469.291, 5e-4);
    EXPECT_NEAR(w.Hn, 109.291, 5e-4);
}

TEST(ReduceAngle, BringsAnglesIntoOneTurnByWholeTurns) {
    struct Case {
        double in, out;
    };
    // From 2^53 on every double is whole and its turns no longer fit a double's digits.
    for (const Case c :
         {Case{725, 5}, Case{720, 0}, Case{-0.5, 359.5}, Case{-360, 360}, Case{-725, 355},
          Case{359.75, 359.75}, Case{0, 0}, Case{360, 0}, Case{1e15 + 10, 290},
          Case{0x1p53 - 1, 31}, Case{0x1p53 + 2, 34}, Case{0x1p60, 136}, Case{-0x1p60, 224},
          Case{360 * 0x1p50, 0}, Case{-360 * 0x1p50, 360}}) {
        double x = c.in;
        solar::ReduceAngle(x);
        EXPECT_DOUBLE_EQ(x, c.out) << "from " << c.in;
    }
}

TEST(ReduceAngle, RefusesAnglesWhoseTurnsCannotBeCounted) {
    for (double x : {1e19, -1e19, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(solar::ReduceAngle(x), FloatingPointError) << x;
    }
}

TEST(AngleConversion, RoundTripsAndHitsTheRightAngles) {
    EXPECT_DOUBLE_EQ(solar::DegToRad(180), 3.141592653589793);
    EXPECT_DOUBLE_EQ(solar::RadToDeg(3.141592653589793238462643L), 180.0);
    for (double deg = -720; deg <= 720; deg += 0.25) {
        EXPECT_NEAR(solar::RadToDeg(solar::DegToRad(deg)), deg, 1e-12) << deg;
    }
}

// The Sun on the meridian: the cosine quotient of the azimuth is 1 up to rounding, and for
// these places and whole-minute times rounding carries it just past 1.
struct MeridianCase {
    SolarInputs in;
    double azimuth;
};

void PrintTo(const MeridianCase& c, std::ostream* os) {
    *os << c.in.Year << '-' << c.in.Month << '-' << c.in.Day << ' ' << c.in.Hour << ':'
        << c.in.Minute << " at " << c.in.Latitude << ", " << c.in.Longitude;
}

class SunOnTheMeridian : public testing::TestWithParam<MeridianCase> {};

TEST_P(SunOnTheMeridian, PointsDueSouthOrNorth) {
    const MeridianCase& c = GetParam();
    const auto w = SolarPositionSteps(c.in);
    ASSERT_LT(std::min(w.Hn, 360 - w.Hn), 1e-6) << "not on the meridian";
    EXPECT_DOUBLE_EQ(w.A0, c.azimuth == 180 ? 180 : 0);
    EXPECT_DOUBLE_EQ(w.Azimuth, c.azimuth);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SunOnTheMeridian,
    testing::Values(MeridianCase{Inputs(2024, 5, 10, 12, 23, 1, 50.16, 8.35), 180},
                    MeridianCase{Inputs(2024, 5, 12, 13, 3, 1, 52.13, -1.66), 180},
                    MeridianCase{Inputs(2024, 1, 12, 11, 11, 1, 0.5, 29.27), 180},
                    MeridianCase{Inputs(2024, 5, 10, 12, 23, 1, -33.87, 8.35), 360},
                    MeridianCase{Inputs(2024, 5, 12, 13, 3, 1, -33.87, -1.66), 0}));

// At a pole every direction is the same one; the azimuth given there (the table above holds
// the poles' own figures) is the limit of the azimuth as the pole is approached along the
// meridian, and the altitude is the declination's.
TEST(SolarPosition, PolesGiveTheLimitAzimuth) {
    const auto at = [](double latitude) {
        return SolarPositionSteps(Inputs(2024, 12, 21, 10, 0, 1, latitude, 19.01));
    };
    const auto north = at(90);
    const auto south = at(-90);
    EXPECT_NEAR(north.h, north.delta, 1e-9);
    EXPECT_NEAR(south.h, -south.delta, 1e-9);
    EXPECT_NEAR(at(89.99).Azimuth, north.Azimuth, 0.01);
    EXPECT_NEAR(at(-89.99).Azimuth, south.Azimuth, 0.01);
}

// Far beyond +-180 the hour angle still ends in one turn: the result does not depend on
// whatever ran before.
TEST(SolarPosition, FarLongitudesEqualTheirWrappedPlace) {
    const auto base = Inputs(2024, 6, 21, 14, 30, 2, 52.13, 21);
    for (double turns : {2.0, 5.0, -3.0, 1000.0}) {
        SolarInputs far = base;
        far.Longitude = base.Longitude + 360 * turns;
        const auto w = SolarPositionSteps(far);
        EXPECT_GE(w.Hn, 0);
        EXPECT_LT(w.Hn, 360);
        EXPECT_NEAR(w.Azimuth, SolarPosition(base).Azimuth, 1e-6) << turns;
        EXPECT_NEAR(w.h, SolarPosition(base).Altitude, 1e-6) << turns;
    }
}

TEST(SolarPosition, TheSunRisesInTheEastAndSetsInTheWest) {
    // Over one summer day at Krakow, every quarter of an hour: the azimuth always grows; the
    // altitude climbs while the Sun stands east of the meridian and falls once it is west of it.
    solar::SolarResult previous = SolarPosition(Inputs(2024, 6, 21, 4, 0, 2, 50.06, 19.94));
    int climbing = 0, falling = 0;
    for (int minute = 4 * 60 + 15; minute <= 20 * 60; minute += 15) {
        const auto r =
            SolarPosition(Inputs(2024, 6, 21, minute / 60, minute % 60, 2, 50.06, 19.94));
        EXPECT_GT(r.Azimuth, previous.Azimuth) << minute;
        if (r.Azimuth < 180) {
            EXPECT_GT(r.Altitude, previous.Altitude) << minute;
            ++climbing;
        } else if (previous.Azimuth > 180) {
            EXPECT_LT(r.Altitude, previous.Altitude) << minute;
            ++falling;
        }
        previous = r;
    }
    // Both halves of the day were seen: the meridian lies inside the hours sampled.
    EXPECT_GT(climbing, 0);
    EXPECT_GT(falling, 0);
}

TEST(SolarPosition, SummerTimeIsOneHourEarlierInUniversalTime) {
    const auto summer = SolarPosition(Inputs(2024, 7, 1, 15, 40, 2, 50.16, 19.01));
    const auto winter = SolarPosition(Inputs(2024, 7, 1, 14, 40, 1, 50.16, 19.01));
    EXPECT_DOUBLE_EQ(summer.Altitude, winter.Altitude);
    EXPECT_DOUBLE_EQ(summer.Azimuth, winter.Azimuth);
}

struct FaultCase {
    const char* name;
    double latitude, longitude;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class Faults : public testing::TestWithParam<FaultCase> {};

// Only inputs no place on Earth has reach a fault; it is reported, never returned as a number.
TEST_P(Faults, AreReportedAsInvalidOperations) {
    const FaultCase& c = GetParam();
    try {
        SolarPosition(Inputs(2009, 11, 5, 12, 0, 1, c.latitude, c.longitude));
        FAIL() << "no fault reported";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.kind(), FloatingPointError::Kind::InvalidOperation);
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(NonFiniteInputs, Faults,
                         testing::Values(FaultCase{"InfiniteLatitude", Inf, 19.01},
                                         FaultCase{"NegativeInfiniteLatitude", -Inf, 19.01},
                                         FaultCase{"NaNLatitude", NaN, 19.01},
                                         FaultCase{"InfiniteLongitude", 50.16, Inf},
                                         FaultCase{"NegativeInfiniteLongitude", 50.16, -Inf},
                                         FaultCase{"NaNLongitude", 50.16, NaN},
                                         FaultCase{"NeitherFinite", -NaN, Inf}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FloatingPointError, CarriesTheFaultsText) {
    using Kind = FloatingPointError::Kind;
    EXPECT_STREQ(FloatingPointError(Kind::InvalidOperation).what(),
                 "Invalid floating point operation");
    EXPECT_STREQ(FloatingPointError(Kind::DivisionByZero).what(),
                 "Floating point division by zero");
    EXPECT_STREQ(FloatingPointError(Kind::Overflow).what(), "Floating point overflow");
}

// Huge but finite places are still computed, to an altitude and an azimuth in their ranges:
// the largest doubles, numbers beyond the turns ReduceAngle can count (the coordinates never go
// through it), and the smallest, in either coordinate or both.
TEST(SolarPosition, HugeFiniteInputsGiveNumbers) {
    const double largest = std::numeric_limits<double>::max();
    for (double x : {largest, -largest, 1e308, -1e308, 1e19, -1e19, 2147483647.99,
                     std::numeric_limits<double>::denorm_min()}) {
        for (const auto& [latitude, longitude] : {std::pair{x, 19.01}, {50.16, x}, {x, x}}) {
            const auto r = SolarPosition(Inputs(2009, 11, 5, 12, 0, 1, latitude, longitude));
            EXPECT_GE(r.Altitude, -90) << latitude << ", " << longitude;
            EXPECT_LE(r.Altitude, 90) << latitude << ", " << longitude;
            EXPECT_GE(r.Azimuth, 0) << latitude << ", " << longitude;
            EXPECT_LE(r.Azimuth, 360) << latitude << ", " << longitude;
        }
    }
}

// The floating-point status flags are the caller's. The calculation finds its faults in the
// values, so whatever the caller left raised stays raised, after a result and after a fault
// alike, and changes neither. Each case restores the environment it found.
struct CallerFlagsCase {
    const char* name;
    int raised;
};

void PrintTo(const CallerFlagsCase& c, std::ostream* os) {
    *os << c.name;
}

class CallerFlags : public testing::TestWithParam<CallerFlagsCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(std::fegetenv(&saved_), 0);
        ASSERT_EQ(std::feclearexcept(FE_ALL_EXCEPT), 0);
    }
    void TearDown() override { std::fesetenv(&saved_); }

private:
    std::fenv_t saved_{};
};

TEST_P(CallerFlags, StayRaisedAndChangeNothing) {
    const int raised = GetParam().raised;
    const SolarInputs krakow = Inputs(2009, 11, 5, 12, 0, 1, 50.16, 19.01);
    const solar::SolarResult unflagged = SolarPosition(krakow);
    ASSERT_EQ(std::feclearexcept(FE_ALL_EXCEPT), 0);
    ASSERT_EQ(std::feraiseexcept(raised), 0);

    const solar::SolarResult r = SolarPosition(krakow);
    EXPECT_EQ(std::fetestexcept(raised), raised) << "after a result";
    EXPECT_DOUBLE_EQ(Shown(r.Altitude), 23.67);
    EXPECT_DOUBLE_EQ(Shown(r.Azimuth), 188.52);
    EXPECT_EQ(r.Altitude, unflagged.Altitude);
    EXPECT_EQ(r.Azimuth, unflagged.Azimuth);

    SolarInputs nowhere = krakow;
    nowhere.Latitude = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(SolarPosition(nowhere), FloatingPointError);
    EXPECT_EQ(std::fetestexcept(raised), raised) << "after a fault";
}

INSTANTIATE_TEST_SUITE_P(Raised, CallerFlags,
                         testing::Values(CallerFlagsCase{"Invalid", FE_INVALID},
                                         CallerFlagsCase{"DivisionByZero", FE_DIVBYZERO},
                                         CallerFlagsCase{"Overflow", FE_OVERFLOW},
                                         CallerFlagsCase{"Underflow", FE_UNDERFLOW},
                                         CallerFlagsCase{"Inexact", FE_INEXACT},
                                         CallerFlagsCase{"All", FE_ALL_EXCEPT}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SolarPosition, IsReentrant) {
    const auto a = Inputs(2009, 11, 5, 12, 0, 1, 50.16, 19.01);
    const auto b = Inputs(2024, 9, 22, 18, 0, 2, 50.16, 180);
    const auto ra = SolarPosition(a);
    const auto rb = SolarPosition(b);
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (std::size_t i = 0; i < wrong.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int n = 0; n < 20000; ++n) {
                const bool odd = (n + static_cast<int>(i)) % 2 != 0;
                const auto r = SolarPosition(odd ? a : b);
                const auto& expected = odd ? ra : rb;
                wrong[i] += r.Altitude != expected.Altitude || r.Azimuth != expected.Azimuth;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (int w : wrong) {
        EXPECT_EQ(w, 0);
    }
}

} // namespace
