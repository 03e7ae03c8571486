#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# Runs a Windows program under Wine with the environment a test gives it on Linux:
#   wine_run.sh <folder of prefixes> <wine64> <font folder> <program> [arguments...]
# - Wine passes no QT_ variable of Unix to a Windows program, but passes WINEQT_<name> on as
#   QT_<name>: each QT_ variable is handed on that way, a value that is an absolute Unix path
#   turned into one on Wine's drive Z:. A path within a value (a platform's options, which Qt
#   splits at each colon) stays as it is: the current drive of a program started outside the
#   prefix's drive C: is Z:, which holds the Unix root.
# - Wine takes the user's locale from LC_ALL or LANG, and writes it into its prefix for every
#   program of that prefix to read; so each locale has a prefix of its own (made on first use,
#   one program at a time), and tests in different locales may run side by side. The C locale
#   is run as British English (below).
# - QtTest writes its report only to a console unless QT_FORCE_STDERR_LOGGING is set.
# - The offscreen platform reads the system's fonts from one folder (QT_QPA_FONTDIR).
# - No X display unless TARVELIN_WINE_DISPLAY names one (tests/windows/wine_display.sh); then
#   the prefix is another one, and the program's run ends once every program of the prefix has.
set -euo pipefail
if (($# < 4)); then
    echo "usage: $0 <folder of prefixes> <wine64> <font folder> <program> [arguments...]" >&2
    exit 2
fi
prefixes=$1 wine=$2 fonts=$3
shift 3

# Wine makes the C locale U.S. English, whose weeks begin on Sunday; the tests, written for the C
# locale's weeks from Monday and its decimal point, get British English, which has both.
locale=${LC_ALL:-${LANG:-C}}
case $locale in
C | C.* | POSIX) locale=en_GB.UTF-8 ;;
esac
export WINEPREFIX=$prefixes/${locale//[^A-Za-z0-9_.-]/_}
export WINEDEBUG=${WINEDEBUG:--all}
# No offer to install Mono or Gecko, which none of these programs needs.
export WINEDLLOVERRIDES=mscoree,mshtml=
if [ -n "${TARVELIN_WINE_DISPLAY:-}" ]; then
    # Wine ties a prefix's windows to the display of the first program it starts there: the
    # programs that show windows have prefixes of their own, one such program at a time.
    export DISPLAY=$TARVELIN_WINE_DISPLAY
    WINEPREFIX+=-display
else
    unset DISPLAY
fi

windows_path() {
    local value=$1
    [[ $value != /* ]] || value=Z:$value
    printf '%s' "$value"
}
: "${QT_FORCE_STDERR_LOGGING:=1}"
: "${QT_QPA_FONTDIR:=$fonts}"
export QT_FORCE_STDERR_LOGGING QT_QPA_FONTDIR
for name in $(compgen -e | grep '^QT_'); do
    export "WINE$name=$(windows_path "${!name}")"
done

mkdir -p "$prefixes"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$wine" wineboot --init >"$WINEPREFIX.log" 2>&1 ||
            { cat "$WINEPREFIX.log" >&2; exit 1; }
        # wineboot leaves the prefix's services to finish setting it up: programs started
        # meanwhile may wait for ever.
        "$(dirname "$wine")/wineserver" -w
    fi
) 9>"$WINEPREFIX.lock"
# Set for the program alone: the shell itself may not know the locale.
if [ -z "${DISPLAY:-}" ]; then
    exec env LANG="$locale" LC_ALL="$locale" "$wine" "$@"
fi
status=0
env LANG="$locale" LC_ALL="$locale" "$wine" "$@" || status=$?
# The prefix's programs, Wine's desktop among them, end with the display.
"$(dirname "$wine")/wineserver" -w
exit "$status"
