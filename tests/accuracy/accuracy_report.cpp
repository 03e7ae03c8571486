// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Prints, per era, how far the calculation's altitude and azimuth lie from libnova's VSOP87
// apparent place, as a Markdown table; with --data FILE also writes every difference, one
// instant a line and one block per era, for plotting.
#include "comparison.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void PrintRow(const char* years, const char* what, const accuracy::Spread& s) {
    std::printf("| %s | %s | %.4f | %.4f | %.4f |\n", years, what, s.max, s.p99, s.rms);
}

void PrintSummary(const accuracy::Era& era, std::size_t count, const accuracy::Summary& s) {
    char years[64];
    std::snprintf(years, sizeof years, "%s (%zu instants)", era.name, count);
    PrintRow(years, "altitude", s.altitude);
    PrintRow("", "azimuth", s.azimuth);
    PrintRow("", "azimuth × cos(altitude)", s.azimuthOnSky);
}

void WriteData(std::FILE* out, const accuracy::Era& era,
               const std::vector<accuracy::Difference>& differences) {
    std::fprintf(out,
                 "# %s: year, then model minus libnova in degrees: altitude, azimuth, "
                 "azimuth x cos(altitude); then latitude, longitude\n",
                 era.name);
    for (const accuracy::Difference& d : differences) {
        std::fprintf(out, "%.5f %.6f %.6f %.6f %.2f %.2f\n", d.year, d.altitude, d.azimuth,
                     d.azimuthOnSky, d.inputs.Latitude, d.inputs.Longitude);
    }
    std::fprintf(out, "\n\n"); // gnuplot's index counts blocks parted by two empty lines
}

} // namespace

int main(int argc, char** argv) {
    File data;
    if (argc == 3 && std::strcmp(argv[1], "--data") == 0) {
        data.reset(std::fopen(argv[2], "w"));
        if (!data) {
            std::perror(argv[2]);
            return 1;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--data FILE]\n", argv[0]);
        return 2;
    }
    std::printf("| years | model minus libnova, degrees | largest | 99th percentile | RMS |\n"
                "| --- | --- | --- | --- | --- |\n");
    for (const accuracy::Era& era : accuracy::Eras()) {
        const auto differences = accuracy::CompareEra(era);
        PrintSummary(era, differences.size(), accuracy::Summarise(differences));
        if (data) {
            WriteData(data.get(), era, differences);
        }
    }
    if (data && std::fclose(data.release()) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
