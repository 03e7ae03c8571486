#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# One build of the test command and its tests, a step of its own:
#   build-and-test.sh <build folder> [cmake option...]
# configures and builds the folder with build.sh (CMAKE_BUILD_PARALLEL_LEVEL jobs), then runs
# its tests, CTEST_PARALLEL_LEVEL at a time (by default one a core each), in the caller's
# environment.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$1
started=$SECONDS
"$here/build.sh" "$@"
echo "---- built in $((SECONDS - started)) s"
tested=$SECONDS
ctest --test-dir "$dir" --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
echo "---- tested in $((SECONDS - tested)) s"
