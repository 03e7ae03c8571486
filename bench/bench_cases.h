// The fixed set of inputs every benchmark cycles through, as numbers and as control values.
#pragma once

#include <array>
#include <cstddef>
#include <recalculation.h>
#include <solar/solar_position.h>

namespace bench {

struct BenchCase {
    solar::SolarInputs inputs;        // what SolarPosition gets
    tarvelin::ControlValues controls; // the same inputs as the window's controls hold them
};

// A power of two, so the benchmarks step through the cases with a mask.
inline constexpr std::size_t kCaseCount = 256;
inline constexpr std::size_t kCaseMask = kCaseCount - 1;

// Dates from 1950 to 2049, whole-minute times, both zone offsets, latitudes within ±81 and
// every longitude, spread by a fixed pseudo-random sequence: the same cases on every run.
const std::array<BenchCase, kCaseCount>& BenchCases();

} // namespace bench
