// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Inputs at the far ends of what the fields and the calendar hold: every run must end in two
// result texts of the fixed-point form or in one of the defined failures, never in a text made
// from a number that is not finite.
#include "outcome.h"
#include "recalculation.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

using tarvelin::ControlValues;

struct Place {
    const char* name;
    const char* latitudeDegrees;
    const char* latitudeHundredths;
    const char* longitudeDegrees;
    const char* longitudeHundredths;
};

void PrintTo(const Place& place, std::ostream* os) {
    *os << place.name;
}

class Extremes : public testing::Test {
protected:
    static ControlValues at(const Place& place, QDate date, QTime time) {
        ControlValues v;
        v.date = date;
        v.time = time;
        v.latitudeDegrees = QString::fromLatin1(place.latitudeDegrees);
        v.latitudeHundredths = QString::fromLatin1(place.latitudeHundredths);
        v.longitudeDegrees = QString::fromLatin1(place.longitudeDegrees);
        v.longitudeHundredths = QString::fromLatin1(place.longitudeHundredths);
        return v;
    }

    // Every field holds a whole number, so no conversion may fail.
    static void expectResultsOrAFault(const ControlValues& v) {
        const std::optional<std::string> problem = outcome::Problem(v, std::nullopt);
        EXPECT_FALSE(problem) << v.date.toString(Qt::ISODate).toStdString() << ' '
                              << v.time.toString(u"HH:mm").toStdString() << " summer time "
                              << v.summerTime << ": " << *problem;
    }
};

// ---- The largest whole numbers the fields hold, on the first and last days of the calendar ----

class ExtremePlaces : public Extremes, public testing::WithParamInterface<Place> {};

TEST_P(ExtremePlaces, GiveResultTextsOrADefinedFailure) {
    const QDate calendarEnds[] = {QDate(1, 1, 1), QDate(9999, 12, 31)};
    const QTime times[] = {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59, 999)};
    for (const QDate& date : calendarEnds) {
        for (const QTime& time : times) {
            for (const bool summer : {false, true}) {
                for (const QChar separator : {u'.', u','}) {
                    ControlValues v = at(GetParam(), date, time);
                    v.summerTime = summer;
                    v.decimalSeparator = separator;
                    expectResultsOrAFault(v);
                }
            }
        }
    }
}

constexpr const char* kMax = "2147483647";
constexpr const char* kMinusMax = "-2147483647";
constexpr const char* kMin = "-2147483648";

INSTANTIATE_TEST_SUITE_P(
    Fields, ExtremePlaces,
    testing::Values(Place{"LatitudeDegreesMax", kMax, "0", "19", "1"},
                    Place{"LatitudeDegreesMinusMax", kMinusMax, "0", "19", "1"},
                    Place{"LatitudeHundredthsMax", "50", kMax, "19", "1"},
                    Place{"LatitudeHundredthsMinusMax", "50", kMinusMax, "19", "1"},
                    Place{"LongitudeDegreesMax", "50", "16", kMax, "0"},
                    Place{"LongitudeDegreesMinusMax", "50", "16", kMinusMax, "0"},
                    Place{"LongitudeHundredthsMax", "50", "16", "19", kMax},
                    Place{"LongitudeHundredthsMinusMax", "50", "16", "19", kMinusMax},
                    Place{"AllMax", kMax, kMax, kMax, kMax},
                    Place{"AllMinusMax", kMinusMax, kMinusMax, kMinusMax, kMinusMax},
                    Place{"OppositeSigns", kMax, kMinusMax, kMinusMax, kMax},
                    Place{"AllMin", kMin, kMin, kMin, kMin},
                    Place{"HexadecimalPatterns", "$7FFFFFFF", "$80000000", "$FFFFFFFF", "-$1"},
                    Place{"Origin", "0", "0", "0", "0"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Every minute of a day at the poles and on the equator ----

class EveryMinute : public Extremes, public testing::WithParamInterface<Place> {};

TEST_P(EveryMinute, GivesResultTextsOrADefinedFailure) {
    // The solstices and the equinox, where the Sun stands highest or lowest over a pole or
    // crosses the equator's zenith, and the two ends of the calendar.
    const QDate dates[] = {QDate(2024, 6, 21), QDate(2024, 12, 21), QDate(2024, 3, 20),
                           QDate(1, 1, 1), QDate(9999, 12, 31)};
    for (const QDate& date : dates) {
        for (int minute = 0; minute < 24 * 60; ++minute) {
            for (const bool summer : {false, true}) {
                ControlValues v = at(GetParam(), date, QTime(minute / 60, minute % 60));
                v.summerTime = summer;
                expectResultsOrAFault(v);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, EveryMinute,
                         testing::Values(Place{"NorthPole", "90", "0", "19", "1"},
                                         Place{"SouthPole", "-90", "0", "19", "1"},
                                         Place{"NorthPoleAtTheDateLine", "90", "0", "180", "0"},
                                         Place{"SouthPoleByHundredths", "-91", "100", "0", "0"},
                                         Place{"Equator", "0", "0", "19", "1"},
                                         Place{"EquatorAtTheDateLine", "0", "0", "-180", "0"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
