#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# A dock or task bar ties the running window to its menu entry (and so to its icon) through the
# entry's StartupWMClass: the installed program's window must carry that class.
#
# entry_matches_window.sh <build dir> <application id>   (run inside private_display.sh)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/installed_tree.sh"
build=$1
id=$2

work=$(mktemp -d)
app=
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

install_build "$build" "$work/prefix"
wanted=$(desktop_value "$work/prefix/share/applications/$id.desktop" StartupWMClass)
[ -n "$wanted" ] || fail "the desktop entry names no StartupWMClass"

"$work/prefix/bin/tarvelin" >"$work/app.log" 2>&1 &
app=$!
# However long the window takes to show, within the test's time limit; the program ending first
# fails at once.
window=
until [ -n "$window" ]; do
    kill -0 "$app" 2>/dev/null || fail "the program ended with no window: $(cat "$work/app.log")"
    sleep 0.1
    window=$(xdotool search --onlyvisible --name '^Tarvelin$' 2>/dev/null | head -n 1) || true
done
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wanted" ] ||
    fail "the window's class is '$class', the entry's StartupWMClass '$wanted'"
echo "window class $class matches the desktop entry"
