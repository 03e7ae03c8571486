// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// A second, deliberately plain reading of the whole-number grammar, for the fuzz targets to hold
// tarvelin::ParseWholeNumber against: prefixes matched as strings, digits checked all at once, the
// value counted in 64 bits after the leading zeros are gone.
#pragma once

#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace reference {

inline bool IsDecimal(char16_t c) {
    return c >= u'0' && c <= u'9';
}

inline bool IsHexadecimal(char16_t c) {
    return IsDecimal(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

inline std::int64_t DigitValue(char16_t c) {
    if (IsDecimal(c))
        return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

// The value of the text, or nothing when it is not a whole number.
inline std::optional<std::int32_t> ParseWholeNumber(QStringView view) {
    std::u16string_view text(view.utf16(), static_cast<std::size_t>(view.size()));
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return std::nullopt;
    text.remove_prefix(first);
    const bool negative = text.front() == u'-';
    if (text.front() == u'-' || text.front() == u'+')
        text.remove_prefix(1);

    bool hexadecimal = false;
    for (const std::u16string_view prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (text.starts_with(prefix)) {
            hexadecimal = true;
            text.remove_prefix(prefix.size());
            break;
        }
    }
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), hexadecimal ? IsHexadecimal : IsDecimal))
        return std::nullopt;
    text.remove_prefix(std::min(text.find_first_not_of(u'0'), text.size()));
    if (text.size() > (hexadecimal ? 8u : 10u))
        return std::nullopt;

    std::int64_t magnitude = 0;
    for (const char16_t c : text)
        magnitude = magnitude * (hexadecimal ? 16 : 10) + DigitValue(c);
    constexpr std::int64_t twoTo31 = std::int64_t{1} << 31;
    if (!hexadecimal) {
        if (magnitude > (negative ? twoTo31 : twoTo31 - 1))
            return std::nullopt;
        return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    }
    // A hexadecimal number is a 32-bit pattern, and its negation is taken modulo 2^32.
    std::int64_t pattern = (negative ? (twoTo31 * 2) - magnitude : magnitude) % (twoTo31 * 2);
    if (pattern >= twoTo31)
        pattern -= twoTo31 * 2;
    return static_cast<std::int32_t>(pattern);
}

} // namespace reference
