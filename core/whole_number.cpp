// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "whole_number.h"

namespace tarvelin {

namespace {

bool IsDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The value of an ASCII hexadecimal digit, or -1.
int HexDigitValue(QChar c) {
    if (IsDecimalDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at position i ("$", "x", "X", "0x", "0X"), or 0.
qsizetype HexPrefixLength(QStringView text, qsizetype i) {
    if (i >= text.size())
        return 0;
    const QChar c = text[i];
    if (c == u'$' || c == u'x' || c == u'X')
        return 1;
    if (c == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        return 2;
    return 0;
}

// The 32-bit pattern of the hexadecimal digits, which must fill `digits` entirely.
bool ParseHex(QStringView digits, std::uint32_t& pattern) {
    if (digits.isEmpty())
        return false;
    pattern = 0;
    int significant = 0;
    for (QChar c : digits) {
        const int value = HexDigitValue(c);
        if (value < 0)
            return false;
        if (pattern != 0 || value != 0)
            ++significant;
        if (significant > 8)
            return false;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(value);
    }
    return true;
}

// The magnitude of the decimal digits, which must fill `digits` entirely and not exceed limit.
bool ParseDecimal(QStringView digits, std::uint32_t limit, std::uint32_t& magnitude) {
    if (digits.isEmpty())
        return false;
    magnitude = 0;
    for (QChar c : digits) {
        if (!IsDecimalDigit(c))
            return false;
        const auto digit = static_cast<std::uint32_t>(c.unicode() - u'0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

// The largest decimal magnitude int32 holds with the given sign.
std::uint32_t DecimalLimit(bool negative) {
    return negative ? 0x80000000u : 0x7FFFFFFFu;
}

// Two's complement reinterpretation without implementation-defined conversions.
std::int32_t FromPattern(std::uint32_t pattern) {
    if (pattern <= 0x7FFFFFFFu)
        return static_cast<std::int32_t>(pattern);
    return static_cast<std::int32_t>(pattern - 0x80000000u) + INT32_MIN;
}

} // namespace

QString NotAWholeNumberMessage(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value");
}

NotAWholeNumber::NotAWholeNumber(const QString& text)
    : std::runtime_error(NotAWholeNumberMessage(text).toStdString()), text_(text) {}

std::int32_t ParseWholeNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    std::uint32_t magnitude = 0;
    const qsizetype prefix = HexPrefixLength(text, i);
    const bool valid = prefix > 0 ? ParseHex(text.sliced(i + prefix), magnitude)
                                  : ParseDecimal(text.sliced(i), DecimalLimit(negative), magnitude);
    if (!valid)
        throw NotAWholeNumber(text.toString());
    // Unsigned negation wraps modulo 2^32, which is what a negated hexadecimal pattern means;
    // decimal magnitudes are at most 2^31, so they land on their exact negative.
    return FromPattern(negative ? 0u - magnitude : magnitude);
}

} // namespace tarvelin
