#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# tarvelin.com under Wine, started as from a console whose output is read:
# - it answers what tarvelin.exe answers (--help, --version and their other spellings, in
#   tarvelin.exe's order when both are asked), the same bytes and exit status, at once;
# - the help names the program "tarvelin", never the path it was started by;
# - --help-all, which only tarvelin.exe can answer, comes from it, through tarvelin.com;
# - anything else starts the tarvelin.exe beside it with the very arguments it was given,
#   spaces, quotes, backslashes and Polish letters as they were, and ends without waiting for
#   it (argument_echo.exe stands in for tarvelin.exe, and stays until the test lets it go).
#   console_companion.sh <tarvelin.com> <tarvelin.exe> <argument_echo.exe> <version>
#                        <command that runs a Windows program...>
set -euo pipefail
if (($# < 5)); then
    echo "usage: $0 <tarvelin.com> <tarvelin.exe> <argument_echo.exe> <version> <run...>" >&2
    exit 2
fi
com=$1 exe=$2 echo_program=$3 version=$4
shift 4
run=("$@")

work=$(mktemp -d -t tarvelin-console-companion.XXXXXX)
trap 'touch "$work/echo/release.txt" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# answer <program> <name> <arguments...>: output, without carriage returns, and status.
answer() {
    local program=$1 name=$2
    shift 2
    local status=0
    "${run[@]}" "$program" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null || status=$?
    echo "$status" >"$work/$name.status"
}

# The same answer from both, for each spelling Qt's parser takes.
while IFS='|' read -r arguments; do
    read -r -a words <<<"$arguments"
    answer "$exe" exe "${words[@]}"
    answer "$com" com "${words[@]}"
    for part in out err status; do
        if ! cmp -s "$work/exe.$part" "$work/com.$part"; then
            fail "tarvelin.com $arguments: its $part differs from tarvelin.exe's:" \
                "$(diff <(tr -d '\r' <"$work/exe.$part") <(tr -d '\r' <"$work/com.$part") |
                    head -n 5)"
        fi
    done
    echo "ok: tarvelin.com $arguments answers as tarvelin.exe (status $(cat "$work/com.status"))"
done <<'EOF'
--help
-h
-?
-help
--version
-v
-version
--help --version
-platform offscreen --help
ignored --version
EOF

# What the answers say.
answer "$com" com --version
[ "$(tr -d '\r' <"$work/com.out")" = "tarvelin $version" ] ||
    fail "tarvelin.com --version printed '$(cat "$work/com.out")', not 'tarvelin $version'"
answer "$com" com --help
tr -d '\r' <"$work/com.out" >"$work/help"
[ "$(head -n 1 "$work/help")" = "Usage: tarvelin [options]" ] ||
    fail "the help's first line is '$(head -n 1 "$work/help")', not 'Usage: tarvelin [options]'"
for option in '-?, -h, --help' '--help-all' '-v, --version'; do
    grep -qF -- "  $option " "$work/help" || fail "the help does not list '$option'"
done
echo "ok: tarvelin.com --help and --version name the program tarvelin"

answer "$com" com --help-all
[ "$(cat "$work/com.status")" = 0 ] || fail "tarvelin.com --help-all ended with $(cat "$work/com.status")"
grep -q -- '-platform' "$work/com.out" ||
    fail "tarvelin.com --help-all does not list Qt's options: $(head -n 3 "$work/com.out")"
echo "ok: tarvelin.com --help-all prints tarvelin.exe's list of Qt's options"

# The arguments handed on, each one a line as the program reads them.
mkdir "$work/echo"
cp "$com" "$work/echo/tarvelin.com"
cp "$echo_program" "$work/echo/tarvelin.exe"
arguments=('two words' '' 'a"quote' 'trailing\' 'back\slash\"quote' 'C:\Program Files\x\' \
    'Zażółć gęślą jaźń' '--' '-platform' 'windows:fontengine=freetype' '"')
status=0
# In Polish, a locale the machine has, where Wine reads the Polish letters as they are.
timeout 60 env LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 "${run[@]}" "$work/echo/tarvelin.com" \
    "${arguments[@]}" </dev/null >/dev/null 2>&1 || status=$?
if ((status == 124)); then
    fail "tarvelin.com waited for the program it started"
elif ((status != 0)); then
    fail "tarvelin.com ended with $status after starting the program"
fi
# The stand-in writes its file once it runs: bounded by the test's time limit.
while [ ! -f "$work/echo/arguments.txt" ]; do
    ((SECONDS < ${TARVELIN_E2E_SECONDS:-120} - 10)) || { fail "tarvelin.exe was not started"; break; }
    sleep 0.1
done
# Let the stand-in go, and wait until it has: a Wine program left running holds up the others
# of its prefix.
touch "$work/echo/release.txt"
while [ -f "$work/echo/release.txt" ]; do
    ((SECONDS < ${TARVELIN_E2E_SECONDS:-120} - 5)) || { fail "the stand-in did not end"; break; }
    sleep 0.1
done
if [ -f "$work/echo/arguments.txt" ]; then
    printf '%s\n' "${arguments[@]}" >"$work/sent.txt"
    if cmp -s "$work/sent.txt" "$work/echo/arguments.txt"; then
        echo "ok: tarvelin.com started tarvelin.exe with its ${#arguments[@]} arguments as given"
    else
        fail "tarvelin.exe got other arguments: $(diff "$work/sent.txt" "$work/echo/arguments.txt")"
    fi
fi

((failures == 0))
