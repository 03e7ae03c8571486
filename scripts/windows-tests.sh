#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The Windows step of the test command:
#   windows-tests.sh [build folder, default build-windows]
# builds the program for Windows and the Windows build's tests (windows-package.sh, which first
# builds the static Qt for Windows where this machine has none yet: see windows-qt.sh), then
# runs the tests under Wine; one of them makes the installer and the zip, which others install
# and unpack (tests/windows/CMakeLists.txt). Prints one line of timings; the logs are in the
# build folder. Expects the packages of debian-packages.txt (install-deps.sh installs them).
# Exits non-zero if the build or a test fails, after printing the log of what failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-windows}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# The test that builds the program again takes its jobs from here.
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
tests=${CTEST_PARALLEL_LEVEL:-$jobs}

seconds_since() {
    echo $(($(date +%s) - $1))
}

start=$(date +%s)
# The Qt build, when there is one to make, says so on standard error at once.
if ! qt=$("$root/scripts/windows-qt.sh" 2> >(tee "$out/windows-qt.log" >&2)); then
    echo "windows: the static Qt for Windows FAILED to build"
    exit 1
fi
qt_done=$(date +%s)
if ! TARVELIN_WERROR=ON "$root/scripts/windows-package.sh" --build-only "$out" \
    -DTARVELIN_BUILD_TESTS=ON >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    echo "windows: build FAILED (Qt $((qt_done - start)) s, build $(seconds_since "$qt_done") s)"
    exit 1
fi
built=$(date +%s)
# The tests start Wine programs, which mostly wait: two more of them than the step's share.
if ! ctest --test-dir "$out" --output-on-failure --parallel $((tests + 2)) >"$out/tests.log" 2>&1
then
    cat "$out/tests.log"
    echo "windows: tests FAILED (Qt $((qt_done - start)) s, build $((built - qt_done)) s," \
        "tests $(seconds_since "$built") s)"
    exit 1
fi
grep -E '^(100% tests|Total Test time)' "$out/tests.log"
echo "windows: passed (Qt $((qt_done - start)) s, build $((built - qt_done)) s," \
    "tests and packages $(seconds_since "$built") s; $qt)"
