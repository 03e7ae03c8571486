#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The program's command line, with no display at all: --help, --version and their short forms
# print and exit with status 0 whatever else the line holds; Qt's own options stay Qt's, and
# none of its single-dash words is read as -h or -v. The manual pages name the options the help
# lists, no more and no fewer.
#
# command_line.sh <tarvelin executable> <version> <manual page source>...
set -euo pipefail
if (($# < 3)); then
    echo "usage: $0 <tarvelin executable> <version> <manual page source>..." >&2
    exit 2
fi
app=$1
version=$2
shift 2
pages=("$@")

runtime=$(mktemp -d -t tarvelin-command-line.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
chmod 0700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

usage="Usage: $app [options]"
failures=0
# run <expected output: version, help, help-all or qt> <arguments...>
run() {
    local expect=$1
    shift
    local out=$runtime/out err=$runtime/err status=0 runner=()
    # A window that opens is left open for a while, then stopped.
    [ "$expect" != qt ] || runner=(timeout 3)
    # The braces keep the shell's own note of a program killed by a signal out of the log.
    { "${runner[@]}" "$app" "$@" >"$out" 2>"$err" </dev/null; } 2>/dev/null || status=$?
    local problem=
    case $expect in
    version)
        [ "$status" -eq 0 ] || problem="exit status $status"
        [ "$(cat "$out")" = "tarvelin $version" ] || problem="output is not 'tarvelin $version'"
        ;;
    help | help-all)
        [ "$status" -eq 0 ] || problem="exit status $status"
        [ "$(head -n 1 "$out")" = "$usage" ] || problem="the first line is not '$usage'"
        for option in '-h, --help' '--help-all' '-v, --version'; do
            grep -qF -- "  $option " "$out" || problem="'$option' is not listed"
        done
        # Qt's options of the window system only in the long help.
        if grep -qF -- '--platform <' "$out"; then
            [ "$expect" = help-all ] || problem="Qt's options are listed"
        else
            [ "$expect" = help ] || problem="Qt's -platform is not listed"
        fi
        ;;
    qt)
        # The window is asked for, and Qt reads -platform: with no display at all the window
        # opens on the platform named and stays open until it is stopped.
        [ "$status" -eq 124 ] || problem="exit status $status, not still running"
        [ ! -s "$out" ] || problem="it printed: $(head -n 1 "$out")"
        if grep -qF 'cannot open the window' "$err"; then
            problem="Qt did not take the platform named"
        fi
        ;;
    esac
    if [ "$expect" != qt ] && [ -s "$err" ]; then
        problem="it wrote to standard error: $(head -n 1 "$err")"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: tarvelin $*: $problem" >&2
        sed 's/^/  out: /' "$out" >&2
        sed 's/^/  err: /' "$err" >&2
        failures=$((failures + 1))
    else
        echo "ok: tarvelin $*"
    fi
}

run version --version
run version -v
run help --help
run help -h
run help-all --help-all
# Anything else on the line is ignored, Qt's options and their values too.
run version --no-such-option -x file.txt --version
run version -platform offscreen --version
run help -style fusion --help
# Several asked at once: the version first, then the help, as Qt answers them.
run version --help --version
run help --help-all --help
# Qt's words after one dash are not letters: -reverse holds a "v", -platformtheme an "h".
run qt -reverse -platformtheme none -platform offscreen

# The options the help lists, one a line, sorted.
help_options() {
    "$app" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '-+[a-z-]+' | sort
}
# The options named in one section of a manual page source (given by its English or Polish
# heading), one a line, sorted; a program may name none of them in its texts.
page_options() {
    sed -n "/^\.SH \($2\)/,/^\.SH/p" "$1" | grep -E '^\.(B|BR|RB|TP)( |$)' |
        grep -oE '\\-(\\-)?[a-z][a-z\\-]*' | sed 's/\\//g' | sort -u
}
listed=$(help_options)
for page in "${pages[@]}"; do
    for section in 'SYNOPSIS\|SKŁADNIA' 'OPTIONS\|OPCJE'; do
        named=$(page_options "$page" "$section")
        if [ "$named" != "$listed" ]; then
            echo "FAIL: $page, ${section%%\\*}: names ${named//$'\n'/ } where the help lists" \
                "${listed//$'\n'/ }" >&2
            failures=$((failures + 1))
        fi
    done
done
echo "the help and the manual pages name: ${listed//$'\n'/ }"

((failures == 0))
