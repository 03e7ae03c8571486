#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# A long monkey test of the window: installs what is missing, builds, then sends the program
# EVENTS random real input events from SEED in a private X server, checking after each one.
#
# monkey-long.sh [EVENTS [SEED]]      (default: 20000 events, seed 1)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
events=${1:-20000}
seed=${2:-1}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELIN_SANITIZE=OFF -DTARVELIN_BUILD_TESTS=ON
exec bash "$root/tests/e2e/run_monkey.sh" "$root/build/window/tarvelin" "$events" "$seed"
