// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Per-call cost of the calculation and of the recalculation, beside libnova computing the same
// altitude and azimuth, and beside the bare transcendental calls the calculation makes: the
// floor its time cannot go below. One run gives every figure.
#include "agreement.h"
#include "bench_cases.h"
#include "libnova_position.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <day_text.h>
#include <exception>
#include <libnova/utility.h>
#include <recalculation.h>
#include <solar/solar_day.h>
#include <solar/solar_position.h>

namespace bench {
namespace {

// Texts in, texts out: date and time texts, four field conversions, the calculation and two
// "%5.2f" results.
void BM_Recalculate(benchmark::State& state) {
    RunOverCases(
        state, [](const BenchCase& c) { return tarvelin::Recalculate(c.controls); },
        "tarvelin::Recalculate");
}

// The peer, like for like: VSOP87 solar coordinates precessed to the date, then horizontal ones.
// The day of a result, as the results' tooltip and their description ask for it: the rises, sets
// and culmination found in the model, then the lines.
void BM_DayLines(benchmark::State& state) {
    RunOverCases(
        state,
        [](const BenchCase& c) {
            return tarvelin::DayLines(solar::ComputeSolarDay(tarvelin::DayPlaceOf(c.inputs)),
                                      u',');
        },
        "solar::ComputeSolarDay and tarvelin::DayLines");
}

void BM_Libnova(benchmark::State& state) {
    RunOverCases(
        state, [](const BenchCase& c) { return LibnovaPosition(c.inputs); },
        "ln_get_solar_equ_coords, ln_get_equ_prec, ln_get_hrz_from_equ");
}

// The two calls alone, whose result lies up to 0.7 degree off (see LibnovaPosition); beside
// BM_Libnova it shows what the precession costs.
void BM_LibnovaUnprecessed(benchmark::State& state) {
    RunOverCases(
        state, [](const BenchCase& c) { return LibnovaPositionUnprecessed(c.inputs); },
        "ln_get_solar_equ_coords, ln_get_hrz_from_equ");
}

// The arguments SolarPosition hands to its transcendental calls for one case, in radians
// (the arcsin and arccos arguments are sines and cosines), taken from its own working values.
struct TrigArguments {
    std::array<long double, 9> sines;
    std::array<long double, 4> cosines;
    long double halfObliquity;
    std::array<long double, 3> arcArguments; // two arcsines, one arccosine
};

long double Radians(double degrees) {
    return solar::DegToRad(degrees);
}

TrigArguments TrigArgumentsOf(const solar::SolarInputs& inputs) {
    const solar::SolarWorkingValues w = solar::SolarPositionSteps(inputs);
    const long double sinPhi = std::sin(Radians(inputs.Latitude));
    const long double cosPhi = std::cos(Radians(inputs.Latitude));
    const long double sinDelta = std::sin(Radians(w.delta));
    const long double cosDelta = std::cos(Radians(w.delta));
    return {
        {Radians(w.g), Radians(2 * w.g), Radians(2 * w.lambda), Radians(4 * w.lambda),
         Radians(w.epsilon), Radians(w.lambda), Radians(inputs.Latitude), Radians(w.delta),
         Radians(w.h)},
        {Radians(inputs.Latitude), Radians(w.delta), Radians(w.Hn), Radians(w.h)},
        Radians(w.epsilon) / 2.0L,
        {std::sin(Radians(w.epsilon)) * std::sin(Radians(w.lambda)),
         sinPhi * sinDelta + cosPhi * cosDelta * std::cos(Radians(w.Hn)), std::cos(Radians(w.A0))},
    };
}

std::array<TrigArguments, kCaseCount> MakeTrigArguments() {
    std::array<TrigArguments, kCaseCount> arguments{};
    for (std::size_t i = 0; i < kCaseCount; ++i) {
        arguments[i] = TrigArgumentsOf(BenchCases()[i].inputs);
    }
    return arguments;
}

// arcsin as the calculation forms it; its arccos costs the same: one square root, one atan2.
long double ArcSinOf(long double x) {
    return std::atan2(x, std::sqrt(1 - x * x));
}

// The extended-precision calls of one SolarPosition, one case's arguments at a time.
void RunTrigMix(benchmark::State& state, const std::array<TrigArguments, kCaseCount>& arguments) {
    std::size_t i = 0;
    for (auto _ : state) {
        const TrigArguments& a = arguments[i];
        for (const long double x : a.sines) {
            long double y = std::sin(x);
            benchmark::DoNotOptimize(y);
        }
        for (const long double x : a.cosines) {
            long double y = std::cos(x);
            benchmark::DoNotOptimize(y);
        }
        long double t = std::tan(a.halfObliquity);
        benchmark::DoNotOptimize(t);
        for (const long double x : a.arcArguments) {
            long double y = ArcSinOf(x);
            benchmark::DoNotOptimize(y);
        }
        i = (i + 1) & kCaseMask;
    }
    state.SetItemsProcessed(state.iterations());
}

// SolarPosition's extended-precision calls and nothing else: 13 sines and cosines, one tangent,
// three atan2 and three square roots, on the same arguments, handed to the C library as they
// are. Each call is independent of the others here, while the calculation chains them.
void BM_TrigFloor(benchmark::State& state) {
    RunTrigMix(state, MakeTrigArguments());
    state.SetLabel("13 sinl/cosl, 1 tanl, 3 sqrtl+atan2l per item");
}

// The same mix with every sine and cosine argument first brought within pi/4 of zero. The C
// library's extended-precision sine and cosine take a much slower argument reduction beyond
// pi/4, where most of the calculation's arguments lie, so the calculation reduces them itself
// first: this is the floor its time is measured against.
void BM_TrigFloorSmallArguments(benchmark::State& state) {
    std::array<TrigArguments, kCaseCount> arguments = MakeTrigArguments();
    constexpr long double halfPi = 1.57079632679489661923L;
    for (TrigArguments& a : arguments) {
        for (long double& x : a.sines) {
            x = std::remainder(x, halfPi);
        }
        for (long double& x : a.cosines) {
            x = std::remainder(x, halfPi);
        }
    }
    RunTrigMix(state, arguments);
    state.SetLabel("the same, sinl/cosl arguments within pi/4");
}

BENCHMARK(BM_SolarPosition);
BENCHMARK(BM_Recalculate);
BENCHMARK(BM_DayLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libnova);
BENCHMARK(BM_LibnovaUnprecessed);
BENCHMARK(BM_TrigFloor);
BENCHMARK(BM_TrigFloorSmallArguments);

void AddContext() {
    AddBuildContext();
    // Debian's libnova 0.16 still calls itself 0.15.0 here.
    benchmark::AddCustomContext("libnova", ln_get_version());
}

// Nothing is timed unless the timed paths compute the same thing.
bool AgreementHolds() {
    try {
        return CheckAgreement(stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "agreement check failed: %s\n", e.what());
        return false;
    }
}

} // namespace
} // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!bench::AgreementHolds()) {
        std::fprintf(stderr, "the benchmarks would not compare like with like: not run\n");
        return 1;
    }
    bench::AddContext();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
