// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// Prints the calculation's two results, as the result fields show them, for inputs drawn by a
// fixed-seed generator: one line per input. The draws use integer arithmetic only and the texts
// come from std::to_chars, whose output is exact and the same for every target, so the lines of
// any two builds are equal exactly when their calculations agree to the shown two decimals.
//
// Every eighth line also gives the day at that date and place as its tooltip shows it: each rise
// and set and the culmination to the minute, rounded, the culmination's altitude to two decimals
// and the minutes the Sun is up.
//
// Usage: solar_consistency [count]   (default 4000)
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <solar/solar_day.h>
#include <solar/solar_position.h>
#include <string>
#include <system_error>

namespace {

// SplitMix64: the same sequence of 64-bit words for a seed on every machine.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}

    // A whole number in [low, high].
    std::int32_t Between(std::int32_t low, std::int32_t high) {
        const auto span = static_cast<std::uint64_t>(std::int64_t{high} - low + 1);
        return static_cast<std::int32_t>(low + static_cast<std::int64_t>(Next() % span));
    }

private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

bool IsLeap(std::int32_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::int32_t DaysInMonth(std::int32_t y, std::int32_t m) {
    static constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

struct Place {
    std::int32_t latitude;  // hundredths of a degree
    std::int32_t longitude; // hundredths of a degree
};

// Mostly the two centuries around now, a quarter anywhere in years 1 to 9999; any place, the
// poles and the date lines included; whole minutes on a clock 1 or 2 hours ahead of UT.
solar::SolarInputs Draw(Draws& draws, Place& place) {
    solar::SolarInputs in;
    in.Year = draws.Between(0, 3) == 0 ? draws.Between(1, 9999) : draws.Between(1900, 2100);
    in.Month = draws.Between(1, 12);
    in.Day = draws.Between(1, DaysInMonth(in.Year, in.Month));
    in.Hour = draws.Between(0, 23);
    in.Minute = draws.Between(0, 59);
    in.Second = 0;
    in.ZoneHours = draws.Between(1, 2);
    place = Place{draws.Between(-9000, 9000), draws.Between(-18000, 18000)};
    // The quotient of two doubles holding whole numbers is rounded once, the same everywhere
    // (the bits are printed too, so a target that rounded differently would show).
    in.Latitude = place.latitude / 100.0;
    in.Longitude = place.longitude / 100.0;
    return in;
}

class Line {
public:
    Line& Int(std::int64_t value, int width = 0) {
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        for (auto n = end - digits; n < width; ++n) {
            text_ += '0';
        }
        text_.append(digits, end);
        return *this;
    }
    Line& Hex(std::uint64_t value) {
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, 16);
        text_.append(digits, end);
        return *this;
    }
    // Two decimals, rounded from the double's exact value.
    Line& Fixed2(double value) {
        char digits[400];
        const auto [end, ec] =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
        text_.append(digits, ec == std::errc{} ? end : digits);
        return *this;
    }
    Line& Text(const char* text) {
        text_ += text;
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

std::string Describe(const solar::SolarInputs& in, const Place& place) {
    Line line;
    line.Int(in.Year, 4).Text("-").Int(in.Month, 2).Text("-").Int(in.Day, 2).Text(" ");
    line.Int(in.Hour, 2).Text(":").Int(in.Minute, 2).Text(" +").Int(in.ZoneHours).Text(" ");
    line.Int(place.latitude).Text("/100=").Hex(std::bit_cast<std::uint64_t>(in.Latitude));
    line.Text(" ").Int(place.longitude).Text("/100=");
    line.Hex(std::bit_cast<std::uint64_t>(in.Longitude)).Text(" -> ");
    return line.str();
}

std::string Results(const solar::SolarInputs& in) {
    try {
        const solar::SolarResult r = solar::SolarPosition(in);
        return Line().Fixed2(r.Altitude).Text(" ").Fixed2(r.Azimuth).str();
    } catch (const solar::FloatingPointError& e) {
        return std::string("fault: ") + e.what();
    }
}

// A moment of the clock day in whole minutes, rounded as the tooltip rounds it.
std::int64_t Minutes(std::int32_t second) {
    return (second + 30) / 60;
}

std::string Day(const solar::SolarInputs& in) {
    const solar::DayPlace place{in.Year, in.Month, in.Day, in.ZoneHours, in.Latitude,
                                in.Longitude};
    try {
        const solar::SolarDay day = solar::ComputeSolarDay(place);
        Line line;
        line.Text(" day");
        for (const solar::DayEvent& event : day.Events)
            line.Text(event.Kind == solar::DayEventKind::Rise ? " rise " : " set ")
                .Int(Minutes(event.Second));
        line.Text(" top ").Int(Minutes(day.CulminationSecond)).Text(" ");
        line.Fixed2(day.CulminationAltitude).Text(" up ").Int(Minutes(day.SecondsAbove));
        return line.str();
    } catch (const solar::FloatingPointError& e) {
        return std::string(" day fault: ") + e.what();
    }
}

} // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 4000;
    Draws draws(20091105);
    for (long i = 0; i < count; ++i) {
        Place place{};
        const solar::SolarInputs in = Draw(draws, place);
        const std::string line =
            Describe(in, place) + Results(in) + (i % 8 == 0 ? Day(in) : std::string()) + '\n';
        std::fputs(line.c_str(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
