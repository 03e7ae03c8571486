// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The fixed-point form the results are shown in, and the separator it takes from the regional
// settings.
#pragma once

#include <QChar>
#include <QString>

namespace tarvelin {

// Formats value like printf's "%<width>.<decimals>f": rounded half away from zero, the decision
// taken on the value's 18-significant-digit decimal form; no sign on a value that rounds to
// zero; decimalSeparator between the integer and fraction digits; padded on the left with blanks
// to width characters and never cut. Does not depend on the C library's locale.
QString FormatFixed(double value, int width, int decimals, QChar decimalSeparator);

// The first character of the decimal symbol of the user's regional settings.
QChar RegionalDecimalSeparator();

} // namespace tarvelin
