// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "example_controls.h"
#include "recalculation.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using tarvelin::ControlValues;
using tarvelin::ReadInputs;
using tarvelin::Recalculate;

class Recalculation : public testing::Test {
protected:
    // Krakow's example: latitude 50 and 16, longitude 19 and 1, 2009-11-05, 12:00, winter time.
    static ControlValues example() { return ExampleControls(); }

    static std::string failureOf(const ControlValues& v) {
        try {
            Recalculate(v);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }
};

TEST_F(Recalculation, ShowsTheExampleWithEitherSeparator) {
    ControlValues v = example();
    auto texts = Recalculate(v);
    EXPECT_EQ(texts.altitude, QStringLiteral("23.67"));
    EXPECT_EQ(texts.azimuth, QStringLiteral("188.52"));

    v.decimalSeparator = u',';
    texts = Recalculate(v);
    EXPECT_EQ(texts.altitude, QStringLiteral("23,67"));
    EXPECT_EQ(texts.azimuth, QStringLiteral("188,52"));
}

// Nothing is set up beforehand: the date text's form belongs to the core, and a year below 1000
// is still read from its four digits.
TEST_F(Recalculation, ReadsEveryInputFromItsControl) {
    ControlValues v = example();
    v.date = QDate(987, 3, 4);
    v.time = QTime(9, 5, 59);
    v.latitudeDegrees = QStringLiteral("$1F");
    v.latitudeHundredths = QStringLiteral("  +5");
    v.longitudeDegrees = QStringLiteral("-19");
    v.longitudeHundredths = QStringLiteral("1");
    v.summerTime = true;

    const solar::SolarInputs in = ReadInputs(v);
    EXPECT_EQ(in.Year, 987);
    EXPECT_EQ(in.Month, 3);
    EXPECT_EQ(in.Day, 4);
    EXPECT_EQ(in.Hour, 9);
    EXPECT_EQ(in.Minute, 5);
    EXPECT_EQ(in.Second, 0); // the picker's seconds are ignored
    EXPECT_DOUBLE_EQ(in.Latitude, 31.05);
    EXPECT_DOUBLE_EQ(in.Longitude, -18.99); // hundredths add whatever the sign of the degrees
    EXPECT_EQ(in.ZoneHours, 2);

    v.summerTime = false;
    EXPECT_EQ(ReadInputs(v).ZoneHours, 1);
}

// Hundredths of a degree, not minutes of arc, although the window shows a minute mark.
TEST_F(Recalculation, TheSecondFieldHoldsHundredthsOfADegree) {
    ControlValues v = example();
    v.latitudeHundredths = QStringLiteral("99");
    EXPECT_DOUBLE_EQ(ReadInputs(v).Latitude, 50.99);
    v.latitudeDegrees = QStringLiteral("95"); // beyond the spin range: taken as it is
    EXPECT_DOUBLE_EQ(ReadInputs(v).Latitude, 95.99);
    EXPECT_NO_THROW(Recalculate(v));
}

struct FailureCase {
    const char* name;
    const char* latDeg;
    const char* latHund;
    const char* lonDeg;
    const char* lonHund;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstFailure : public Recalculation, public testing::WithParamInterface<FailureCase> {};

// The fields are converted in order; the first one that fails is the one reported.
TEST_P(FirstFailure, IsTheOneReported) {
    const FailureCase& c = GetParam();
    ControlValues v = example();
    v.latitudeDegrees = QString::fromUtf8(c.latDeg);
    v.latitudeHundredths = QString::fromUtf8(c.latHund);
    v.longitudeDegrees = QString::fromUtf8(c.lonDeg);
    v.longitudeHundredths = QString::fromUtf8(c.lonHund);
    EXPECT_EQ(failureOf(v), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FirstFailure,
    testing::Values(
        FailureCase{"EmptyLatitude", "", "16", "19", "1", "'' is not a valid integer value"},
        FailureCase{"EmptiedHundredths", "50", "", "19", "1", "'' is not a valid integer value"},
        FailureCase{"LoneMinus", "50", "16", "-", "1", "'-' is not a valid integer value"},
        FailureCase{"TrailingBlank", "50 ", "16", "19", "1", "'50 ' is not a valid integer value"},
        FailureCase{"LastField", "50", "16", "19", "1,5", "'1,5' is not a valid integer value"},
        FailureCase{"EarlierWins", "5x", "", "-", "?", "'5x' is not a valid integer value"},
        FailureCase{"LatitudeBeforeLongitude", "50", "1 6", "", "",
                    "'1 6' is not a valid integer value"},
        FailureCase{"WholeTextInTheMessage", "50", "16", "zażółć", "1",
                    "'zażółć' is not a valid integer value"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Recalculation, SummerTimeIsTheSamePositionOneClockHourLater) {
    ControlValues winter = example();
    winter.time = QTime(11, 0);
    ControlValues summer = example();
    summer.summerTime = true;
    const auto a = Recalculate(winter);
    const auto b = Recalculate(summer);
    EXPECT_EQ(a.altitude, b.altitude);
    EXPECT_EQ(a.azimuth, b.azimuth);
}

// The Sun on the meridian and the pole are computed, not refused.
TEST_F(Recalculation, MeridianAndPoleGiveResults) {
    ControlValues meridian = example();
    meridian.date = QDate(2024, 5, 10);
    meridian.time = QTime(12, 23);
    meridian.longitudeDegrees = QStringLiteral("8");
    meridian.longitudeHundredths = QStringLiteral("35");
    EXPECT_EQ(Recalculate(meridian).azimuth, QStringLiteral("180.00"));

    ControlValues pole = example();
    pole.date = QDate(2024, 12, 21);
    pole.time = QTime(10, 0);
    pole.latitudeDegrees = QStringLiteral("90");
    pole.latitudeHundredths = QStringLiteral("0");
    EXPECT_EQ(failureOf(pole), "no failure");
}

} // namespace
