// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Fixed-point formatting of any finite double, held against a decimal rounding done here in
// another way: the 18 significant digits come from the C library's "%.17e", and the rounding to
// hundredths is integer division of those digits. Input: the double's eight bytes, then two
// optional bytes for the separator's code unit ('.' when absent).
#include "fixed_point.h"

#include <QChar>
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// |value| in hundredths, rounded half away from zero on its 18-significant-digit form, as
// decimal digits without leading zeros.
std::string RoundedHundredths(double value) {
    char form[40];
    std::snprintf(form, sizeof form, "%.17e", std::fabs(value)); // "d.ddddddddddddddddde+xx"
    const std::string text(form);
    const std::uint64_t digits = std::stoull(text.substr(0, 1) + text.substr(2, 17));
    const int power = std::stoi(text.substr(text.find('e') + 1)) - 17 + 2; // of 10, in hundredths

    if (power >= 0)
        return digits == 0
                   ? "0"
                   : std::to_string(digits) + std::string(static_cast<std::size_t>(power), '0');
    if (power < -19)
        return "0"; // below 10^18 / 10^20: under half a hundredth
    std::uint64_t divisor = 1;
    for (int i = 0; i < -power; ++i)
        divisor *= 10;
    const std::uint64_t remainder = digits % divisor;
    const std::uint64_t quotient = digits / divisor + (remainder >= divisor - remainder);
    return std::to_string(quotient);
}

QString Expected(double value, QChar separator) {
    std::string hundredths = RoundedHundredths(value);
    const bool zero = hundredths == "0";
    if (hundredths.size() < 3)
        hundredths.insert(0, 3 - hundredths.size(), '0');
    QString text = QString::fromLatin1(hundredths.substr(0, hundredths.size() - 2)) + separator +
                   QString::fromLatin1(hundredths.substr(hundredths.size() - 2));
    if (std::signbit(value) && !zero)
        text.prepend(u'-');
    return text.rightJustified(5, u' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double))
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value))
        return 0;
    char16_t separator = u'.';
    if (size >= sizeof value + sizeof separator)
        std::memcpy(&separator, data + sizeof value, sizeof separator);

    const QString text = tarvelin::FormatFixed(value, 5, 2, QChar(separator));
    const QString expected = Expected(value, QChar(separator));
    if (text != expected) {
        std::fprintf(stderr, "FormatFixed(%.17g, 5, 2, U+%04X) gave \"%s\" instead of \"%s\"\n",
                     value, static_cast<unsigned>(separator), text.toStdString().c_str(),
                     expected.toStdString().c_str());
        std::abort();
    }
    return 0;
}
