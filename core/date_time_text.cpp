// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "date_time_text.h"

namespace tarvelin {

namespace {

void AppendDigits(QString& text, int value, int width) {
    char16_t digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    text.append(reinterpret_cast<const QChar*>(digits), width);
}

} // namespace

QString DateText(const QDate& date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // one calendar conversion for all three
    // By hand within the calendar's years: Qt's general formatter reads the pattern anew on every
    // call, and the recalculation formats a date on every keystroke. Outside them (and for an
    // invalid date) the general formatter decides.
    if (year < 1 || year > 9999)
        return date.toString(QStringView(DateTextPattern));
    QString text;
    text.reserve(10);
    AppendDigits(text, day, 2);
    text.append(u'-');
    AppendDigits(text, month, 2);
    text.append(u'-');
    AppendDigits(text, year, 4);
    return text;
}

QString TimeText(const QTime& time) {
    QString text;
    text.reserve(8);
    AppendDigits(text, time.hour(), 2);
    text.append(u':');
    AppendDigits(text, time.minute(), 2);
    text.append(u':');
    AppendDigits(text, time.second(), 2);
    return text;
}

} // namespace tarvelin
