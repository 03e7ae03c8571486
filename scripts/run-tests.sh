#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs what is missing, builds everything and runs every test: once in an optimised build,
# once more under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; then each fuzz
# target for a bounded time in a Clang build with libFuzzer. The benchmarks are built, not run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
# The package's check in a fresh Debian system (the test package_in_fresh_root) makes that system
# as root: asked for once, here, when the command does not run as root; without it the test is
# skipped.
if [ "$(id -u)" -ne 0 ]; then
    sudo -v || echo "no root rights: the test package_in_fresh_root will be skipped" >&2
fi

jobs=$(nproc)
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELIN_SANITIZE=OFF -DTARVELIN_BUILD_TESTS=ON -DTARVELIN_BUILD_BENCH=ON
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"

"$root/scripts/build.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug \
    -DTARVELIN_SANITIZE=ON -DTARVELIN_BUILD_TESTS=ON -DTARVELIN_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$jobs"

# The calculation, the recalculation core and the fuzz targets only, with Clang and libFuzzer;
# each target runs 20 seconds (TARVELIN_FUZZ_SECONDS) from a copy of its seed corpus.
CC=clang-14 CXX=clang++-14 "$root/scripts/build.sh" "$root/build-fuzz" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_FUZZ=ON
ctest --test-dir "$root/build-fuzz" --output-on-failure --parallel "$jobs"
