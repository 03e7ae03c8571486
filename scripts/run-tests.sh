#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs what is missing, builds everything and runs every test, in steps that run side by side:
# the main step, an optimised build and its tests; and the side steps, each a script of its own:
# the same once more under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# (sanitize); each fuzz target for a bounded time in a Clang build with libFuzzer (fuzz); the
# calculation's tests with Clang, on the other processors Debian builds for and on Windows, and
# the core's on arm64 and i386 (cross); the program built for Windows against a static Qt from
# Debian's source (built once per machine into a cache), its installer and its tests under Wine
# (windows). The benchmarks are built, not run.
#
# The command runs CMAKE_BUILD_PARALLEL_LEVEL build jobs at once (by default one a core: nproc,
# which honours taskset): each side step gets an equal part of them, the main step the rest, and
# a main build that starts once side steps have ended takes their part too. Tests mostly wait (for
# an X server, a window, a compositor): each side step runs an equal part of CTEST_PARALLEL_LEVEL
# tests at once (by default one a core), at least two where it allows, the main step the whole
# of it. Whatever ends the command,
# every step it started is stopped with it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
# Every build of the test command treats a warning as an error (scripts/build.sh).
export TARVELIN_WERROR=ON
# The package's check in a fresh Debian system (the tests package_in_fresh_root and
# fresh_root_check_killed) makes that system as root: asked for once, here, when the command does
# not run as root; without it those tests are skipped.
if [ "$(id -u)" -ne 0 ]; then
    sudo -v || echo "no root rights: the fresh-system tests will be skipped" >&2
fi

cores=$(nproc)
build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$cores}
test_jobs=${CTEST_PARALLEL_LEVEL:-$cores}
for jobs in "$build_jobs" "$test_jobs"; do
    [[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "run-tests.sh: $jobs is no number of jobs" >&2; exit 2; }
done
logs=$root/build-logs
mkdir -p "$logs"

# The plain and the sanitizer build compile each target as one source file, so that the headers
# of Qt and GoogleTest, most of the work, are read once for it: well under half the time. The
# shared-library build test (shared_build_installs) compiles the program's sources one by one, as
# a user's build does.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0)

# ---- The side steps: a name and a command each ----
side_names=()
side_commands=()
side_step() {
    side_names+=("$1")
    shift
    side_commands+=("$(printf '%q ' "$@")")
}
# With 8 cores or more the cross step runs the widget tests on arm64 too.
cross_options=()
((cores < 8)) || cross_options=(--window-tests)
side_step cross "$root/scripts/cross-tests.sh" "${cross_options[@]}" "$root/build-cross"
side_step windows "$root/scripts/windows-tests.sh" "$root/build-windows"
side_step sanitize env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$root/scripts/build-and-test.sh" \
    "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTARVELIN_SANITIZE=ON "${unity[@]}" \
    -DTARVELIN_BUILD_TESTS=ON -DTARVELIN_BUILD_BENCH=OFF
# The calculation, the recalculation core and the fuzz targets only, with Clang and libFuzzer;
# each target runs 20 seconds (TARVELIN_FUZZ_SECONDS) from a copy of its seed corpus.
side_step fuzz env CC=clang-14 CXX=clang++-14 "$root/scripts/build-and-test.sh" \
    "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_FUZZ=ON

# ---- Running steps: each in a process group of its own, stopped with the command ----
declare -A side_pid=()
main_pid=
# The side steps' part: an equal part for each, and for the main step.
side_build_jobs=$((build_jobs / (${#side_names[@]} + 1)))
side_test_jobs=$((test_jobs / (${#side_names[@]} + 1)))
((side_build_jobs > 0)) || side_build_jobs=1
# A side step's tests mostly wait too: two at once where CTEST_PARALLEL_LEVEL allows, or on two
# cores the sanitizer build's tests, one after the other, end the whole command last.
((side_test_jobs >= 2)) || side_test_jobs=$((test_jobs < 2 ? test_jobs : 2))

in_own_group() {
    set -m
    "$@" &
    set +m
}

stop_all() {
    local pid
    for pid in $main_pid "${side_pid[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The side steps run at a lower priority than the main step, their output in build-logs/.
start_side_steps() {
    local i name
    for i in "${!side_names[@]}"; do
        name=${side_names[i]}
        in_own_group env CMAKE_BUILD_PARALLEL_LEVEL="$side_build_jobs" \
            CTEST_PARALLEL_LEVEL="$side_test_jobs" nice -n 10 bash -c \
            "${side_commands[i]}"'; status=$?; echo "(the step took $SECONDS s)"; exit $status' \
            >"$logs/$name.log" 2>&1
        side_pid[$name]=$!
    done
    echo "side steps: ${side_names[*]}, $side_build_jobs build jobs and $side_test_jobs tests" \
        "each (build-logs/)"
}

# The build jobs left to the main step: all but the part of each side step still running.
main_share() {
    local running=0 name
    for name in "${!side_pid[@]}"; do
        ! kill -0 "${side_pid[$name]}" 2>/dev/null || running=$((running + 1))
    done
    main_build_jobs=$((build_jobs - running * side_build_jobs))
    ((main_build_jobs > 0)) || main_build_jobs=1
}

# A main step, waited for in the background so that a signal stops it at once.
main_step() {
    in_own_group "$@"
    main_pid=$!
    local status=0
    wait "$main_pid" || status=$?
    main_pid=
    return "$status"
}

# main_build <build folder> [cmake option...]
main_build() {
    main_share
    local started=$SECONDS
    main_step env CMAKE_BUILD_PARALLEL_LEVEL="$main_build_jobs" "$root/scripts/build.sh" "$@"
    echo "---- built ${1#"$root/"} with $main_build_jobs jobs in $((SECONDS - started)) s"
}

# main_ctest <build folder> [variable=value...]: the whole of CTEST_PARALLEL_LEVEL, beside the
# side steps' parts, since tests mostly wait.
main_ctest() {
    local dir=$1 started=$SECONDS
    shift
    main_step env "$@" ctest --test-dir "$dir" --output-on-failure --parallel "$test_jobs"
    echo "---- tested ${dir#"$root/"}, $test_jobs at a time, in $((SECONDS - started)) s"
}

# Waits for the side steps and shows their output; fails when any failed.
finish_side_steps() {
    local name status failed=()
    for name in "${side_names[@]}"; do
        status=0
        wait "${side_pid[$name]}" || status=$?
        echo "---- side step $name (exit status $status):"
        cat "$logs/$name.log"
        ((status == 0)) || failed+=("$name")
    done
    side_pid=()
    if ((${#failed[@]})); then
        echo "side steps FAILED: ${failed[*]}" >&2
        return 1
    fi
}

start_side_steps

main_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${unity[@]}" \
    -DTARVELIN_SANITIZE=OFF -DTARVELIN_BUILD_TESTS=ON -DTARVELIN_BUILD_BENCH=ON
main_ctest "$root/build"

finish_side_steps
echo "all steps passed in $SECONDS s"
