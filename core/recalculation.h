// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// One recalculation: what the controls hold in, the two result texts out.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <solar/solar_position.h>

namespace tarvelin {

// What the window's controls hold, read into plain values.
struct ControlValues {
    QDate date;                  // the calendar's selected date
    QTime time;                  // the time picker's time of day
    QString latitudeDegrees;     // Edit10
    QString latitudeHundredths;  // Edit11
    QString longitudeDegrees;    // Edit12
    QString longitudeHundredths; // Edit13
    bool summerTime = false;     // CheckBox1
    QChar decimalSeparator = u'.';
};

struct ResultTexts {
    QString altitude; // for Label11
    QString azimuth;  // for Label12
};

// A coordinate from its two fields: whole degrees plus hundredths of a degree, whatever the sign
// of the degrees (-19 and 1 give -18.99), formed at extended precision and rounded once.
double DegreesPlusHundredths(std::int32_t degrees, std::int32_t hundredths);

// Converts the controls' values into the calculation's inputs, in a fixed order: year, month and
// day from the date text, hour and minute from the time text, then Edit10, Edit11, Edit12 and
// Edit13. The first text that is not a whole number throws NotAWholeNumber; later ones are not
// read.
solar::SolarInputs ReadInputs(const ControlValues& values);

// ReadInputs, SolarPosition, then both results formatted as "%5.2f" with the given separator.
// Throws NotAWholeNumber or solar::FloatingPointError; nothing is returned then.
ResultTexts Recalculate(const ControlValues& values);

} // namespace tarvelin
