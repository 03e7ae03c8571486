// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "polish_clock.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <string>

namespace {

// Moments in Universal Time and Poland's clock at them: the changes of 2024 (31 March and
// 27 October, at 01:00 UT) to the second, a year's end that is another year in Poland, a leap
// day, and the documented example's moment.
struct Moment {
    const char* utc;   // ISO 8601, UT
    const char* local; // Poland's date and time
    bool summerTime;
};

constexpr Moment Moments[] = {
    {"2024-03-31T00:59:59Z", "2024-03-31T01:59:59", false},
    {"2024-03-31T01:00:00Z", "2024-03-31T03:00:00", true},
    {"2024-07-01T10:00:00Z", "2024-07-01T12:00:00", true},
    {"2024-10-27T00:59:59Z", "2024-10-27T02:59:59", true},
    {"2024-10-27T01:00:00Z", "2024-10-27T02:00:00", false},
    {"2026-12-31T23:30:00Z", "2027-01-01T00:30:00", false},
    {"2028-02-29T22:59:59Z", "2028-02-29T23:59:59", false},
    {"2009-11-05T11:00:00Z", "2009-11-05T12:00:00", false},
    {"2021-03-28T01:00:00Z", "2021-03-28T03:00:00", true}, // the changes of another year
    {"2021-10-31T00:59:59Z", "2021-10-31T02:59:59", true},
    {"2021-10-31T01:00:00Z", "2021-10-31T02:00:00", false},
};

class PolishClockTest : public testing::TestWithParam<Moment> {};

void ExpectReading(const tarvelin::ClockReading& reading, const Moment& moment) {
    const QDateTime local = QDateTime::fromString(QString::fromLatin1(moment.local), Qt::ISODate);
    EXPECT_EQ(reading.date, local.date());
    EXPECT_EQ(reading.time, local.time());
    EXPECT_EQ(reading.summerTime, moment.summerTime);
}

QDateTime At(const Moment& moment) {
    return QDateTime::fromString(QString::fromLatin1(moment.utc), Qt::ISODate);
}

TEST_P(PolishClockTest, FromTheTimeZoneDatabase) {
    ASSERT_TRUE(QTimeZone("Europe/Warsaw").isValid()) << "no Europe/Warsaw in the zone database";
    ExpectReading(tarvelin::PolishClock(At(GetParam())), GetParam());
}

TEST_P(PolishClockTest, ByTheRuleWhereTheDatabaseKnowsNoPoland) {
    ExpectReading(tarvelin::PolishClockByRule(At(GetParam())), GetParam());
}

// The moment is the same whatever zone it is given in.
TEST_P(PolishClockTest, WhateverZoneTheMomentIsGivenIn) {
    const QDateTime moment = At(GetParam()).toTimeZone(QTimeZone("Pacific/Kiritimati"));
    ExpectReading(tarvelin::PolishClock(moment), GetParam());
}

TEST(PolishClock, DropsTheFractionOfASecond) {
    const QDateTime moment(QDate(2024, 7, 1), QTime(10, 0, 5, 999), QTimeZone::utc());
    EXPECT_EQ(tarvelin::PolishClock(moment).time, QTime(12, 0, 5));
}

INSTANTIATE_TEST_SUITE_P(Moments, PolishClockTest, testing::ValuesIn(Moments),
                         [](const testing::TestParamInfo<Moment>& moment) {
                             std::string name = moment.param.utc;
                             for (char& c : name)
                                 if (c == '-' || c == ':')
                                     c = '_';
                             return name;
                         });

} // namespace
