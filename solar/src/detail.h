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

} // namespace solar::detail
