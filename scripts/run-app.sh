#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs what building and running the program needs and is missing (app-packages.txt), builds
# the program alone in build-app/ (no tests, no benchmarks, no package checks) and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh" "$root/scripts/app-packages.txt"
"$root/scripts/build.sh" "$root/build-app" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELIN_SANITIZE=OFF -DTARVELIN_BUILD_TESTS=OFF -DTARVELIN_BUILD_BENCH=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Tarvelin is built, but there is no display to open its window on (neither DISPLAY" >&2
    echo "nor WAYLAND_DISPLAY is set). Run this command from a desktop session." >&2
    exit 1
fi
exec "$root/build-app/window/tarvelin"
