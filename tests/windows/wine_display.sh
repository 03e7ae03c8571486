#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# Runs a command with an X server of its own for Wine's windows: an Xvfb with openbox, which
# frames the windows as a desktop does; both end with the command.
#   wine_display.sh <command> [arguments...]
# The display is in DISPLAY and TARVELIN_WINE_DISPLAY (which wine_run.sh hands on to Wine).
# The windows platform is Qt's default on Windows: no QT_QPA_PLATFORM is handed on.
set -euo pipefail
if (($# == 0)); then
    echo "usage: $0 <command> [arguments...]" >&2
    exit 2
fi
fail() {
    echo "wine display: $*" >&2
    exit 1
}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in Xvfb openbox /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

work=$(mktemp -d -t tarvelin-wine-display.XXXXXX)
pids=()
cleanup() {
    local status=$?
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Every wait is for an event, bounded by the test's own time limit (ctest's TIMEOUT, passed on in
# TARVELIN_E2E_SECONDS).
limit=${TARVELIN_E2E_SECONDS:-300}
deadline=$((SECONDS + limit - limit / 8))

# Xvfb writes its display number to the descriptor once it takes connections; it never resets.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
while ! grep -q '^[0-9]' "$work/display" 2>/dev/null; do
    kill -0 "${pids[0]}" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    ((SECONDS < deadline)) || fail "Xvfb gave no display number before the test's time ran out"
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY TARVELIN_WINE_DISPLAY=$DISPLAY

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# Not merely announced: a window mapped before the manager handles requests is never framed.
/usr/bin/python3 "$here/../e2e/window_manager_ready.py" --pid "${pids[1]}" \
    --time-limit $((deadline - SECONDS)) ||
    fail "openbox did not start: $(cat "$work/openbox.log")"

unset QT_QPA_PLATFORM
"$@"
