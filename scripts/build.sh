#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Configures and builds one build tree: build.sh <build-dir> [extra cmake arguments...]
# Warnings are errors where TARVELIN_WERROR=ON is in the environment, as the test command and CI
# set it; a user's build, with another compiler perhaps, is not stopped by a new warning. The
# build runs CMAKE_BUILD_PARALLEL_LEVEL jobs at once, by default one a core there is to use.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$1
shift
werror=()
[ -z "${TARVELIN_WERROR:-}" ] || werror=("-DTARVELIN_WERROR=$TARVELIN_WERROR")
cmake -S "$root" -B "$dir" -G Ninja "${werror[@]}" "$@"
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
