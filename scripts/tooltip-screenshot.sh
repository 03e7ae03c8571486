#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Makes the pictures of the results' tooltip, docs/tooltip.png at scale 1 and docs/tooltip@2x.png
# at a scale factor of 2, as a Polish user sees it: the documented example's day, the pointer
# resting on the altitude, in a private X server in the pl_PL.UTF-8 locale. Builds nothing.
#
# tooltip-screenshot.sh [tarvelin executable]      (default: build/window/tarvelin)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
app=${1:-$root/build/window/tarvelin}
if [ ! -x "$app" ]; then
    echo "tooltip-screenshot: no executable at $app; build it first (scripts/build.sh build)" >&2
    exit 1
fi
app=$(cd "$(dirname "$app")" && pwd)/$(basename "$app")
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
    echo "tooltip-screenshot: the pl_PL.UTF-8 locale is missing: run scripts/install-deps.sh" >&2
    exit 1
fi
mkdir -p "$root/docs"
for scale in 1 2; do
    picture=$root/docs/tooltip.png
    ((scale == 1)) || picture=$root/docs/tooltip@${scale}x.png
    bash "$root/tests/e2e/private_display.sh" env LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 \
        /usr/bin/python3 "$root/scripts/tooltip_screenshot.py" --app "$app" --scale "$scale" \
        --pin-clock "2009-11-05 12:00:00" --picture "$picture"
done
