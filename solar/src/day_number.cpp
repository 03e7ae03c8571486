#include "detail.h"

#include <cmath>

namespace solar {

using detail::Add32;
using detail::Mul32;
using detail::Sub32;

double DayNumber(std::int32_t Year, std::int32_t Month, std::int32_t Day, std::int32_t Hour,
                 std::int32_t Minute, std::int32_t Second, std::int32_t ZoneHours) {
    // Every integer-valued step below is exact in long double; only U carries a fraction.
    const long double A = std::trunc(Add32(Month, 9) / 12.0L) + Add32(Year, 4716);
    const long double B = std::trunc(Mul32(275, Month) / 9.0L) + Mul32(367, Year);
    const long double T = std::trunc(7 * A / 4);
    double N = static_cast<double>(B - T + Day);
    N = static_cast<double>(N - 722265.5L);
    const long double C = std::trunc((A + 83) / 100);
    const long double G = std::trunc((C + 1) * 3 / 4);
    const long double d0 = N + 38 - G; // 00:00 UT of the date

    // Hours before the zone offset simply reach back into the previous day.
    const long double U = Sub32(Hour, ZoneHours) / 24.0L + Minute / 1440.0L + Second / 86400.0L;
    return static_cast<double>(d0 + U);
}

} // namespace solar
