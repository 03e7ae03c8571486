// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "date_time_text.h"
#include "qstring_printing.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <gtest/gtest.h>
#include <string>

namespace {

// The recalculation cuts its numbers from these texts by character position: the day from 1-2,
// the month from 4-5 and the year from 7-10, four digits even below 1000; the hour from 1-2 and
// the minute from 4-5, on the 24-hour clock.
TEST(DateAndTimeText, HoldTheNumbersAtFixedPositions) {
    using tarvelin::DateText;
    using tarvelin::TimeText;
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {DateText(QDate(2009, 11, 5)), "05-11-2009"},
        {DateText(QDate(999, 1, 2)), "02-01-0999"},
        {DateText(QDate(45, 7, 31)), "31-07-0045"},
        {DateText(QDate(1, 1, 1)), "01-01-0001"},
        {DateText(QDate(9999, 12, 31)), "31-12-9999"},
        {DateText(QDate(2024, 2, 29)), "29-02-2024"},
        {TimeText(QTime(9, 5, 59)), "09:05:59"},
        {TimeText(QTime(0, 0, 0)), "00:00:00"},
        {TimeText(QTime(12, 0, 0)), "12:00:00"},
        {TimeText(QTime(13, 7, 1)), "13:07:01"},
        {TimeText(QTime(23, 59, 59, 999)), "23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.text, c.expected);
    }
}

// Formatted by hand within the calendar's years; every date, inside them or not, must still give
// exactly what Qt's own formatting of the pattern gives.
TEST(DateText, GivesWhatQtGivesForItsPattern) {
    const QString pattern = QString::fromUtf16(tarvelin::DateTextPattern);
    const QDate dates[] = {
        QDate(2009, 11, 5),  QDate(1, 1, 1),    QDate(999, 12, 9),  QDate(2024, 2, 29),
        QDate(9999, 12, 31), QDate(-44, 3, 15), QDate(10000, 1, 1), QDate()};
    for (const QDate& date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(tarvelin::DateText(date), date.toString(pattern));
    }
}

} // namespace
