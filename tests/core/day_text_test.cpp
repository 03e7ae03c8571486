// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "day_text.h"
#include "example_controls.h"
#include "qstring_printing.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <string>

namespace {

using solar::DayEvent;
using solar::DayEventKind;
using solar::SolarDay;

// Turns a clock reading into seconds since midnight, the unit of every moment and duration in
// these cases: 06:40:43 becomes 6 * 3600 + 40 * 60 + 43 = 24043.
constexpr std::int32_t At(int hour, int minute, int second) {
    return hour * 3600 + minute * 60 + second;
}

// Builds a day from literal values and checks nothing, so each case must keep them consistent
// itself: events in time order, upAtStart matching the first event, and secondsUp equal to the
// time between them. A rise at 24043 and a set at 58426 give 34383.
SolarDay Day(std::initializer_list<DayEvent> events, bool upAtStart, std::int32_t culmination,
             double altitude, std::int32_t secondsUp) {
    SolarDay day;
    day.Events = events;
    day.AboveAtStart = upAtStart;
    day.CulminationSecond = culmination;
    day.CulminationAltitude = altitude;
    day.SecondsAbove = secondsUp;
    return day;
}

DayEvent Rise(std::int32_t second) {
    return DayEvent{DayEventKind::Rise, second};
}
DayEvent Set(std::int32_t second) {
    return DayEvent{DayEventKind::Set, second};
}

struct LinesCase {
    const char* name;
    SolarDay day;
    // Goes only between the whole degrees and the decimals of the altitude; the comma after the
    // culmination's time stays whichever separator is chosen.
    char16_t separator;
    QStringList lines;
};

// Lets GoogleTest show a failing parameter by its name.
std::ostream& operator<<(std::ostream& out, const LinesCase& c) {
    return out << c.name;
}

class DayLinesTest : public testing::TestWithParam<LinesCase> {};

// Comparing whole lists checks the order and the number of lines too, so a missing, extra or
// misplaced line fails the case.
TEST_P(DayLinesTest, saysTheDayInOrderOfTime) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(tarvelin::DayLines(c.day, QChar(c.separator)), c.lines);
}

// The length of the day is rounded from its own seconds, not taken from the rounded times: a rise
// shown as 00:00 and a set shown as 24:00 still give 23 h 59 min, because 86341 seconds are
// 23:59:01. In setThenRise the Sun is up in two stretches, 32530 + 86400 - 61120 = 57810 seconds,
// which is 16:03:30 and rounds up to 16 h 4 min. With no rise or set, a line saying so comes first
// and no length is shown.
INSTANTIATE_TEST_SUITE_P(
    Days, DayLinesTest,
    testing::Values(
        LinesCase{"riseAndSetWithAComma",
                  Day({Rise(At(6, 40, 43)), Set(At(16, 13, 46))}, false, At(11, 27, 16), 24.059051,
                      34383),
                  u',',
                  {u"Wschód 06:41"_qs, u"Górowanie 11:27, 24,06°"_qs, u"Zachód 16:14"_qs,
                   u"Długość dnia 9 h 33 min"_qs}},
        LinesCase{"riseAndSetWithAPoint",
                  Day({Rise(At(6, 40, 43)), Set(At(16, 13, 46))}, false, At(11, 27, 16), 24.059051,
                      34383),
                  u'.',
                  {u"Wschód 06:41"_qs, u"Górowanie 11:27, 24.06°"_qs, u"Zachód 16:14"_qs,
                   u"Długość dnia 9 h 33 min"_qs}},
        // Half a minute rounds up, less rounds down; the last half minute of the day is 24:00.
        LinesCase{"minutesRoundedToTheNearest",
                  Day({Rise(At(0, 0, 29)), Set(At(23, 59, 30))}, false, At(12, 0, 30), 5.0,
                      At(23, 59, 1)),
                  u',',
                  {u"Wschód 00:00"_qs, u"Górowanie 12:01, 5,00°"_qs, u"Zachód 24:00"_qs,
                   u"Długość dnia 23 h 59 min"_qs}},
        LinesCase{"polarNight",
                  Day({}, false, At(11, 54, 2), -11.3449, 0), u',',
                  {u"Słońce nie wschodzi"_qs, u"Górowanie 11:54, -11,34°"_qs}},
        LinesCase{"polarDay",
                  Day({}, true, At(12, 1, 0), 35.125, 86400), u',',
                  {u"Słońce nie zachodzi"_qs, u"Górowanie 12:01, 35,13°"_qs}},
        // An altitude that rounds to zero shows no sign, as the results do.
        LinesCase{"culminationThatRoundsToZero",
                  Day({}, false, At(11, 0, 0), -0.004, 0), u',',
                  {u"Słońce nie wschodzi"_qs, u"Górowanie 11:00, 0,00°"_qs}},
        // Far from the clock's meridian: up at midnight, down by morning, up again at evening.
        LinesCase{"setThenRise",
                  Day({Set(At(9, 2, 10)), Rise(At(16, 58, 40))}, true, At(0, 59, 50), 63.2,
                      At(9, 2, 10) + 86400 - At(16, 58, 40)),
                  u',',
                  {u"Górowanie 01:00, 63,20°"_qs, u"Zachód 09:02"_qs, u"Wschód 16:59"_qs,
                   u"Długość dnia 16 h 4 min"_qs}},
        LinesCase{"twoSets",
                  Day({Set(At(0, 0, 46)), Rise(At(13, 33, 37)), Set(At(23, 57, 50))}, true,
                      At(18, 46, 0), 18.5, 46 + At(23, 57, 50) - At(13, 33, 37)),
                  u',',
                  {u"Zachód 00:01"_qs, u"Wschód 13:34"_qs, u"Górowanie 18:46, 18,50°"_qs,
                   u"Zachód 23:58"_qs, u"Długość dnia 10 h 25 min"_qs}}),
    [](const testing::TestParamInfo<LinesCase>& row) { return std::string(row.param.name); });

// The window's example through the whole road, inputs to lines, against the day a scan of every
// second of the model gives for it: rise 06:40:43, culmination 11:27:16 at 24.059 degrees, set
// 16:13:46.
TEST(DayOfTheResults, theExampleDay) {
    const solar::SolarInputs inputs = tarvelin::ReadInputs(ExampleControls());
    EXPECT_EQ(tarvelin::MomentOf(inputs), At(12, 0, 0));
    // The place is compared exactly, without a tolerance, so the degrees and hundredths read from
    // the fields must combine to the same doubles as the literals 50.16 and 19.01.
    const solar::DayPlace place = tarvelin::DayPlaceOf(inputs);
    EXPECT_EQ(place.ZoneHours, 1);
    EXPECT_EQ(place.Latitude, 50.16);
    EXPECT_EQ(place.Longitude, 19.01);
    // The length follows from the unrounded moments: 16:13:46 less 06:40:43 is 9:33:03, shown as 9
    // h 33 min.
    const QStringList expected{u"Wschód 06:41"_qs, u"Górowanie 11:27, 24,06°"_qs,
                               u"Zachód 16:14"_qs, u"Długość dnia 9 h 33 min"_qs};
    EXPECT_EQ(tarvelin::DayLines(solar::ComputeSolarDay(place), u','), expected);
}

} // namespace
