#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs what is missing of what making the package needs (app-packages.txt and
# package-packages.txt), builds the program for release and makes its Debian package,
# build-package/tarvelin_<version>_<architecture>.deb. Tests and benchmarks are not built.
#
# build-package.sh [extra cmake arguments...]   (for instance -DTARVELIN_HOME_URL=...)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh" "$root/scripts/app-packages.txt" \
    "$root/scripts/package-packages.txt"
"$root/scripts/build.sh" "$root/build-package" -DCMAKE_BUILD_TYPE=Release \
    -DTARVELIN_SANITIZE=OFF -DTARVELIN_BUILD_TESTS=OFF -DTARVELIN_BUILD_BENCH=OFF "$@"
cpack --config "$root/build-package/CPackConfig.cmake" -B "$root/build-package"
