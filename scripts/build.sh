#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Configures and builds one build tree: build.sh <build-dir> [extra cmake arguments...]
# Warnings are errors where TARVELIN_WERROR=ON is in the environment, as the test command and CI
# set it; a user's build, with another compiler perhaps, is not stopped by a new warning.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$1
shift
werror=()
[ -z "${TARVELIN_WERROR:-}" ] || werror=("-DTARVELIN_WERROR=$TARVELIN_WERROR")
cmake -S "$root" -B "$dir" -G Ninja "${werror[@]}" "$@"
cmake --build "$dir" --parallel "$(nproc)"
