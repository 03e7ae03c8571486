#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs what is missing, builds everything and runs every test: once in an optimised build,
# once more under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; then each fuzz
# target for a bounded time in a Clang build with libFuzzer; then the calculation's tests with
# Clang, on the other processors Debian builds for and on Windows, and the core's on arm64 and
# i386; then the program built for Windows, its installer and its tests under Wine. The
# benchmarks are built, not run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
# Every build of the test command treats a warning as an error (scripts/build.sh).
export TARVELIN_WERROR=ON
# The package's check in a fresh Debian system (the test package_in_fresh_root) makes that system
# as root: asked for once, here, when the command does not run as root; without it the test is
# skipped.
if [ "$(id -u)" -ne 0 ]; then
    sudo -v || echo "no root rights: the test package_in_fresh_root will be skipped" >&2
fi

jobs=$(nproc)
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELIN_SANITIZE=OFF -DTARVELIN_BUILD_TESTS=ON -DTARVELIN_BUILD_BENCH=ON

# The calculation and its tests built with Clang and with each cross compiler, run under qemu-user
# and Wine, and their results for drawn inputs compared with the native build's; the core's
# suite on arm64 and i386. With cores to spare it runs beside the steps below, at a lower
# priority, in a process group of its own that is stopped if this script stops early, and runs
# the widget tests on arm64 too.
cross=("$root/scripts/cross-tests.sh" "$root/build-cross")
cross_log=$root/build-cross/cross-tests.log
cross_pid=
if ((jobs >= 8)); then
    cross=("$root/scripts/cross-tests.sh" --window-tests "$root/build-cross")
    mkdir -p "$root/build-cross"
    setsid nice -n 10 "${cross[@]}" >"$cross_log" 2>&1 &
    cross_pid=$!
    trap 'kill -- -"$cross_pid" 2>/dev/null || true' EXIT
fi
# The program for Windows, its installer and their tests under Wine, the same way.
windows=("$root/scripts/windows-tests.sh" "$root/build-windows")
windows_pid=
if ((jobs >= 8)); then
    mkdir -p "$root/build-windows"
    setsid nice -n 10 "${windows[@]}" >"$root/build-windows/windows-tests.log" 2>&1 &
    windows_pid=$!
    trap 'kill -- -"$cross_pid" -"$windows_pid" 2>/dev/null || true' EXIT
fi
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

if [ -n "$cross_pid" ]; then
    status=0
    wait "$cross_pid" || status=$?
    wait "$windows_pid" || status=$?
    trap - EXIT
    cat "$cross_log" "$root/build-windows/windows-tests.log"
    exit "$status"
fi
"${cross[@]}"
"${windows[@]}"
