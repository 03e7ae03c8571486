#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The long fuzzing run: every fuzz target for a given number of inputs, spread over parallel
# workers that share one corpus, started from a copy of the seed corpus. Prints, per target, the
# inputs executed, the time, the rate and the failing inputs found (left in the work folder).
#
# fuzz-long.sh [inputs per target (10000000)] [workers (the cores: nproc)]
#              [work folder (build-fuzz/long)]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
inputs=${1:-10000000}
workers=${2:-$(nproc)}
build=$root/build-fuzz
work=${3:-$build/long}
[[ $inputs =~ ^[0-9]+$ && $workers =~ ^[0-9]+$ && $workers -ge 1 ]] ||
    { echo "usage: $0 [inputs per target] [workers] [work folder]" >&2; exit 2; }

CC=clang-14 CXX=clang++-14 "$root/scripts/build.sh" "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_FUZZ=ON

found=0
printf '%-18s %12s %9s %10s %s\n' target inputs seconds inputs/s "failing inputs"
for target in whole_number_fuzz fixed_point_fuzz recalculate_fuzz; do
    dir=$work/$target
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/logs" "$dir/artifacts"
    cp -R "$root/tests/fuzz/corpus/$target/." "$dir/corpus/"
    start=$(date +%s.%N)
    # Each worker runs its share of the inputs; its log goes to logs/fuzz-<n>.log.
    (cd "$dir/logs" && "$build/tests/fuzz/$target" -jobs="$workers" -workers="$workers" \
        -runs=$(((inputs + workers - 1) / workers)) -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" >/dev/null 2>&1) ||
        true
    end=$(date +%s.%N)
    executed=$(cat "$dir"/logs/fuzz-*.log |
        awk '/^stat::number_of_executed_units:/ {sum += $2} END {print sum + 0}')
    failing=$(find "$dir/artifacts" -type f | wc -l)
    found=$((found + failing))
    awk -v t="$target" -v n="$executed" -v s="$start" -v e="$end" -v f="$failing" \
        'BEGIN {printf "%-18s %12d %9.1f %10.0f %d\n", t, n, e - s, n / (e - s), f}'
done
echo "work folder: $work"
exit $((found > 0))
