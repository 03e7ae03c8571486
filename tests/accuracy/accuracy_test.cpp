// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "comparison.h"
#include "reference_position.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using accuracy::Spread;

constexpr double kArcsecond = 1.0 / 3600.0;

double DegreesOf(int d, int m, double s) {
    return d + m / 60.0 + s / 3600.0;
}

// The reference itself against published reductions: an error in the frame, the precession,
// the nutation or the aberration is worth arcseconds; in the sidereal time, the longitude's
// sign or the azimuth's origin, far more.
TEST(Reference, GivesTheSunsApparentPlaceOfTheDate) {
    // 1992 October 13.0 dynamical time, from the full VSOP87 theory (Meeus, Astronomical
    // Algorithms, example 25.b).
    const accuracy::Equatorial sun = accuracy::ApparentSunEquatorial(2448908.5);
    EXPECT_NEAR(sun.rightAscension, 15.0 * DegreesOf(13, 13, 30.749), 0.05 * kArcsecond);
    EXPECT_NEAR(sun.declination, -DegreesOf(7, 47, 1.74), 0.05 * kArcsecond);
}

TEST(Reference, TurnsAnApparentPlaceIntoAltitudeAndAzimuthFromNorth) {
    // Venus seen from Washington (77 degrees west) on 1987 April 10 at 19:21 UT (Meeus, example
    // 13.b, whose azimuth counts from south).
    const accuracy::Equatorial venus{15.0 * DegreesOf(23, 9, 16.641), -DegreesOf(6, 43, 11.61)};
    const double jd = 2446896.30625;
    const accuracy::Horizontal h =
        accuracy::HorizontalAt(venus, jd, DegreesOf(38, 55, 17), -DegreesOf(77, 3, 56));
    EXPECT_NEAR(h.azimuth, 180.0 + 68.0337, 0.0002);
    EXPECT_NEAR(h.altitude, 15.1249, 0.0002);
}

// The instants of the table are the same on every machine and in every build.
TEST(Drawer, DrawsTheSameInstantsEverywhere) {
    accuracy::Drawer drawer(accuracy::Eras()[1]);
    const accuracy::Draw first = drawer.next();
    const solar::SolarInputs& in = first.inputs;
    EXPECT_EQ(in.Year, 2043);
    EXPECT_EQ(in.Month, 9);
    EXPECT_EQ(in.Day, 25);
    EXPECT_EQ(in.Hour, 22);
    EXPECT_EQ(in.Minute, 22);
    EXPECT_EQ(in.Second, 0);
    EXPECT_EQ(in.ZoneHours, 2);
    EXPECT_EQ(in.Latitude, 15.83);
    EXPECT_EQ(in.Longitude, 110.17);
    // The clock is two hours ahead: 20:22 UT.
    EXPECT_DOUBLE_EQ(first.julianDay, 2467518.0 - 0.5 + (20 * 60 + 22) / 1440.0);
}

TEST(Drawer, KeepsToTheEraAndThePlacesOnEarth) {
    for (const accuracy::Era& era : accuracy::Eras()) {
        accuracy::Drawer drawer(era);
        for (int i = 0; i < 2000; ++i) {
            const solar::SolarInputs in = drawer.next().inputs;
            // The local date may run into the next year at the very end of the era.
            ASSERT_GE(in.Year, era.firstYear);
            ASSERT_LE(in.Year, era.lastYear + 1);
            ASSERT_TRUE(in.ZoneHours == 1 || in.ZoneHours == 2);
            ASSERT_LE(std::abs(in.Latitude), 89.0);
            ASSERT_LE(std::abs(in.Longitude), 180.0);
        }
    }
}

// Bounds a little above what the calculation measures against the reference, so that a changed
// constant or a dropped term shows. The azimuth alone has no bound on its largest difference:
// with the Sun near the zenith a hundredth of a degree on the sky is degrees of azimuth.
struct EraBounds {
    std::string_view era;
    Spread altitude;
    Spread azimuthOnSky;
    double azimuthP99, azimuthRms;
};

void PrintTo(const EraBounds& b, std::ostream* os) {
    *os << b.era;
}

// "1950-2050" becomes "Years1950_2050".
std::string YearsOf(const testing::TestParamInfo<EraBounds>& param) {
    std::string name(param.param.era);
    name[4] = '_';
    return "Years" + name;
}

class AgreesWithTheReference : public testing::TestWithParam<EraBounds> {};

const accuracy::Era& EraNamed(std::string_view name) {
    for (const accuracy::Era& era : accuracy::Eras()) {
        if (era.name == name) {
            return era;
        }
    }
    throw std::invalid_argument("no such era");
}

void ExpectWithin(const char* what, const Spread& measured, const Spread& bound) {
    SCOPED_TRACE(what);
    EXPECT_LE(measured.max, bound.max);
    EXPECT_LE(measured.p99, bound.p99);
    EXPECT_LE(measured.rms, bound.rms);
}

TEST_P(AgreesWithTheReference, WithinTheBounds) {
    const EraBounds& b = GetParam();
    const accuracy::Era& era = EraNamed(b.era);
    const auto differences = accuracy::CompareEra(era);
    ASSERT_EQ(differences.size(), static_cast<std::size_t>(era.instants));
    const accuracy::Summary s = accuracy::Summarise(differences);
    ExpectWithin("altitude", s.altitude, b.altitude);
    ExpectWithin("azimuth x cos(altitude)", s.azimuthOnSky, b.azimuthOnSky);
    EXPECT_LE(s.azimuth.p99, b.azimuthP99);
    EXPECT_LE(s.azimuth.rms, b.azimuthRms);
}

INSTANTIATE_TEST_SUITE_P(
    Eras, AgreesWithTheReference,
    testing::Values(
        EraBounds{"1950-2050", {0.011, 0.007, 0.0027}, {0.011, 0.008, 0.003}, 0.016, 0.006},
        EraBounds{"1800-1900", {0.016, 0.012, 0.0046}, {0.016, 0.012, 0.0055}, 0.027, 0.009},
        EraBounds{"2100-2200", {0.015, 0.0115, 0.0047}, {0.017, 0.015, 0.0063}, 0.038, 0.010}),
    YearsOf);

} // namespace
