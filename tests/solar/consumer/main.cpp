// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "solar/solar_position.h"

#include <cmath>
#include <cstdio>

// Computes the Sun's position for one fixed place and time, exiting 0 only if both angles match
// known figures.
int main() {
    solar::SolarInputs in;
    in.Year = 2009;
    in.Month = 11;
    in.Day = 5;
    in.Hour = 12;
    // The clock's noon is thus 11:00 UT.
    in.ZoneHours = 1;
    in.Latitude = 50.16;
    in.Longitude = 19.01;
    const solar::SolarResult r = solar::SolarPosition(in);
    std::printf("altitude %.2f azimuth %.2f\n", r.Altitude, r.Azimuth);
    // A NaN compares false, so it fails too.
    const bool ok = std::fabs(r.Altitude - 23.67) < 0.005 && std::fabs(r.Azimuth - 188.52) < 0.005;
    return ok ? 0 : 1;
}
