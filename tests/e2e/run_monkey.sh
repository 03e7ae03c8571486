#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The monkey test of the window: monkey.py starts the program in a private X server, sends it
# random real X input events from a fixed seed and checks after each one that the program still
# answers and shows only what it should. A picture of the screen at the moment of a failure is
# left in the working folder as monkey-failure.png. The program's clock is pinned in July, so
# that the window starts on a row of the table of expected results.
#
# run_monkey.sh <tarvelin executable> <events> <seed>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if (($# != 3)); then
    echo "usage: $0 <tarvelin executable> <events> <seed>" >&2
    exit 2
fi
if [ ! -x "$1" ]; then
    echo "monkey: no executable at $1" >&2
    exit 1
fi
for number in "$2" "$3"; do
    if ! [[ $number =~ ^[0-9]+$ ]]; then
        echo "monkey: events and seed are whole numbers, not $number" >&2
        exit 2
    fi
done
rm -f monkey-failure.png
exec bash "$here/private_display.sh" /usr/bin/python3 "$here/monkey.py" \
    --app "$1" --events "$2" --seed "$3" --pin-clock "2024-07-15 09:30:00" \
    --failure-picture "$PWD/monkey-failure.png"
