#include "bench_cases.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace bench {
namespace {

// SplitMix64: a tiny generator whose sequence is fixed by its definition, unlike the standard
// distributions, so the cases are the same with every library.
class CaseSequence {
public:
    // A whole number in [low, high].
    std::int32_t Next(std::int32_t low, std::int32_t high) {
        state_ += 0x9E3779B97F4A7C15u;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<std::int32_t>(z % span);
    }

private:
    std::uint64_t state_ = 0x7A12'5E1Au;
};

// Whole degrees plus hundredths, as the recalculation forms a coordinate from its two fields:
// at extended precision, rounded once.
double Coordinate(std::int32_t degrees, std::int32_t hundredths) {
    return static_cast<double>(degrees + hundredths / 100.0L);
}

BenchCase MakeCase(CaseSequence& sequence) {
    BenchCase c;
    solar::SolarInputs& in = c.inputs;
    in.Year = sequence.Next(1950, 2049);
    in.Month = sequence.Next(1, 12);
    in.Day = sequence.Next(1, 28);
    in.Hour = sequence.Next(0, 23);
    in.Minute = sequence.Next(0, 59);
    in.Second = 0; // the time picker's seconds are never read
    const bool summerTime = sequence.Next(0, 1) == 1;
    in.ZoneHours = summerTime ? 2 : 1;
    const std::int32_t latDegrees = sequence.Next(-80, 80);
    const std::int32_t latHundredths = sequence.Next(0, 99);
    const std::int32_t lonDegrees = sequence.Next(-180, 179);
    const std::int32_t lonHundredths = sequence.Next(0, 99);
    in.Latitude = Coordinate(latDegrees, latHundredths);
    in.Longitude = Coordinate(lonDegrees, lonHundredths);

    tarvelin::ControlValues& controls = c.controls;
    controls.date = QDate(in.Year, in.Month, in.Day);
    controls.time = QTime(in.Hour, in.Minute);
    controls.latitudeDegrees = QString::number(latDegrees);
    controls.latitudeHundredths = QString::number(latHundredths);
    controls.longitudeDegrees = QString::number(lonDegrees);
    controls.longitudeHundredths = QString::number(lonHundredths);
    controls.summerTime = summerTime;
    controls.decimalSeparator = u'.';
    return c;
}

std::array<BenchCase, kCaseCount> MakeCases() {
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
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? std::string() : line.substr(colon + 2);
        }
    }
    return {};
}

#if defined(__clang__)
constexpr const char* kCompiler = "Clang " __clang_version__;
#elif defined(__GNUC__)
constexpr const char* kCompiler = "GCC " __VERSION__;
#else
constexpr const char* kCompiler = "unknown";
#endif

} // namespace

const std::array<BenchCase, kCaseCount>& BenchCases() {
    static const std::array<BenchCase, kCaseCount> cases = MakeCases();
    return cases;
}

void BM_SolarPosition(benchmark::State& state) {
    RunOverCases(
        state, [](const BenchCase& c) { return solar::SolarPosition(c.inputs); },
        "solar::SolarPosition");
}

void AddBuildContext() {
    if (const std::string cpu = CpuModelName(); !cpu.empty()) {
        benchmark::AddCustomContext("cpu_model", cpu);
    }
    benchmark::AddCustomContext("compiler", kCompiler);
    benchmark::AddCustomContext("build_type", TARVELIN_BENCH_CONFIG);
}

} // namespace bench
