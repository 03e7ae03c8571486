#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Makes the README's pictures of the program, docs/screenshot.png at scale 1 and
# docs/screenshot@2x.png at a scale factor of 2, as a Polish user sees the window: starts it in
# a private X server under a window manager (openbox) in the pl_PL.UTF-8 locale, types the
# documented example (50.16 N, 19.01 E, 2009-11-05, 12:00), waits until the results read 23,67
# and 188,52, and grabs the window with its title bar. Builds nothing.
#
# screenshot.sh [tarvelin executable]      (default: build/window/tarvelin)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
app=${1:-$root/build/window/tarvelin}
if [ ! -x "$app" ]; then
    echo "screenshot: no executable at $app; build it first (scripts/build.sh build)" >&2
    exit 1
fi
app=$(cd "$(dirname "$app")" && pwd)/$(basename "$app")
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
    echo "screenshot: the pl_PL.UTF-8 locale is missing: run scripts/install-deps.sh" >&2
    exit 1
fi
mkdir -p "$root/docs"
for scale in 1 2; do
    picture=$root/docs/screenshot.png
    ((scale == 1)) || picture=$root/docs/screenshot@${scale}x.png
    bash "$root/tests/e2e/private_display.sh" env LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 \
        /usr/bin/python3 "$root/tests/e2e/drive_window.py" --app "$app" --scale "$scale" \
        --picture "$picture"
done
