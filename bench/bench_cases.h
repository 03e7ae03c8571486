// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The fixed set of inputs every benchmark cycles through, as numbers and as control values.
#pragma once

#include <array>
#include <benchmark/benchmark.h>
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

// Calls compute once per iteration, cycling through the fixed cases.
template <typename Compute>
void RunOverCases(benchmark::State& state, Compute compute, const char* label) {
    const auto& cases = BenchCases();
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = compute(cases[i]);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & kCaseMask;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(label);
}

// The calculation alone, one call per iteration: the yardstick every benchmark program shows.
void BM_SolarPosition(benchmark::State& state);

// The processor, the compiler and the build type, added to the output beside the figures.
void AddBuildContext();

} // namespace bench
