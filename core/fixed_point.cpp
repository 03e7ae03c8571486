// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "fixed_point.h"

#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvelin {

namespace {

// The decimal digits of |value| rounded half away from zero to `decimals` decimals, taken on the
// 18-significant-digit form, scaled by 10^decimals: at least decimals + 1 digits, without
// leading zeros beyond those.
QVarLengthArray<char, 64> RoundedDigits(double value, int decimals) {
    constexpr int significant = 18;
    char form[40]; // "d.ddddddddddddddddde[+-]xxx"
    const auto end = std::to_chars(form, form + sizeof form, std::fabs(value),
                                   std::chars_format::scientific, significant - 1)
                         .ptr;
    char mantissa[significant];
    mantissa[0] = form[0];
    std::memcpy(mantissa + 1, form + 2, significant - 1);
    const char* exponentText = form + significant + 2; // just past the 'e'
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, end, exponent);

    // Digit i of mantissa stands for 10^(exponent - i); keep those down to 10^-decimals.
    const int keep = exponent + decimals + 1;
    QVarLengthArray<char, 64> digits;
    const auto minimum = static_cast<qsizetype>(decimals) + 1;
    for (qsizetype i = std::max(keep, 0); i < minimum; ++i)
        digits.append('0'); // zeros before the first kept digit
    if (keep > 0) {
        digits.append(mantissa, std::min(keep, significant));
        for (int i = significant; i < keep; ++i)
            digits.append('0');
    }
    if (keep >= 0 && keep < significant && mantissa[keep] >= '5') {
        qsizetype i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.cbegin(), '1');
        else
            ++digits[i - 1];
    }
    qsizetype leading = 0;
    while (digits.size() - leading > minimum && digits[leading] == '0')
        ++leading;
    digits.remove(0, leading);
    return digits;
}

QString PadLeft(const QString& text, int width) {
    return width > text.size() ? text.rightJustified(width, u' ') : text;
}

} // namespace

QString FormatFixed(double value, int width, int decimals, QChar decimalSeparator) {
    if (std::isnan(value))
        return PadLeft(QStringLiteral("NAN"), width);
    if (std::isinf(value))
        return PadLeft(value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"), width);

    if (decimals < 0)
        decimals = 0;
    const QVarLengthArray<char, 64> digits = RoundedDigits(value, decimals);
    const qsizetype integerLength = digits.size() - decimals;
    const bool negative = std::signbit(value) && std::any_of(digits.begin(), digits.end(),
                                                             [](char c) { return c != '0'; });

    const qsizetype length = negative + digits.size() + (decimals > 0);
    QString text(std::max<qsizetype>(width, length), u' ');
    QChar* out = text.data() + (text.size() - length);
    if (negative)
        *out++ = u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i == integerLength)
            *out++ = decimalSeparator;
        *out++ = QLatin1Char(digits[i]);
    }
    return text;
}

QChar RegionalDecimalSeparator() {
    return QLocale::system().decimalPoint().at(0);
}

} // namespace tarvelin
