#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs what is missing, builds the application and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_SANITIZE=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Tarvelin is built, but there is no display to open its window on (neither DISPLAY" >&2
    echo "nor WAYLAND_DISPLAY is set). Run this command from a desktop session." >&2
    exit 1
fi
exec "$root/build/window/tarvelin"
