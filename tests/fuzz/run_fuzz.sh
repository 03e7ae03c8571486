#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Runs one fuzz target on a temporary copy of its seed corpus, so that the checked-in corpus is
# never written; an input that fails is saved in the artifacts folder and the run fails.
#
# run_fuzz.sh <fuzz target> <seed corpus folder> <artifacts folder> [libFuzzer options...]
set -euo pipefail
if (($# < 3)); then
    echo "usage: $0 <fuzz target> <seed corpus folder> <artifacts folder> [libFuzzer options...]" >&2
    exit 2
fi
target=$1 seeds=$2 artifacts=$3
shift 3
[ -x "$target" ] || { echo "fuzz: no executable at $target" >&2; exit 1; }
[ -d "$seeds" ] || { echo "fuzz: no seed corpus at $seeds" >&2; exit 1; }

corpus=$(mktemp -d -t tarvelin-fuzz-corpus.XXXXXX)
trap 'rm -rf "$corpus"' EXIT
cp -R "$seeds/." "$corpus/"
mkdir -p "$artifacts"
name=$(basename "$target")
# Every input must end within the timeout; 2 GB is far beyond what one conversion needs.
"$target" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name-" "$@" "$corpus"
