// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The calculation's own argument reduction for the extended-precision sine and cosine, held
// against known values and, where it reduces exactly, the C library's.
#include "trig.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using solar::detail::CosOfRadians;
using solar::detail::SinOfRadians;

// The reduction is good to a few units of x87's extended precision, or of long double's own
// where that is narrower (armhf; there the library's calls are taken as they are).
constexpr long double Unit = std::max(std::numeric_limits<long double>::epsilon(), 0x1p-63L);

// Units of the given size, relative to the expected value, between two results.
long double Units(long double got, long double want, long double unit) {
    const long double scale = std::max(std::fabs(want), 1e-300L);
    return std::fabs(got - want) / (scale * unit);
}

// glibc's extended-precision sine and cosine reduce their arguments exactly, and are the
// reference. Other C libraries' need not: MinGW-w64's come from the x87 fsin and fcos
// instructions, whose pi has 66 bits, and are up to millions of units off near multiples of
// pi/2 (its double functions up to dozens of a double's). There the table below is the check.
#if defined(__GLIBC__)
constexpr bool LibraryReducesExactly = true;
#else
constexpr bool LibraryReducesExactly = false;
#endif

void ExpectLikeTheLibrary(double x) {
    EXPECT_LE(Units(SinOfRadians(x), std::sin(static_cast<long double>(x)), Unit), 4) << x;
    EXPECT_LE(Units(CosOfRadians(x), std::cos(static_cast<long double>(x)), Unit), 4) << x;
}

struct KnownValue {
    double x;
    long double sin, cos;
};

// Sines and cosines to 25 digits, from a 60-digit evaluation of the exact double arguments:
// the doubles nearest to k * pi/2, where the reduction is nearly all cancellation, and others.
constexpr KnownValue KnownValues[] = {
    {1.5707963267948966, 1.0L, 6.12323399573676588613033e-17L},
    {3.141592653589793, 1.224646799147353177226066e-16L, -1.0L},
    {4.71238898038469, -1.0L, -1.836970198721029765839099e-16L},
    {6.283185307179586, -2.449293598294706354452132e-16L, 1.0L},
    {10.995574287564276, -1.0L, -4.286263797015736120291231e-16L},
    {157.07963267948966, 9.82193361864235972580913e-16L, 1.0L},
    {1570.7963267948967, 6.666535247945037459549907e-14L, 1.0L},
    {19391.480654282997, 9.999999999999999999999991e-1L, 1.343887350615186652451144e-12L},
    {99998.46496008991, 1.0L, -1.25336247215584771725812e-13L},
    {0.5, 4.794255386042030002732879e-1L, 8.775825618903727161162816e-1L},
    {1.0, 8.414709848078965066525023e-1L, 5.403023058681397174009366e-1L},
    {2.0, 9.092974268256816953960199e-1L, -4.161468365471423869975682e-1L},
    {10.0, -5.440211108893698134047477e-1L, -8.390715290764524522588639e-1L},
    {100.0, -5.063656411097587936565576e-1L, 8.623188722876839341019385e-1L},
    {1000.5, 9.952739571052135427740424e-1L, 9.710690144438526412263887e-2L},
    {57000.25, -7.222892427353036538965325e-1L, 6.915911001660313426577124e-1L},
    {-3.0, -1.411200080598672221007448e-1L, -9.899924966004454572715728e-1L},
    {-45678.9, -1.423318021443443896965032e-1L, 9.898190026961208031579058e-1L},
    {99999.99, 4.574045205686033505314788e-2L, -9.989533577928621493764757e-1L},
};

TEST(SinCosOfRadians, GiveKnownValues) {
    for (const KnownValue& v : KnownValues) {
        EXPECT_LE(Units(SinOfRadians(v.x), v.sin, Unit), 4) << v.x;
        EXPECT_LE(Units(CosOfRadians(v.x), v.cos, Unit), 4) << v.x;
    }
}

TEST(SinCosOfRadians, AgreeWithTheLibraryAcrossTheReducedRange) {
    if (!LibraryReducesExactly) {
        GTEST_SKIP() << "this C library's extended sine and cosine are no reference";
    }
    std::mt19937_64 random(20091105);
    std::uniform_real_distribution<double> anywhere(-1e5, 1e5);
    for (int i = 0; i < 100000; ++i) {
        ExpectLikeTheLibrary(anywhere(random));
    }
}

// Next to a multiple of pi/2 the reduced argument is nearly all cancellation; the parts of
// pi/2 must carry enough bits for it.
TEST(SinCosOfRadians, AgreeNextToMultiplesOfHalfPi) {
    if (!LibraryReducesExactly) {
        GTEST_SKIP() << "this C library's extended sine and cosine are no reference";
    }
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
    // Halves and whole numbers, some around 2^52, where a double's last place becomes 1 (long
    // double is a double on armhf).
    for (long double q :
         {0.0L, 0.5L, 0.9999999999999999999L, 1.0L, 2.5L, 3.5L, 1e18L + 0.5L,
          4611686018427387903.0L, 0x1p52L - 0.5L, 0x1p52L, 0x1p53L + 2, 0x1p61L + 0.5L}) {
        EXPECT_EQ(solar::detail::TruncatedTurns(q), std::trunc(q)) << static_cast<double>(q);
    }
}

} // namespace
