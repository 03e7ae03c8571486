#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The end-to-end test of the window: drive_window.py starts the program in a private X server,
# drives it with real X input events and reads its results back through AT-SPI. A picture of
# the screen at the moment of a failure is left in the working folder as e2e-failure.png (or
# e2e-failure-at-scale-N.png).
#
# run_e2e.sh <tarvelin executable> [scale factor, default 1 [clock [arguments for the program...]]]
#   clock: "now" (the default) for the real clock, or "YYYY-MM-DD HH:MM:SS" in Polish time, at
#   which the program's clock is pinned.
# TARVELIN_E2E_LOCALE names the locale the program and the driver run in (default C.UTF-8).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if (($# < 1)); then
    echo "usage: $0 <tarvelin executable> [scale factor [now|'YYYY-MM-DD HH:MM:SS'" \
        "[arguments for the program...]]]" >&2
    exit 2
fi
if [ ! -x "$1" ]; then
    echo "e2e: no executable at $1" >&2
    exit 1
fi
scale=${2:-1}
if ! [[ $scale =~ ^[1-9][0-9]*$ ]]; then
    echo "e2e: the scale factor must be a whole number, not $scale" >&2
    exit 2
fi
clock=()
if [ "${3:-now}" != now ]; then
    clock=(--pin-clock "$3")
fi
picture=e2e-failure.png
((scale == 1)) || picture=e2e-failure-at-scale-$scale.png
rm -f "$picture"
app_arguments=()
for argument in "${@:4}"; do
    app_arguments+=("--app-argument=$argument")
done
locale=${TARVELIN_E2E_LOCALE:-C.UTF-8}
exec bash "$here/private_display.sh" env LANG="$locale" LC_ALL="$locale" \
    /usr/bin/python3 "$here/drive_window.py" \
    --app "$1" --scale "$scale" "${clock[@]}" --failure-picture "$PWD/$picture" \
    "${app_arguments[@]}"
