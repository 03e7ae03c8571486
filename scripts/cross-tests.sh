#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The calculation and its tests on every processor Debian builds for, and on Windows:
#   cross-tests.sh [--window-tests] [build folder, default build-cross] [target...]
# builds tests/cross natively with GCC (the reference), then with Clang and with each cross
# compiler of cmake/toolchains/ (default: all of them), side by side, and runs each build's tests,
# under qemu-user or Wine where the target is foreign. The step runs CMAKE_BUILD_PARALLEL_LEVEL
# build jobs and CTEST_PARALLEL_LEVEL tests at once in all (by default one a core): as many
# targets at a time as there are build jobs, each with its part of both. The consistency check of every build
# compares its results for the same drawn inputs with the reference build's. On arm64 and i386
# the recalculation core and its suite are built and run too, against Debian's Qt for that
# processor, which cross-sysroot.sh unpacks into the build folder (fetched once, then kept);
# with --window-tests the widget tests too, on arm64. Expects the packages of
# debian-packages.txt (install-deps.sh installs them). Exits non-zero if any build or test
# fails, after printing the log of each that did. Whatever ends it, it stops what it started.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
window_tests=
if [ "${1:-}" = --window-tests ]; then
    window_tests=1
    shift
fi
out=${1:-$root/build-cross}
shift $(($# ? 1 : 0))
if (($#)); then
    targets=("$@")
else
    targets=(clang aarch64-linux-gnu arm-linux-gnueabihf i686-linux-gnu powerpc64le-linux-gnu
             s390x-linux-gnu riscv64-linux-gnu x86_64-w64-mingw32)
fi
mkdir -p "$out"
out=$(cd "$out" && pwd) # the builds and apt run in other folders

# The targets whose recalculation core is tested too, and the Debian architecture of each; the
# widget tests run on the first.
declare -A qt_arch=([aarch64-linux-gnu]=arm64 [i686-linux-gnu]=i386)
window_target=aarch64-linux-gnu
qt_sysroots=()
for target in "${targets[@]}"; do
    if [ -n "${qt_arch[$target]:-}" ]; then
        set=core
        if [ -n "$window_tests" ] && [ "$target" = "$window_target" ]; then
            set=window
        fi
        qt_sysroots+=("${qt_arch[$target]}:$set")
    fi
done

build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for jobs in "$build_jobs" "$test_jobs"; do
    [[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "$jobs is no number of jobs" >&2; exit 2; }
done
slots=$((build_jobs < ${#targets[@]} ? build_jobs : ${#targets[@]}))
target_build_jobs=$((build_jobs / slots))
target_test_jobs=$((test_jobs / slots > 0 ? test_jobs / slots : 1))

# Each child runs in a process group of its own, ended with everything in it when this script
# ends, however it ends.
# shellcheck source=scripts/process_groups.sh
source "$root/scripts/process_groups.sh"
stop_process_groups_on_exit

# configure_and_build <folder> <jobs> <target or ""> [cmake options...]
configure_and_build() {
    local dir=$1 jobs=$2 target=$3
    shift 3
    cmake -S "$root/tests/cross" -B "$dir" -G Ninja -DTARVELIN_WERROR=ON \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2 "$@" &&
        cmake --build "$dir" --parallel "$jobs" ${target:+--target "$target"}
}

seconds_since() {
    echo $(($(date +%s) - $1))
}

# One target: build, then run its tests; one line of timings, the log in <target>.log.
run_target() {
    local target=$1 dir=$out/$1 log=$out/$1.log start built tests=$target_test_jobs
    local options=(-DTARVELIN_REFERENCE_PROGRAM="$out/reference/solar_consistency")
    if [ "$target" = clang ]; then
        options+=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
    else
        options+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$target.cmake")
    fi
    if [ -n "${qt_arch[$target]:-}" ]; then
        options+=(-DTARVELIN_QT_SYSROOT="$out/sysroot/${qt_arch[$target]}")
        if [ -n "$window_tests" ] && [ "$target" = "$window_target" ]; then
            options+=(-DTARVELIN_CROSS_WINDOW_TESTS=ON)
            # Four of the widget tests are long single runs of a window suite: they run side by
            # side where the step has the slots, most of them free by then.
            tests=$((test_jobs < 4 ? test_jobs : 4))
            ((tests > target_test_jobs)) || tests=$target_test_jobs
        else
            options+=(-DTARVELIN_CROSS_WINDOW_TESTS=OFF)
        fi
    fi
    start=$(date +%s)
    if ! configure_and_build "$dir" "$target_build_jobs" "" "${options[@]}" >"$log" 2>&1; then
        echo "$target: build FAILED after $(seconds_since "$start") s"
        return 1
    fi
    built=$(date +%s)
    if ! ctest --test-dir "$dir" --output-on-failure --parallel "$tests" >>"$log" 2>&1; then
        echo "$target: tests FAILED (build $((built - start)) s, tests $(seconds_since "$built") s)"
        return 1
    fi
    echo "$target: passed (build $((built - start)) s, tests $(seconds_since "$built") s)"
}

# Debian's Qt for the targets that need it, unpacked while the reference is built; those targets
# wait for it, the others do not.
start=$(date +%s)
sysroot_pid=
if ((${#qt_sysroots[@]})); then
    start_process_group "$root/scripts/cross-sysroot.sh" "$out/sysroot" "${qt_sysroots[@]}" \
        >"$out/sysroot.log" 2>&1
    sysroot_pid=$!
fi

# The reference: the consistency program only, built natively with GCC (the main build runs the
# native tests).
if ! configure_and_build "$out/reference" "$build_jobs" solar_consistency \
    >"$out/reference.log" 2>&1; then
    cat "$out/reference.log"
    echo "x86-64 reference build FAILED"
    exit 1
fi
echo "x86-64 reference (GCC): built ($(seconds_since "$start") s)"

# The targets in the order they start, those without Qt first; a target with Qt is ready once the
# sysroot is made.
queue=()
for target in "${targets[@]}"; do
    [ -n "${qt_arch[$target]:-}" ] || queue+=("$target")
done
for target in "${targets[@]}"; do
    [ -z "${qt_arch[$target]:-}" ] || queue+=("$target")
done
sysroot_ready=
[ -n "$sysroot_pid" ] || sysroot_ready=yes
ready() {
    [ -z "${qt_arch[$1]:-}" ] || [ -n "$sysroot_ready" ]
}

# A target ended, or the sysroot: its pid in ended, its status in status.
sysroot_ended() {
    if ((status == 0)); then
        sed 's/^/Qt sysroot: /' "$out/sysroot.log"
        sysroot_ready=yes
        return
    fi
    cat "$out/sysroot.log"
    echo "Qt sysroot FAILED: no build for ${qt_sysroots[*]}"
    local waiting=()
    for target in "${queue[@]}"; do
        if [ -n "${qt_arch[$target]:-}" ]; then
            rm -f "$out/$target.log"
            failed+=("$target")
        else
            waiting+=("$target")
        fi
    done
    queue=("${waiting[@]}")
}

declare -A running=()
failed=()
while ((${#queue[@]} + ${#running[@]})); do
    while ((${#queue[@]})) && ((${#running[@]} < slots)) && ready "${queue[0]}"; do
        start_process_group run_target "${queue[0]}"
        running[$!]=${queue[0]}
        queue=("${queue[@]:1}")
    done
    status=0
    ended=
    wait -n -p ended || status=$?
    [ -n "$ended" ] || { echo "cross tests: nothing left to wait for" >&2; exit 1; }
    forget_process_group "$ended"
    if [ "$ended" = "$sysroot_pid" ]; then
        sysroot_ended
    elif [ -n "${running[$ended]:-}" ]; then
        ((status == 0)) || failed+=("${running[$ended]}")
        unset "running[$ended]"
    fi
done
for target in "${failed[@]}"; do
    if [ -f "$out/$target.log" ]; then
        echo "---- $target: $out/$target.log"
        cat "$out/$target.log"
    fi
done
echo "cross tests: ${#targets[@]} targets, ${#failed[@]} failed, $(seconds_since "$start") s"
((${#failed[@]} == 0))
