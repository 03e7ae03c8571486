// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// SplitMix64: a tiny generator whose sequence is fixed by its definition, unlike the standard
// library's distributions, so that the cases drawn from a seed are the same with every compiler,
// library and machine.
#pragma once

#include <cstdint>

namespace support {

class SplitMix64 {
public:
    explicit constexpr SplitMix64(std::uint64_t seed) : state_(seed) {}

    // The next 64-bit word of the sequence.
    constexpr std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

} // namespace support
