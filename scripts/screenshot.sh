#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Makes the README's pictures of the program at scale 1 and at a scale factor of 2, as a Polish
# user sees them, in a private X server in the pl_PL.UTF-8 locale. Builds nothing.
#   - the window (docs/screenshot.png, docs/screenshot@2x.png): started under a window manager
#     (openbox), the documented example typed in (50.16 N, 19.01 E, 2009-11-05, 12:00), grabbed
#     with its title bar once the results read 23,67 and 188,52;
#   - with --tooltip, the results' tooltip (docs/tooltip.png, docs/tooltip@2x.png): the example's
#     day, the pointer resting on the altitude.
#
# screenshot.sh [--tooltip] [tarvelin executable]      (default: build/window/tarvelin)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
name=screenshot
driver=("$root/tests/e2e/drive_window.py")
if [ "${1:-}" = --tooltip ]; then
    shift
    name=tooltip
    driver=("$root/scripts/tooltip_screenshot.py" --pin-clock "2009-11-05 12:00:00")
fi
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
    picture=$root/docs/$name.png
    ((scale == 1)) || picture=$root/docs/$name@${scale}x.png
    bash "$root/tests/e2e/private_display.sh" env LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 \
        /usr/bin/python3 "${driver[@]}" --app "$app" --scale "$scale" --picture "$picture"
done
