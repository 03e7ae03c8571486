// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The calculation's own argument reduction for the extended-precision sine and cosine, held
// against the C library's.
#include "trig.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using solar::detail::CosOfRadians;
using solar::detail::SinOfRadians;

// Units in the last place of a long double near y.
long double Ulps(long double got, long double want) {
    const long double scale = std::max(std::fabs(want), 1e-300L);
    return std::fabs(got - want) / (scale * 0x1p-63L);
}

void ExpectLikeTheLibrary(double x) {
    EXPECT_LE(Ulps(SinOfRadians(x), std::sin(static_cast<long double>(x))), 4) << x;
    EXPECT_LE(Ulps(CosOfRadians(x), std::cos(static_cast<long double>(x))), 4) << x;
}

TEST(SinCosOfRadians, AgreeWithTheLibraryAcrossTheReducedRange) {
    std::mt19937_64 random(20091105);
    std::uniform_real_distribution<double> anywhere(-1e5, 1e5);
    for (int i = 0; i < 100000; ++i) {
        ExpectLikeTheLibrary(anywhere(random));
    }
}

// Next to a multiple of pi/2 the reduced argument is nearly all cancellation; the parts of
// pi/2 must carry enough bits for it.
TEST(SinCosOfRadians, AgreeNextToMultiplesOfHalfPi) {
    for (int k = -60000; k <= 60000; k += 7) {
        const double nearest = static_cast<double>(k * 1.57079632679489661923L);
        ExpectLikeTheLibrary(nearest);
        ExpectLikeTheLibrary(std::nextafter(nearest, 1e6));
        ExpectLikeTheLibrary(std::nextafter(nearest, -1e6));
    }
}

TEST(SinCosOfRadians, LeaveLargeArgumentsToTheLibrary) {
    for (double x : {1e5, -2.5e7, 1e300}) {
        EXPECT_EQ(SinOfRadians(x), std::sin(static_cast<long double>(x))) << x;
        EXPECT_EQ(CosOfRadians(x), std::cos(static_cast<long double>(x))) << x;
    }
    EXPECT_TRUE(std::isnan(SinOfRadians(std::numeric_limits<double>::quiet_NaN())));
}

TEST(TruncatedTurns, TruncatesTowardZero) {
    for (long double q : {0.0L, 0.5L, 0.9999999999999999999L, 1.0L, 2.5L, 3.5L, 1e18L + 0.5L,
                          4611686018427387903.0L}) {
        EXPECT_EQ(solar::detail::TruncatedTurns(q), std::trunc(q)) << static_cast<double>(q);
    }
}

} // namespace
