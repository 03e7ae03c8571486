// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "detail.h"

namespace solar {

using detail::Add32;
using detail::Mul32;
using detail::Sub32;

double DayNumber(std::int32_t Year, std::int32_t Month, std::int32_t Day, std::int32_t Hour,
                 std::int32_t Minute, std::int32_t Second, std::int32_t ZoneHours) {
    // Each Int(a / b) of the model truncates a floating quotient of whole numbers below 2^40;
    // integer division truncates toward zero too and gives the same whole number, exactly.
    const std::int64_t A = Add32(Month, 9) / 12 + std::int64_t{Add32(Year, 4716)};
    const std::int64_t B = Mul32(275, Month) / 9 + std::int64_t{Mul32(367, Year)};
    const std::int64_t T = 7 * A / 4;
    double N = static_cast<double>(B - T + Day);
    N = N - 722265.5;
    const std::int64_t C = (A + 83) / 100;
    const std::int64_t G = (C + 1) * 3 / 4;
    const double d0 = N + static_cast<double>(38 - G); // 00:00 UT of the date

    // Hours before the zone offset simply reach back into the previous day.
    const long double U = Sub32(Hour, ZoneHours) / 24.0L + Minute / 1440.0L + Second / 86400.0L;
    return static_cast<double>(d0 + U);
}

} // namespace solar
