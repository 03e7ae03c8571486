#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The monkey test of the window: monkey.py starts the program in a private X server, sends it
# random real X input events from a fixed seed and checks after each one that the program still
# answers and shows only what it should. A picture of the screen at the moment of a failure is
# left in the working folder as monkey-failure.png.
#
# run_monkey.sh <tarvelin executable> <expected_texts executable> <events> <seed>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if (($# != 4)); then
    echo "usage: $0 <tarvelin executable> <expected_texts executable> <events> <seed>" >&2
    exit 2
fi
for program in "$1" "$2"; do
    if [ ! -x "$program" ]; then
        echo "monkey: no executable at $program" >&2
        exit 1
    fi
done
for number in "$3" "$4"; do
    if ! [[ $number =~ ^[0-9]+$ ]]; then
        echo "monkey: events and seed are whole numbers, not $number" >&2
        exit 2
    fi
done
rm -f monkey-failure.png
exec bash "$here/private_display.sh" /usr/bin/python3 "$here/monkey.py" \
    --app "$1" --expected "$2" --events "$3" --seed "$4" --failure-picture "$PWD/monkey-failure.png"
