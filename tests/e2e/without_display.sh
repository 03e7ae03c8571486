#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The program started where no window system can be reached: it must write one line saying which
# display it needs, or which platform asked for could not start and which platforms Qt has, then
# Qt's own reason (its fatal message, which names no plugin of the program's), and end with exit
# code 1; where QT_DEBUG_PLUGINS asks for it, Qt's account of what it tried comes between.
#
# without_display.sh <tarvelin executable> <Qt's platform plugin folder>
set -euo pipefail
if (($# != 2)) || [ ! -x "$1" ] || [ ! -d "$2" ]; then
    echo "usage: $0 <tarvelin executable> <Qt's platform plugin folder>" >&2
    exit 2
fi
app=$1
platforms=$2

work=$(mktemp -d -t tarvelin-no-display.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0700 "$work"

# A copy of the program that finds every platform plugin but Wayland's, as where qt6-wayland is
# not installed.
mkdir -p "$work/no-wayland/plugins/platforms"
for plugin in "$platforms"/*.so; do
    case ${plugin##*/} in
    libqwayland*) ;;
    *) ln -s "$plugin" "$work/no-wayland/plugins/platforms/" ;;
    esac
done
cp "$app" "$work/no-wayland/tarvelin"
printf '[Paths]\nPlugins=plugins\n' >"$work/no-wayland/qt.conf"

start="tarvelin: cannot open the window: "
needs="${start}it needs an X11 or a Wayland display, and none could be opened"
no_plugin="; Wayland needs Qt's Wayland plugin (Debian package qt6-wayland)"
failures=0

# run_without_display [VARIABLE=value...] <program> [arguments...]: its output in out and err.
run_without_display() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
        -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH XDG_RUNTIME_DIR="$work" "$@" \
        >"$work/out" 2>"$work/err"
}

# Qt's fatal message after the first line, and no second line of the program's.
qt_reason_follows() {
    local rest
    rest=$(tail -n +2 "$work/err")
    grep -q 'no Qt platform plugin could be initialized' <<<"$rest" && ! grep -q '^tarvelin' <<<"$rest"
}

# expect <what> <program> <the line after the common start> [VARIABLE=value...]
expect() {
    local what=$1 program=$2 line=$3
    shift 3
    local status=0
    run_without_display "$@" "$program" || status=$?
    local want="$needs$line"
    if ((status != 1)) || [ -s "$work/out" ] || [ "$(head -n 1 "$work/err")" != "$want" ] ||
        ! qt_reason_follows; then
        echo "FAILED: $what: exit code $status; it wrote:" >&2
        cat "$work/out" "$work/err" >&2
        echo "instead of the line: $want, then Qt's reason" >&2
        failures=$((failures + 1))
    else
        echo "$what: exit code 1, the line and Qt's reason"
    fi
}

# No socket of that name in the private runtime folder, and no X server at that display: Xvfb
# and X servers take numbers from 0 up.
dead=wayland-none
no_x=:32767
expect "no display at all" "$app" " (DISPLAY unset, WAYLAND_DISPLAY unset)"
expect "a Wayland display that is not there" "$app" \
    " (DISPLAY unset, WAYLAND_DISPLAY=$dead)" WAYLAND_DISPLAY=$dead
expect "an X display that is not there" "$app" \
    " (DISPLAY=$no_x, WAYLAND_DISPLAY unset)" DISPLAY=$no_x

# expect_platform <what> <the line's start> <Qt's diagnostics expected: yes/no> <program and
# environment...>: the one line begins so and lists Qt's platforms, xcb and offscreen among them.
expect_platform() {
    local what=$1 want=$2 diagnostics=$3
    shift 3
    local status=0
    run_without_display "$@" || status=$?
    local first rest
    first=$(head -n 1 "$work/err")
    rest=$(tail -n +2 "$work/err")
    local ok=yes
    ((status == 1)) && [ ! -s "$work/out" ] || ok=
    [[ $first == "$want; Qt has the platforms "* && $first == *xcb* && $first == *offscreen* ]] ||
        ok=
    qt_reason_follows || ok=
    if [ "$diagnostics" = yes ]; then
        grep -q 'Could not find the Qt platform plugin "bogus"' <<<"$rest" || ok=
    else
        ! grep -q 'Could not find the Qt platform plugin "bogus"' <<<"$rest" || ok=
    fi
    if [ -z "$ok" ]; then
        echo "FAILED: $what: exit code $status; it wrote:" >&2
        cat "$work/out" "$work/err" >&2
        echo "instead of a line beginning: $want; Qt has the platforms ..., then Qt's reason" >&2
        failures=$((failures + 1))
    else
        echo "$what: exit code 1 and the line naming the platform"
    fi
}

expect_platform "a platform that does not exist, asked for by QT_QPA_PLATFORM" \
    "${start}the platform \"none\" asked for by QT_QPA_PLATFORM could not be started (DISPLAY unset, WAYLAND_DISPLAY unset)" \
    no QT_QPA_PLATFORM=none "$app"
expect_platform "a platform that does not exist, asked for by -platform, a display named" \
    "${start}the platform \"bogus\" asked for by -platform could not be started (DISPLAY=$no_x, WAYLAND_DISPLAY unset)" \
    no DISPLAY=$no_x "$app" -platform bogus
expect_platform "the same with Qt's plugin diagnostics asked for" \
    "${start}the platform \"bogus\" asked for by -platform could not be started (DISPLAY=$no_x, WAYLAND_DISPLAY unset)" \
    yes DISPLAY=$no_x QT_DEBUG_PLUGINS=1 "$app" -platform bogus
expect "a Wayland display without Qt's Wayland plugin" "$work/no-wayland/tarvelin" \
    " (DISPLAY unset, WAYLAND_DISPLAY=$dead)$no_plugin" WAYLAND_DISPLAY=$dead
exit $((failures > 0))
