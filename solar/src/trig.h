// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Extended-precision sine and cosine of a radian argument held as a double.
#pragma once

#include "detail.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace solar::detail {

// The C library's extended-precision sine and cosine are quick within pi/4 of zero and several
// times slower beyond it, where most of the model's arguments lie. A double argument below
// ReducibleLimit is brought there here: pi/2 is split into three parts (about 130 bits in all)
// whose products with the quadrant count are exact in long double, so the reduced argument is
// good to about one unit in its last place, as the library's own reduction is.
//
// That takes an IEEE long double of at least 64 digits (x87, binary128). With a narrower one
// (armhf) the calculation runs in double and the library's double functions are as quick; with
// IBM's double-double (ppc64el) the products are not exact. Both take the library's calls.
inline constexpr bool OwnReduction = LongDoubleRoundsToItsDigits && LongDoubleHoldsInt64;
inline constexpr double ReducibleLimit = 1e5;
inline constexpr long double HalfPiHigh = 0x1.921fb544p+0L;         // 32 significant bits
inline constexpr long double HalfPiMiddle = 0x1.0b4611a6p-34L;      // the next 32
inline constexpr long double HalfPiLow = 0x1.3198a2e03707344ap-69L; // the next 64, rounded
inline constexpr double TwoOverPi = 0.63661977236758134308;
// Adding and taking away 1.5 * 2^(digits-1) rounds a double of magnitude below 2^(digits-2) to a
// whole number, where doubles are evaluated as doubles. Where they are evaluated at a wider
// precision (x87 without SSE, as on i386) the sum is not rounded to double, and the library's
// rounding to a whole number is taken instead.
inline constexpr bool DoublesEvaluatedAsDoubles = FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1;
inline constexpr double RoundingShift =
    1.5 * static_cast<double>(PowerOfTwo(std::numeric_limits<double>::digits - 1));

struct Reduced {
    long double y;          // the argument less quadrant * pi/2, within about pi/4 of zero
    std::uint32_t quadrant; // modulo 4
};

inline Reduced ReduceHalfPi(double x) {
    // The nearest whole count of quarter turns; being one off near a boundary only leaves the
    // reduced argument a hair beyond pi/4.
    double n;
    if constexpr (DoublesEvaluatedAsDoubles) {
        n = (x * TwoOverPi + RoundingShift) - RoundingShift;
    } else {
        n = std::nearbyint(x * TwoOverPi);
    }
    const long double ln = n;
    const long double y = ((x - ln * HalfPiHigh) - ln * HalfPiMiddle) - ln * HalfPiLow;
    const auto quadrant = static_cast<std::uint32_t>(static_cast<std::int64_t>(n) & 3);
    return Reduced{y, quadrant};
}

// sin(y + quadrant * pi/2).
inline long double SinInQuadrant(long double y, std::uint32_t quadrant) {
    switch (quadrant & 3) {
    case 0:
        return std::sin(y);
    case 1:
        return std::cos(y);
    case 2:
        return -std::sin(y);
    default:
        return -std::cos(y);
    }
}

inline long double SinOfRadians(double x) {
    if (!OwnReduction || !(std::fabs(x) < ReducibleLimit)) {
        return std::sin(static_cast<long double>(x));
    }
    const Reduced r = ReduceHalfPi(x);
    return SinInQuadrant(r.y, r.quadrant);
}

// cos(x) = sin(x + pi/2): one quadrant on.
inline long double CosOfRadians(double x) {
    if (!OwnReduction || !(std::fabs(x) < ReducibleLimit)) {
        return std::cos(static_cast<long double>(x));
    }
    const Reduced r = ReduceHalfPi(x);
    return SinInQuadrant(r.y, r.quadrant + 1);
}

} // namespace solar::detail
