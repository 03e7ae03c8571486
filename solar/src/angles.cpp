// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "detail.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace solar {

namespace {

// Where long double has no more range than double (armhf, ppc64el's double-double), the
// product with pi or 180 of the largest doubles would overflow; they are divided first.
constexpr bool NarrowRange =
    std::numeric_limits<long double>::max_exponent <= std::numeric_limits<double>::max_exponent;
constexpr double ProductLimit = std::numeric_limits<double>::max() / 256;

} // namespace

double DegToRad(double x) {
    if constexpr (NarrowRange) {
        if (std::fabs(x) > ProductLimit) {
            return static_cast<double>(x / 180.0L * detail::Pi);
        }
    }
    return static_cast<double>(detail::Pi * x / 180.0L);
}

double RadToDeg(long double x) {
    if constexpr (NarrowRange) {
        if (std::fabs(x) > ProductLimit) {
            return static_cast<double>(x / detail::Pi * 180.0L);
        }
    }
    return static_cast<double>(x * 180.0L / detail::Pi);
}

void ReduceAngle(double& x) {
    // Whole turns are counted, and multiplied by 360, in 64-bit integers: a value beyond their
    // reach (or not a number at all) is an invalid operation, as its conversion would be.
    constexpr double limit = 9.2e18;
    if (!(std::fabs(x) < limit)) {
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    }
    if constexpr (!detail::LongDoubleHoldsInt64) {
        // From 2^53 on every double is whole, and long double cannot hold 360 times its turns:
        // the same steps in 64-bit integers.
        if (std::fabs(x) >= 0x1p53) {
            const auto whole = static_cast<std::int64_t>(x);
            x = static_cast<double>(whole >= 0 ? whole % 360 : 360 - (-whole) % 360);
            return;
        }
    }
    if (x >= 360.0) {
        x = static_cast<double>(x - 360 * detail::TruncatedTurns(x / 360.0L));
    }
    if (x < 0.0) {
        x = static_cast<double>(x + 360 * (detail::TruncatedTurns(-x / 360.0L) + 1));
    }
}

} // namespace solar
