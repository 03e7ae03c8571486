// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "recalculation.h"

#include "date_time_text.h"
#include "fixed_point.h"
#include "whole_number.h"

namespace tarvelin {

namespace {

// Characters first..first+count-1 of text, counted from 1.
std::int32_t Piece(const QString& text, qsizetype first, qsizetype count) {
    // mid() counts from 0, hence the minus one. It clips at the text's end, so a short text gives
    // a shorter or empty piece; an empty one throws, and the message quotes the piece, not the
    // whole text.
    return ParseWholeNumber(QStringView(text).mid(first - 1, count));
}

// The two fields of a coordinate, converted in order: the degrees first.
double Coordinate(const QString& degrees, const QString& hundredths) {
    // A separate statement, because C++ leaves the order of evaluating function arguments open;
    // with both fields bad, the error must name the degrees.
    const std::int32_t whole = ParseWholeNumber(degrees);
    return DegreesPlusHundredths(whole, ParseWholeNumber(hundredths));
}

} // namespace

double DegreesPlusHundredths(std::int32_t degrees, std::int32_t hundredths) {
    return static_cast<double>(degrees + hundredths / 100.0L);
}

solar::SolarInputs ReadInputs(const ControlValues& values) {
    solar::SolarInputs in;
    const QString date = DateText(values.date); // "dd-mm-yyyy"
    in.Year = Piece(date, 7, 4);
    in.Month = Piece(date, 4, 2);
    in.Day = Piece(date, 1, 2);

    const QString time = TimeText(values.time); // "hh:mm:ss"; seconds are ignored
    in.Hour = Piece(time, 1, 2);
    in.Minute = Piece(time, 4, 2);
    in.Second = 0;

    in.Latitude = Coordinate(values.latitudeDegrees, values.latitudeHundredths);
    in.Longitude = Coordinate(values.longitudeDegrees, values.longitudeHundredths);
    // The offset follows the check box alone, whatever the date.
    in.ZoneHours = values.summerTime ? 2 : 1;
    return in;
}

ResultTexts Recalculate(const ControlValues& values) {
    const solar::SolarResult result = solar::SolarPosition(ReadInputs(values));
    // Five is a minimum width: 7.5 becomes " 7.50", while 123.456 becomes "123.46", six characters
    // long.
    return ResultTexts{FormatFixed(result.Altitude, 5, 2, values.decimalSeparator),
                       FormatFixed(result.Azimuth, 5, 2, values.decimalSeparator)};
}

} // namespace tarvelin
