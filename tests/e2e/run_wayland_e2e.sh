#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The Wayland end-to-end test, wayland_window.py, in a D-Bus session and a runtime folder of its
# own: weston's sockets, the accessibility bus that D-Bus starts and the program all find each
# other there and nowhere else, so parallel runs never meet. Both go when the test ends.
#
# run_wayland_e2e.sh headless|nested <tarvelin executable> [wayland_window.py options...]
#     (--failure-picture PNG: where to save the screen if the nested part fails; --pin-clock
#     'YYYY-MM-DD HH:MM:SS': the program's clock, in Polish time; --time-limit SECONDS)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if (($# < 2)) || ! [[ $1 =~ ^(headless|nested)$ ]]; then
    echo "usage: $0 headless|nested <tarvelin executable> [wayland_window.py options...]" >&2
    exit 2
fi
command -v dbus-run-session >/dev/null ||
    { echo "wayland e2e: dbus-run-session is missing: run scripts/install-deps.sh" >&2; exit 1; }

runtime=$(mktemp -d -t tarvelin-wayland.XXXXXX)
chmod 0700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
# Not exec: the trap must still run when the test ends.
dbus-run-session -- /usr/bin/python3 "$here/wayland_window.py" --part "$1" --app "$2" "${@:3}"
