#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Runs a command in a private X server and a private D-Bus session, in a known, clean
# environment: the C locale (decimal point "."), Qt's X platform plugin with its accessibility
# bridge on. Both are torn down when the command ends, however it ends. Used by the end-to-end
# test and by the screenshot script.
#
# private_display.sh COMMAND [ARGUMENTS...]
set -euo pipefail

if (($# == 0)); then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

fail() {
    echo "private display: $*" >&2
    exit 1
}

# The accessibility bindings belong to the system's interpreter, not to any other python3.
for tool in Xvfb xdotool import dbus-run-session /usr/bin/python3 /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing: run scripts/install-deps.sh (xvfb, xdotool, imagemagick, dbus, at-spi2-core)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    fail "python3-pyatspi is missing: run scripts/install-deps.sh"
/usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
    fail "python3-xlib is missing: run scripts/install-deps.sh"

work=$(mktemp -d -t tarvelin-display.XXXXXX)
chmod 0700 "$work"
xvfb_pid=

# shellcheck source=scripts/process_groups.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/process_groups.sh"
cleanup() {
    [ -z "$xvfb_pid" ] || stop_process_group "$xvfb_pid"
    rm -rf "$work"
}
stop_process_groups_on_exit cleanup

# Xvfb picks a free display number itself and writes it to the descriptor once it accepts
# connections, so parallel runs never collide. The read below waits for that line, or for the end
# of the pipe should Xvfb end first: no guess at how long it takes (the caller's time limit, such
# as ctest's TIMEOUT, bounds it). It never resets: by default it does when its last client
# leaves, and a client that connects meanwhile (the program, just as the accessibility bus's
# launcher has left) is turned away.
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=
read -r number <"$work/display" || true
[[ $number =~ ^[0-9]+$ ]] || fail "Xvfb gave no display number: $(cat "$work/xvfb.log")"

# Nothing from the developer's desktop may move or scale the widgets or change the locale.
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME \
    LANGUAGE LC_ALL NO_AT_BRIDGE
DISPLAY=:$number
export DISPLAY
export XDG_RUNTIME_DIR=$work
export LANG=C.UTF-8
export LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Not exec: the trap above must still run when the command ends.
dbus-run-session -- "$@"
