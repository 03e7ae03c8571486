// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "detail.h"

#include <cmath>

namespace solar {

double DegToRad(double x) {
    return static_cast<double>(detail::Pi * x / 180.0L);
}

double RadToDeg(long double x) {
    return static_cast<double>(x * 180.0L / detail::Pi);
}

void ReduceAngle(double& x) {
    // Whole turns are counted, and multiplied by 360, in 64-bit integers: a value beyond their
    // reach (or not a number at all) is an invalid operation, as its conversion would be.
    constexpr double limit = 9.2e18;
    if (!(std::fabs(x) < limit)) {
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    }
    if (x >= 360.0) {
        x = static_cast<double>(x - 360 * detail::TruncatedTurns(x / 360.0L));
    }
    if (x < 0.0) {
        x = static_cast<double>(x + 360 * (detail::TruncatedTurns(-x / 360.0L) + 1));
    }
}

} // namespace solar
