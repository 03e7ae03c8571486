#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The program started where no window system can be reached: it must write one line saying which
# display it needs, and nothing else (no list of Qt's plugins), and end with exit code 1.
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

needs="tarvelin: cannot open the window: it needs an X11 or a Wayland display,"
needs+=" and none could be opened"
no_plugin="; Wayland needs Qt's Wayland plugin (Debian package qt6-wayland)"
failures=0

# expect <what> <program> <the line after the common start> [VARIABLE=value...]
expect() {
    local what=$1 program=$2 line=$3
    shift 3
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
        -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH XDG_RUNTIME_DIR="$work" "$@" \
        "$program" >"$work/out" 2>"$work/err" || status=$?
    local want="$needs$line"
    if ((status != 1)) || [ -s "$work/out" ] || [ "$(cat "$work/err")" != "$want" ]; then
        echo "FAILED: $what: exit code $status; it wrote:" >&2
        cat "$work/out" "$work/err" >&2
        echo "instead of the one line: $want" >&2
        failures=$((failures + 1))
    else
        echo "$what: exit code 1 and the one line"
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
expect "a platform that does not exist" "$app" \
    " (DISPLAY unset, WAYLAND_DISPLAY unset, QT_QPA_PLATFORM=none)" QT_QPA_PLATFORM=none
expect "a Wayland display without Qt's Wayland plugin" "$work/no-wayland/tarvelin" \
    " (DISPLAY unset, WAYLAND_DISPLAY=$dead)$no_plugin" WAYLAND_DISPLAY=$dead
exit $((failures > 0))
