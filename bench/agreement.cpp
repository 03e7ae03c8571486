// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "agreement.h"

#include "bench_cases.h"
#include "libnova_position.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fixed_point.h>
#include <numbers>
#include <recalculation.h>
#include <solar/solar_position.h>

namespace bench {
namespace {

// Puts each benchmark case through four comparisons and gathers the outcome in one shared tally.
// CheckAgreement walks the cases in order and CheckCase does the work: Julian Date against day
// number, control values read back, recalculated texts, then the Sun's direction from both
// calculations. A failed comparison is printed and counted but the remaining ones still run, so
// one pass shows every disagreement. The verdict rests on the count alone; the two maxima are only
// reported.
constexpr double kJ2000 = 2451545.0;          // Julian Date of day number 0
// Doubles near 2.45 million lie about 4.7e-10 days apart, so this limit, 0.0864 seconds, leaves
// ample room for rounding yet still catches a slip of one second.
constexpr double kMaxDayDifference = 1e-6;    // days: rounding of a Julian Date near 2.4e6
constexpr double kMaxSeparationDegrees = 0.1; // the low-precision model against VSOP87

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The angle on the sky between two horizontal directions, by the haversine formula, which stays
// accurate for the small angles compared here.
double SeparationDegrees(const solar::SolarResult& a, const solar::SolarResult& b) {
    const double dAlt = Radians(b.Altitude - a.Altitude);
    // The difference needs no wrapping at north: 359.99 against 0.01 gives a half angle of -179.99
    // degrees, whose squared sine equals that of 0.01.
    const double dAz = Radians(b.Azimuth - a.Azimuth);
    const double h = std::pow(std::sin(dAlt / 2), 2) + std::cos(Radians(a.Altitude)) *
                                                           std::cos(Radians(b.Altitude)) *
                                                           std::pow(std::sin(dAz / 2), 2);
    // Rounding can lift h just above 1, where asin would give NaN. With 1.0 as the first argument,
    // a NaN h also becomes 1.0, which reads as 180 degrees and counts as a mismatch.
    return 2 * std::asin(std::sqrt(std::min(1.0, h))) * 180.0 / std::numbers::pi;
}

bool SameInputs(const solar::SolarInputs& a, const solar::SolarInputs& b) {
    // Exact on purpose, the degrees included: a value that differs in its last bit counts as
    // different.
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
           a.Minute == b.Minute && a.Second == b.Second && a.ZoneHours == b.ZoneHours &&
           a.Latitude == b.Latitude && a.Longitude == b.Longitude;
}

bool SameTexts(const tarvelin::ResultTexts& texts, const solar::SolarResult& result) {
    // The separator must be the one MakeCase puts in the control values, or every case would
    // differ.
    return texts.altitude == tarvelin::FormatFixed(result.Altitude, 5, 2, u'.') &&
           texts.azimuth == tarvelin::FormatFixed(result.Azimuth, 5, 2, u'.');
}

struct Tally {
    // Counts failed comparisons, not cases: one case can add up to four.
    int mismatches = 0;
    double maxSeparation = 0.0;
    double maxAltitudeDifference = 0.0;
};

void CheckCase(std::size_t index, const BenchCase& c, Tally& tally, std::FILE* out) {
    const solar::SolarInputs& in = c.inputs;
    const double dayNumber =
        solar::DayNumber(in.Year, in.Month, in.Day, in.Hour, in.Minute, in.Second, in.ZoneHours);
    const double jd = LibnovaJulianDay(in);
    if (std::fabs(jd - kJ2000 - dayNumber) > kMaxDayDifference) {
        std::fprintf(out, "case %zu: libnova JD %.6f but day number %.6f\n", index, jd, dayNumber);
        ++tally.mismatches;
    }
    if (!SameInputs(tarvelin::ReadInputs(c.controls), in)) {
        std::fprintf(out, "case %zu: the control values do not read back as the inputs\n", index);
        ++tally.mismatches;
    }
    const solar::SolarResult ours = solar::SolarPosition(in);
    if (!SameTexts(tarvelin::Recalculate(c.controls), ours)) {
        std::fprintf(out, "case %zu: Recalculate's texts differ from SolarPosition's\n", index);
        ++tally.mismatches;
    }
    const solar::SolarResult peer = LibnovaPosition(in);
    const double separation = SeparationDegrees(ours, peer);
    tally.maxSeparation = std::max(tally.maxSeparation, separation);
    tally.maxAltitudeDifference =
        std::max(tally.maxAltitudeDifference, std::fabs(ours.Altitude - peer.Altitude));
    // The first four cases are printed even when they agree, as a sample; later ones only when
    // beyond the limit.
    if (index < 4 || separation > kMaxSeparationDegrees) {
        std::fprintf(out,
                     "case %zu: %04d-%02d-%02d %02d:%02d UT+%d lat %.2f lon %.2f: "
                     "SolarPosition alt %.3f az %.3f, libnova alt %.3f az %.3f, "
                     "%.4f deg apart\n",
                     index, in.Year, in.Month, in.Day, in.Hour, in.Minute, in.ZoneHours,
                     in.Latitude, in.Longitude, ours.Altitude, ours.Azimuth, peer.Altitude,
                     peer.Azimuth, separation);
    }
    if (separation > kMaxSeparationDegrees) {
        ++tally.mismatches;
    }
}

} // namespace

bool CheckAgreement(std::FILE* out) {
    Tally tally;
    const auto& cases = BenchCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        CheckCase(i, cases[i], tally, out);
    }
    std::fprintf(out,
                 "agreement over %zu cases: %d mismatch(es); SolarPosition and libnova at "
                 "most %.4f deg apart on the sky, altitudes at most %.4f deg apart\n",
                 cases.size(), tally.mismatches, tally.maxSeparation, tally.maxAltitudeDifference);
    return tally.mismatches == 0;
}

} // namespace bench
