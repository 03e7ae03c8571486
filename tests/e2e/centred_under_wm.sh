#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The window opens centred on the desktop with its outer size counted: under a real window
# manager, which adds a frame only once the window is mapped, the whole framed window must be
# centred, not just its client area.
#
# centred_under_wm.sh <tarvelin executable>   (run inside private_display.sh)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
app=$1
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "centring: $*" >&2
    exit 1
}

# Polls a command until it succeeds, or fails once the test's time limit (ctest's TIMEOUT, which
# CMake passes on in TARVELIN_E2E_SECONDS) is all but spent: no guess at the machine's speed.
limit=${TARVELIN_E2E_SECONDS:-120}
deadline=$((SECONDS + limit - limit / 8))
wait_for() {
    while ((SECONDS < deadline)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    "$@" >/dev/null 2>&1
}

openbox --sm-disable >"$XDG_RUNTIME_DIR/openbox.log" 2>&1 &
pids+=($!)
# Not merely announced: a window mapped before the manager handles requests is never framed.
/usr/bin/python3 "$here/window_manager_ready.py" --pid "${pids[0]}" \
    --time-limit $((deadline - SECONDS)) ||
    fail "the window manager did not start: $(cat "$XDG_RUNTIME_DIR/openbox.log")"

"$app" >"$XDG_RUNTIME_DIR/app.log" 2>&1 &
pids+=($!)

framed_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Tarvelin$' 2>/dev/null); do
        if xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '='; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
# What a failure to frame the window shows: the windows of that name, their frames, the window
# manager's state and both logs.
unframed() {
    local id
    for id in $(xdotool search --name '^Tarvelin$' 2>/dev/null); do
        echo "window $id: $(xprop -id "$id" _NET_FRAME_EXTENTS WM_STATE 2>&1 | tr '\n' ' ')" \
            "$(xwininfo -id "$id" 2>&1 | grep -E 'Map State|Override' | tr -s ' \n' ' ')"
    done
    echo "the window manager's clients: $(xprop -root _NET_CLIENT_LIST 2>&1)"
    kill -0 "${pids[0]}" 2>/dev/null && echo "openbox runs" || echo "openbox has ended"
    echo "openbox wrote: $(cat "$XDG_RUNTIME_DIR/openbox.log")"
    echo "the program wrote: $(cat "$XDG_RUNTIME_DIR/app.log")"
    # Where the program is, should it be waiting for something.
    if kill -0 "${pids[1]}" 2>/dev/null; then
        echo "the program runs; its threads:"
        timeout 30 gdb -p "${pids[1]}" -batch -ex 'thread apply all bt 12' 2>&1 |
            grep -E '^(Thread|#)' | head -n 80
    else
        echo "the program has ended"
    fi
}
wait_for framed_window || fail "no framed Tarvelin window; $(unframed)"
id=$(framed_window)

# Let the program react to its frame, then read where the window settled.
desktop=$(xdotool getdisplaygeometry)
read -r screen_w screen_h <<<"$desktop"
geometry() {
    local x y w h left right top bottom
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
centred() {
    local fx fy fw fh
    read -r fx fy fw fh < <(geometry)
    local dx=$((2 * fx + fw - screen_w)) dy=$((2 * fy + fh - screen_h))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2 && fx >= 0 && fy >= 0))
}
if ! wait_for centred; then
    fail "framed window at $(geometry) (x y width height) is not centred on ${screen_w}x${screen_h}"
fi
echo "framed window at $(geometry) on ${screen_w}x${screen_h}: centred"
