// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "bench_cases.h"

#include "split_mix64.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace bench {
namespace {

// The same cases with every library: drawn from a generator fixed by its definition.
class CaseSequence {
public:
    // A whole number in [low, high].
    std::int32_t next(std::int32_t low, std::int32_t high) {
        // Both ends are included: for -80 to 80 the span is 161, the remainder 0 to 160, and the
        // result -80 to 80. high must not be below low; a span of zero would divide by zero.
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<std::int32_t>(bits_.next() % span);
    }

private:
    // The constant seed makes every new CaseSequence repeat the same numbers.
    support::SplitMix64 bits_{0x7A12'5E1Au};
};

// Each draw advances the shared sequence, so adding, removing or reordering one changes the rest
// of this case and all later cases.
BenchCase MakeCase(CaseSequence& sequence) {
    BenchCase c;
    solar::SolarInputs& in = c.inputs;
    in.Year = sequence.next(1950, 2049);
    in.Month = sequence.next(1, 12);
    // Stopping at 28 keeps the date valid in every month, February included.
    in.Day = sequence.next(1, 28);
    in.Hour = sequence.next(0, 23);
    in.Minute = sequence.next(0, 59);
    in.Second = 0; // the time picker's seconds are never read
    const bool summerTime = sequence.next(0, 1) == 1;
    in.ZoneHours = summerTime ? 2 : 1;
    const std::int32_t latDegrees = sequence.next(-80, 80);
    const std::int32_t latHundredths = sequence.next(0, 99);
    const std::int32_t lonDegrees = sequence.next(-180, 179);
    const std::int32_t lonHundredths = sequence.next(0, 99);
    in.Latitude = tarvelin::DegreesPlusHundredths(latDegrees, latHundredths);
    in.Longitude = tarvelin::DegreesPlusHundredths(lonDegrees, lonHundredths);

    tarvelin::ControlValues& controls = c.controls;
    controls.date = QDate(in.Year, in.Month, in.Day);
    controls.time = QTime(in.Hour, in.Minute);
    // The texts come from the same integers as the numeric degrees, which lets CheckAgreement
    // demand exact equality. They carry no padding: 5 hundredths is "5", not "05".
    controls.latitudeDegrees = QString::number(latDegrees);
    controls.latitudeHundredths = QString::number(latHundredths);
    controls.longitudeDegrees = QString::number(lonDegrees);
    controls.longitudeHundredths = QString::number(lonHundredths);
    controls.summerTime = summerTime;
    controls.decimalSeparator = u'.';
    return c;
}

std::array<BenchCase, kCaseCount> MakeCases() {
    // One sequence serves all cases; a fresh one per case would make them identical.
    CaseSequence sequence;
    std::array<BenchCase, kCaseCount> cases;
    for (BenchCase& c : cases) {
        c = MakeCase(sequence);
    }
    return cases;
}

// The processor's name, for the figures' context; empty where the system does not tell.
std::string CpuModelName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        // Matches only at the start of the line, and the first processor listed answers for all.
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? std::string() : line.substr(colon + 2);
        }
    }
    return {};
}

#if defined(__clang__)
// Clang is tested first because it defines __GNUC__ too.
constexpr const char* kCompiler = "Clang " __clang_version__;
#elif defined(__GNUC__)
constexpr const char* kCompiler = "GCC " __VERSION__;
#else
constexpr const char* kCompiler = "unknown";
#endif

} // namespace

const std::array<BenchCase, kCaseCount>& BenchCases() {
    // Built once, on the first call; the returned reference stays valid until the program ends.
    static const std::array<BenchCase, kCaseCount> cases = MakeCases();
    return cases;
}

void BM_SolarPosition(benchmark::State& state) {
    RunOverCases(
        state, [](const BenchCase& c) { return solar::SolarPosition(c.inputs); },
        "solar::SolarPosition");
}

// Call before the benchmarks run, since the context is printed ahead of their figures.
void AddBuildContext() {
    if (const std::string cpu = CpuModelName(); !cpu.empty()) {
        benchmark::AddCustomContext("cpu_model", cpu);
    }
    benchmark::AddCustomContext("compiler", kCompiler);
    benchmark::AddCustomContext("build_type", TARVELIN_BENCH_CONFIG);
}

} // namespace bench
