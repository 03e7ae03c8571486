#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The Windows program's command line under Wine, started as from a console whose output is
# read: --help and --version print there and end with status 0, writing nothing else; a
# platform that does not start ends the program with status 1 and one line that names it and
# the platforms the program has, and no display of X11 or Wayland.
#   command_line.sh <tarvelin.exe> <version> <command that runs a Windows program...>
set -euo pipefail
if (($# < 3)); then
    echo "usage: $0 <tarvelin.exe> <version> <command that runs a Windows program...>" >&2
    exit 2
fi
app=$1
version=$2
shift 2
run=("$@")

work=$(mktemp -d -t tarvelin-windows-command-line.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# run <arguments...>: the program's output, without Windows' carriage returns, in out and err.
run() {
    status=0
    "${run[@]}" "$app" "$@" >"$work/out.raw" 2>"$work/err.raw" </dev/null || status=$?
    tr -d '\r' <"$work/out.raw" >"$work/out"
    tr -d '\r' <"$work/err.raw" >"$work/err"
}

report() {
    local what=$1 problem=$2
    if [ -n "$problem" ]; then
        echo "FAIL: tarvelin.exe $what: $problem" >&2
        sed 's/^/  out: /' "$work/out" >&2
        sed 's/^/  err: /' "$work/err" >&2
        failures=$((failures + 1))
    else
        echo "ok: tarvelin.exe $what"
    fi
}

run --version
problem=
[ "$status" -eq 0 ] || problem="exit status $status"
[ "$(cat "$work/out")" = "tarvelin $version" ] || problem="output is not 'tarvelin $version'"
[ ! -s "$work/err" ] || problem="it wrote to standard error"
report --version "$problem"

run --help
problem=
[ "$status" -eq 0 ] || problem="exit status $status"
head -n 1 "$work/out" | grep -q '^Usage: .*tarvelin\(\.exe\)\? \[options\]$' ||
    problem="the first line is not the usage"
for option in '-h, --help' '--help-all' '-v, --version'; do
    grep -qF -- "$option " "$work/out" || problem="'$option' is not listed"
done
[ ! -s "$work/err" ] || problem="it wrote to standard error"
report --help "$problem"

run -platform nosuch
problem=
[ "$status" -eq 1 ] || problem="exit status $status, not 1"
line=$(grep 'cannot open the window' "$work/err" || true)
[ -n "$line" ] || problem="no line says the window cannot open"
for word in '"nosuch"' windows offscreen; do
    [[ $line == *"$word"* ]] || problem="the line does not name $word"
done
if grep -qiE 'x11|wayland|DISPLAY' "$work/err"; then
    problem="it names a display of Linux"
fi
[ ! -s "$work/out" ] || problem="it wrote to standard output"
report "-platform nosuch" "$problem"

((failures == 0))
