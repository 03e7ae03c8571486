// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The whole-number conversion the recalculation reads every field and every piece of the date
// and time texts with.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <stdexcept>

namespace tarvelin {

// A text that is not a whole number. what() is the message in UTF-8:
// "'<the whole text>' is not a valid integer value".
class NotAWholeNumber : public std::runtime_error {
public:
    explicit NotAWholeNumber(const QString& text);

    // The text that was converted.
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

// "'<text>' is not a valid integer value".
QString NotAWholeNumberMessage(const QString& text);

// Converts a whole text to a 32-bit integer: any number of leading spaces (not tabs), at most
// one '+' or '-', then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Nothing may follow the digits. Decimal values must fit int32; hexadecimal ones may have up to
// eight significant digits and are taken as a 32-bit pattern ("$FFFFFFFF" is -1).
// Throws NotAWholeNumber with the whole text otherwise.
std::int32_t ParseWholeNumber(QStringView text);

} // namespace tarvelin
