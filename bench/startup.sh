#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Start-up time (spawn to the window's map) and peak memory of the program beside an empty Qt
# Widgets window built with it, alternated over many runs in a private X server. A benchmark:
# not part of the tests. Builds nothing.
#
# startup.sh [build directory] [runs of each]      (default: build, 30)
#
# Both programs get the same environment: Xvfb at 96 dpi without a window manager, Qt's xcb
# platform, the C.UTF-8 locale, the system's fonts, a private D-Bus session in which the
# accessibility bus is not running, so Qt's AT-SPI bridge stays idle in both.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-30}
app=$build/window/tarvelin
empty=$build/bench/minimal_window
for program in "$app" "$empty"; do
    if [ ! -x "$program" ]; then
        echo "startup: no executable at $program; build the project first (scripts/build.sh)" >&2
        exit 1
    fi
done
if ! /usr/bin/python3 -c 'import Xlib' 2>/dev/null; then
    echo "startup: python3-xlib is missing: run scripts/install-deps.sh" >&2
    exit 1
fi
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }

bash "$root/tests/e2e/private_display.sh" env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
    /usr/bin/python3 "$root/bench/startup.py" --runs "$runs" \
    --program "tarvelin=$(absolute "$app")" --program "empty_window=$(absolute "$empty")"
