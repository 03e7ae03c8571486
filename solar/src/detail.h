// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Shared by the calculation's sources only.
#pragma once

#include <cstdint>
#include <solar/solar_position.h>

namespace solar::detail {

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

// q truncated toward zero, for 0 <= q < 2^62: the whole turns of an angle. The integer count,
// and 360 times it, are exact in long double, so the result is the integer arithmetic's; this
// way avoids the x87 control-word switch a conversion to a 64-bit integer costs.
inline long double TruncatedTurns(long double q) {
    constexpr long double shift = 0x1p63L; // long double's unit in the last place becomes 1
    long double t = (q + shift) - shift;   // q rounded to the nearest whole number
    if (t > q) {
        t -= 1;
    }
    return t;
}

} // namespace solar::detail
