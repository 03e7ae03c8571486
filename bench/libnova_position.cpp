// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "libnova_position.h"

#include <cmath>
#include <libnova/julian_day.h>
#include <libnova/precession.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

namespace bench {
namespace {

enum class Frame { OfDate, J2000 };

solar::SolarResult Position(const solar::SolarInputs& inputs, Frame frame) {
    const double jd = LibnovaJulianDay(inputs);
    ln_equ_posn equatorial{};
    ln_get_solar_equ_coords(jd, &equatorial);
    if (frame == Frame::OfDate) {
        ln_equ_posn j2000 = equatorial;
        ln_get_equ_prec(&j2000, jd, &equatorial);
    }
    ln_lnlat_posn observer{inputs.Longitude, inputs.Latitude}; // east positive, as ours
    ln_hrz_posn horizontal{};
    ln_get_hrz_from_equ(&equatorial, &observer, jd, &horizontal);
    // libnova counts the azimuth from south (0 south, 90 west); ours from north (90 east).
    return {horizontal.alt, std::fmod(horizontal.az + 180.0, 360.0)};
}

} // namespace

double LibnovaJulianDay(const solar::SolarInputs& inputs) {
    // The clock runs ZoneHours ahead of Universal Time; libnova's date is plain arithmetic on its
    // fields, so an hour that goes negative simply reaches back into the previous day.
    ln_date universal{inputs.Year,   inputs.Month,
                      inputs.Day,    inputs.Hour - inputs.ZoneHours,
                      inputs.Minute, static_cast<double>(inputs.Second)};
    return ln_get_julian_day(&universal);
}

solar::SolarResult LibnovaPosition(const solar::SolarInputs& inputs) {
    return Position(inputs, Frame::OfDate);
}

solar::SolarResult LibnovaPositionUnprecessed(const solar::SolarInputs& inputs) {
    return Position(inputs, Frame::J2000);
}

} // namespace bench
