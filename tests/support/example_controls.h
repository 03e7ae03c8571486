// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The documented example as the window's controls hold it: latitude 50 and 16, longitude 19 and
// 1, 2009-11-05, 12:00, winter time.
#pragma once

#include "recalculation.h"

#include <QDate>
#include <QString>
#include <QTime>

inline tarvelin::ControlValues ExampleControls() {
    tarvelin::ControlValues v;
    v.date = QDate(2009, 11, 5);
    v.time = QTime(12, 0);
    v.latitudeDegrees = QStringLiteral("50");
    v.latitudeHundredths = QStringLiteral("16");
    v.longitudeDegrees = QStringLiteral("19");
    v.longitudeHundredths = QStringLiteral("1");
    return v;
}
