// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The peer: libnova computing the Sun's altitude and azimuth for the same inputs.
#pragma once

#include <solar/solar_position.h>

namespace bench {

// The Julian Date, in Universal Time, of the inputs' local date and clock time.
double LibnovaJulianDay(const solar::SolarInputs& inputs);

// The Sun's VSOP87 position turned into horizontal coordinates for the inputs' place. The azimuth
// is converted to the calculation's convention: from north through east, in [0, 360).
//
// libnova 0.16 gives the solar right ascension and declination in the frame of the J2000
// equinox, while the hour angle it forms from them counts from the equinox of the date; the
// mismatch grows by precession, 50" a year, to 0.7 degree half a century from 2000.
// LibnovaPosition precesses them to the date first, as the calculation's model stands;
// LibnovaPositionUnprecessed is the two calls alone.
solar::SolarResult LibnovaPosition(const solar::SolarInputs& inputs);
solar::SolarResult LibnovaPositionUnprecessed(const solar::SolarInputs& inputs);

} // namespace bench
