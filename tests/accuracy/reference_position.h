// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The Sun's place from libnova's VSOP87 theory, reduced to what the calculation models: the
// apparent geocentric place of the date, without refraction.
#pragma once

namespace accuracy {

struct Equatorial {
    double rightAscension = 0.0; // degrees
    double declination = 0.0;    // degrees
};

struct Horizontal {
    double altitude = 0.0; // degrees, geocentric, no refraction
    double azimuth = 0.0;  // degrees from north through east, in [0, 360)
};

// The Sun's apparent right ascension and declination, for the true equator and equinox of the
// date, at the Julian Ephemeris Day jde (dynamical time).
//
// libnova 0.16 leaves most of this to its caller: its VSOP87 solar coordinates are geometric and
// referred to the ecliptic and equinox of J2000; ln_get_solar_equ_coords adds the nutation in
// longitude but then turns them into equatorial coordinates with the obliquity of the date, and
// adds no aberration; ln_get_apparent_posn precesses and aberrates but leaves out nutation; and
// ln_get_ecl_prec returns zeros. So the reduction is done here step by step: J2000 ecliptic to
// J2000 equator, precession to the date, annual aberration (for the Sun the same as the
// correction for light time, within hundredths of an arcsecond), then nutation.
Equatorial ApparentSunEquatorial(double jde);

// The Sun's geocentric altitude and azimuth at the Julian Date jd (Universal Time) for a place at
// latitude (north positive) and longitude (east positive). The Sun's place is taken at the
// dynamical time libnova derives from jd, the hour angle from the apparent sidereal time of jd.
Horizontal ApparentSunHorizontal(double jd, double latitude, double longitude);

// Geocentric altitude and azimuth of an apparent place at the Julian Date jd (Universal Time), by
// the apparent sidereal time.
Horizontal HorizontalAt(const Equatorial& place, double jd, double latitude, double longitude);

} // namespace accuracy
