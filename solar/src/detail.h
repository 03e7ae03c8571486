// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Shared by the calculation's sources only.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <solar/solar_position.h>

namespace solar::detail {

// Every stored value of the model is a 64-bit IEEE double.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53);

// Pi at extended precision (a plain double where long double is no wider).
inline constexpr long double Pi = 3.14159265358979323851L;

// 32-bit integer arithmetic that wraps instead of overflowing, as the model's integer steps do.
constexpr std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// What the shortcuts below rely on, derived from the types rather than assumed.
using LongDoubleLimits = std::numeric_limits<long double>;
using DoubleLimits = std::numeric_limits<double>;
inline constexpr int LongDoubleDigits = LongDoubleLimits::digits;
// Whether long double carries more than a double (x87 80-bit, binary128); where it does not
// (armhf, MSVC) the calculation runs in double.
inline constexpr bool LongDoubleIsWider = LongDoubleDigits > DoubleLimits::digits;
// Whether a long double sum is rounded once, to long double's digits, as in every IEEE binary
// format. IBM's double-double (ppc64el) calls itself IEEE in numeric_limits, but its sum is an
// unrounded pair of doubles; it is told apart by its range, which is double's, where every IEEE
// format wider than double has a wider range as well.
inline constexpr bool LongDoubleRoundsToItsDigits =
    LongDoubleLimits::is_iec559 && LongDoubleLimits::radix == 2 &&
    (!LongDoubleIsWider || LongDoubleLimits::max_exponent > DoubleLimits::max_exponent);
// Whether long double holds every whole number below 2^63 exactly.
inline constexpr bool LongDoubleHoldsInt64 = LongDoubleDigits >= 64;

constexpr long double PowerOfTwo(int exponent) {
    long double p = 1;
    for (int i = 0; i < exponent; ++i) {
        p *= 2;
    }
    return p;
}

// q truncated toward zero, for 0 <= q < 2^62: the whole turns of an angle. The integer count,
// and 360 times it, are exact in long double for every angle ReduceAngle counts this way (where
// long double is a double, it counts those from 2^53 on in integers), so the result is the
// integer arithmetic's; this way avoids the x87 control-word switch a conversion to a 64-bit
// integer costs.
inline long double TruncatedTurns(long double q) {
    if constexpr (!LongDoubleRoundsToItsDigits) {
        return std::trunc(q);
    } else {
        // Above 2^(digits-1) the unit in the last place is 1 or more: every value is whole, and
        // adding that power of two rounds q to the nearest whole number.
        constexpr long double shift = PowerOfTwo(LongDoubleDigits - 1);
        if constexpr (LongDoubleDigits - 1 <= 62) {
            if (!(q < shift)) {
                return q;
            }
        }
        long double t = (q + shift) - shift;
        if (t > q) {
            t -= 1;
        }
        return t;
    }
}

} // namespace solar::detail
