#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs what is missing, builds, compares the calculation with libnova's VSOP87 apparent place
# of the Sun (tests/accuracy/accuracy_report), prints the README's accuracy table and draws the
# differences over the years with gnuplot.
#
# plot-accuracy.sh [picture]      (default: docs/accuracy.png; the differences, one instant a
#                                  line, go to build/accuracy-differences.txt)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
picture=${1:-$root/docs/accuracy.png}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELIN_SANITIZE=OFF -DTARVELIN_BUILD_TESTS=ON >/dev/null

data=$root/build/accuracy-differences.txt
"$root/build/tests/accuracy/accuracy_report" --data "$data"

mkdir -p "$(dirname "$picture")"
gnuplot -e "data='$data'; picture='$picture'" "$root/scripts/accuracy.gnuplot"
echo "accuracy: wrote $picture" >&2
