// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "reference_position.h"

#include <cmath>
#include <libnova/aberration.h>
#include <libnova/dynamical_time.h>
#include <libnova/nutation.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/transform.h>
#include <numbers>

namespace accuracy {
namespace {

constexpr double kJ2000 = 2451545.0;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

ln_nutation Nutation(double jde) {
    ln_nutation nutation{};
    ln_get_nutation(jde, &nutation);
    return nutation;
}

// The true obliquity of the ecliptic, in radians.
double TrueObliquity(const ln_nutation& nutation) {
    return Radians(nutation.ecliptic + nutation.obliquity);
}

// Nutation in right ascension and declination to first order in the nutation angles, which are
// below 20": the neglected terms stay under a thousandth of an arcsecond.
ln_equ_posn Nutate(const ln_equ_posn& mean, const ln_nutation& nutation) {
    const double epsilon = TrueObliquity(nutation);
    const double alpha = Radians(mean.ra);
    const double tanDelta = std::tan(Radians(mean.dec));
    const double dAlpha =
        (std::cos(epsilon) + std::sin(epsilon) * std::sin(alpha) * tanDelta) * nutation.longitude -
        std::cos(alpha) * tanDelta * nutation.obliquity;
    const double dDelta = std::sin(epsilon) * std::cos(alpha) * nutation.longitude +
                          std::sin(alpha) * nutation.obliquity;
    return {std::fmod(mean.ra + dAlpha + 360.0, 360.0), mean.dec + dDelta};
}

// Greenwich apparent sidereal time in hours: the mean time plus the equation of the equinoxes.
// (ln_get_apparent_sidereal_time makes the equation of the equinoxes 9 per cent larger than the
// nutation libnova itself gives, up to 0.1 s of time.)
double ApparentSiderealHours(double jd) {
    const ln_nutation nutation = Nutation(jd);
    return ln_get_mean_sidereal_time(jd) +
           nutation.longitude * std::cos(TrueObliquity(nutation)) / 15.0;
}

} // namespace

Equatorial ApparentSunEquatorial(double jde) {
    ln_helio_posn geometric{};
    ln_get_solar_geom_coords(jde, &geometric);
    // ln_get_equ_from_ecl rotates by the mean obliquity of the date it is given: J2000's here.
    ln_lnlat_posn ecliptic{geometric.L, geometric.B};
    ln_equ_posn j2000{};
    ln_get_equ_from_ecl(&ecliptic, kJ2000, &j2000);
    ln_equ_posn meanOfDate{};
    ln_get_equ_prec2(&j2000, kJ2000, jde, &meanOfDate);
    ln_equ_posn aberrated{};
    ln_get_equ_aber(&meanOfDate, jde, &aberrated);
    const ln_equ_posn apparent = Nutate(aberrated, Nutation(jde));
    return {apparent.ra, apparent.dec};
}

Horizontal HorizontalAt(const Equatorial& place, double jd, double latitude, double longitude) {
    ln_equ_posn object{place.rightAscension, place.declination};
    ln_lnlat_posn observer{longitude, latitude}; // libnova counts longitude east positive too
    ln_hrz_posn horizontal{};
    ln_get_hrz_from_equ_sidereal_time(&object, &observer, ApparentSiderealHours(jd), &horizontal);
    // libnova counts the azimuth from south through west; here it runs from north through east.
    return {horizontal.alt, std::fmod(horizontal.az + 180.0, 360.0)};
}

Horizontal ApparentSunHorizontal(double jd, double latitude, double longitude) {
    return HorizontalAt(ApparentSunEquatorial(ln_get_jde(jd)), jd, latitude, longitude);
}

} // namespace accuracy
