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
# Every step runs to its end whatever another does: the command shows each step's output and
# status, then exits with the combined result (non-zero if any step failed). It also fails when a
# file under /etc changed while it ran: the tests leave the machine's configuration alone (only
# install-deps.sh, before the steps, changes it, through apt).
#
# The command runs CMAKE_BUILD_PARALLEL_LEVEL build jobs at once (by default one a core: nproc,
# which honours taskset), and so does each side step, at a lower priority (nice 10): the kernel
# gives the main step the cores it can use and the side steps the rest, and a side step that runs
# alone at the end (the Windows Qt build of a first run) takes every core. Tests mostly wait (for
# an X server, a window, a compositor): each side step runs an equal part of CTEST_PARALLEL_LEVEL
# tests at once (by default one a core), at least two where it allows, the main step the whole
# of it. Whatever ends the command, every step it started is stopped with it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/process_groups.sh
source "$root/scripts/process_groups.sh"
stop_process_groups_on_exit
"$root/scripts/install-deps.sh"
# Every build of the test command treats a warning as an error (scripts/build.sh).
export TARVELIN_WERROR=ON
# The package's check in a fresh Debian system (the tests package_in_fresh_root and
# fresh_root_check_killed) makes that system as root: asked for once, here, when the command does
# not run as root and sudo is installed, and kept fresh while the command runs (sudo forgets it
# after some minutes). Where sudo is installed but gives no rights those tests fail; where it is
# not, they are skipped.
sudo_keeper=
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then
    if sudo -v; then
        start_process_group bash -c 'while sudo -n -v 2>/dev/null; do sleep 60; done'
        sudo_keeper=$!
    else
        echo "no root rights through sudo: the fresh-system tests will fail" >&2
    fi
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

# ---- What the machine's configuration is, to find what the run changed ----

# Each file, link and folder under /etc with its type, mode, size and time of change; what cannot
# be read is left out, the same before and after.
etc_listing() {
    find /etc -xdev -printf '%y %m %s %T@ %p\n' 2>/dev/null | LC_ALL=C sort -k5 || true
}
dpkg_log=/var/log/dpkg.log
dpkg_log_state() {
    stat -c '%s %Y' "$dpkg_log" 2>/dev/null || true
}
etc_listing >"$logs/etc-before.txt"
dpkg_before=$(dpkg_log_state)

# Fails, naming them, when files under /etc changed since the start of the steps. Where apt or
# dpkg ran meanwhile (another program's apt-get, on this machine), the files of packages are its
# own and pass.
etc_unchanged() {
    etc_listing >"$logs/etc-after.txt"
    local changed
    changed=$(diff "$logs/etc-before.txt" "$logs/etc-after.txt" |
        sed -n 's/^[<>] [^ ]* [^ ]* [^ ]* [^ ]* //p' | LC_ALL=C sort -u)
    if [ -n "$changed" ] && [ "$(dpkg_log_state)" != "$dpkg_before" ]; then
        changed=$(while read -r path; do
            dpkg-query -S "$path" >/dev/null 2>&1 || [ "$path" = /etc/ld.so.cache ] || echo "$path"
        done <<<"$changed")
    fi
    if [ -n "$changed" ]; then
        echo "files under /etc changed while the steps ran (the listings: build-logs/etc-*.txt):"
        sed 's/^/    /' <<<"$changed"
        return 1
    fi
    echo "nothing under /etc changed"
}

# ---- Running steps: each in a process group of its own, stopped with the command ----

declare -A side_pid=() step_status=()
steps=(main "${side_names[@]}")
# A side step's tests: an equal part of CTEST_PARALLEL_LEVEL, and at least two where it allows,
# since they mostly wait, or on two cores the sanitizer build's tests, one after the other, end
# the whole command last.
side_test_jobs=$((test_jobs / (${#side_names[@]} + 1)))
((side_test_jobs >= 2)) || side_test_jobs=$((test_jobs < 2 ? test_jobs : 2))

# Build jobs: every step gets the whole of CMAKE_BUILD_PARALLEL_LEVEL, the side steps at nice 10.
# The kernel then shares the cores by priority: the main step takes what it can use (its build is
# short and its tests mostly wait), the side steps share the rest among themselves, and whatever
# runs last has every core; a fixed part for each step left the Windows Qt build of a first run
# on its part alone for minutes after every other step had ended. (Ninja takes no jobserver, so
# the steps cannot hand jobs to one another; more compilers than cores at once cost memory rather
# than time.) On 4 cores the main build and
# the sanitizer build side by side ended after 82 s and 74 s with one job each, as the fixed parts
# gave there, and after 27 s and 42 s with four each, the sanitizer's at nice 10 (alone they take
# 21 s and 20 s).
start_side_steps() {
    local i name
    for i in "${!side_names[@]}"; do
        name=${side_names[i]}
        start_process_group env CMAKE_BUILD_PARALLEL_LEVEL="$build_jobs" \
            CTEST_PARALLEL_LEVEL="$side_test_jobs" nice -n 10 bash -c \
            "${side_commands[i]}"'; status=$?; echo "(the step took $SECONDS s)"; exit $status' \
            >"$logs/$name.log" 2>&1
        side_pid[$name]=$!
    done
    echo "side steps: ${side_names[*]}, $build_jobs build jobs at nice 10 and $side_test_jobs" \
        "tests each (build-logs/)"
}

# A main step, waited for in the background so that a signal stops it at once.
main_step() {
    start_process_group "$@"
    local pid=$! status=0
    wait "$pid" || status=$?
    forget_process_group "$pid"
    return "$status"
}

# main_build <build folder> [cmake option...]
main_build() {
    local started=$SECONDS status=0
    main_step env CMAKE_BUILD_PARALLEL_LEVEL="$build_jobs" "$root/scripts/build.sh" "$@" ||
        status=$?
    echo "---- built ${1#"$root/"} with $build_jobs jobs in $((SECONDS - started)) s" \
        "(exit status $status)"
    return "$status"
}

# main_ctest <build folder> [variable=value...]: the whole of CTEST_PARALLEL_LEVEL, beside the
# side steps' parts, since tests mostly wait.
main_ctest() {
    local dir=$1 started=$SECONDS status=0
    shift
    main_step env "$@" ctest --test-dir "$dir" --output-on-failure --parallel "$test_jobs" ||
        status=$?
    echo "---- tested ${dir#"$root/"}, $test_jobs at a time, in $((SECONDS - started)) s" \
        "(exit status $status)"
    return "$status"
}

# Waits for each side step and shows its output and status, whatever the others did.
finish_side_steps() {
    local name status
    for name in "${side_names[@]}"; do
        status=0
        wait "${side_pid[$name]}" || status=$?
        forget_process_group "${side_pid[$name]}"
        step_status[$name]=$status
        echo "---- side step $name (exit status $status):"
        cat "$logs/$name.log"
    done
}

# One line a step, and the combined result.
report() {
    local name failed=()
    echo "---- steps:"
    for name in "${steps[@]}" etc; do
        if [ "${step_status[$name]}" = 0 ]; then
            echo "    $name: passed"
        else
            echo "    $name: FAILED (${step_status[$name]})"
            failed+=("$name")
        fi
    done
    if ((${#failed[@]})); then
        echo "FAILED: ${failed[*]}; $SECONDS s in all" >&2
        return 1
    fi
    echo "all steps passed in $SECONDS s"
}

start_side_steps

status=0
main_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${unity[@]}" \
    -DTARVELIN_SANITIZE=OFF -DTARVELIN_BUILD_TESTS=ON -DTARVELIN_BUILD_BENCH=ON || status=$?
if ((status == 0)); then
    main_ctest "$root/build" || status=$?
else
    echo "---- the main build failed: its tests are not run"
fi
step_status[main]=$status

finish_side_steps
status=0
etc_unchanged || status=$?
step_status[etc]=$status
[ -z "$sudo_keeper" ] || stop_process_group "$sudo_keeper"
report
