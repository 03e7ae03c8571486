#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs the Debian packages of the given lists that are missing; by default those of all four,
# everything the tests need. Each list adds to those before it: app-packages.txt (building and
# running the program), package-packages.txt (making its Debian package), windows-packages.txt
# (making the Windows installer and zip), debian-packages.txt (the tests and the benchmarks).
# With the tests' list it also makes the locales the tests run under.
#
# install-deps.sh [package list...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lists=("$@")
((${#lists[@]})) || lists=("$here/app-packages.txt" "$here/package-packages.txt"
    "$here/windows-packages.txt" "$here/debian-packages.txt")
for list in "${lists[@]}"; do
    [ -f "$list" ] || { echo "install-deps.sh: no package list $list" >&2; exit 2; }
done

mapfile -t wanted < <(cat "${lists[@]}" | grep -v -E '^\s*(#|$)' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

# Another apt running at the same time is waited for, not taken for a failure.
apt_get=(apt-get -o DPkg::Lock::Timeout=900)
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" "${apt_get[@]}" update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -q \
        --no-install-recommends "${missing[@]}"
fi

# The locales the tests run under: Polish (the decimal comma), English, and those of the time
# picker's tests (German, and the Arabic, Persian and Hindi digits). The C library must know each;
# the lists that bring the locales package are the tests'.
test_locales=(pl_PL.UTF-8 en_US.UTF-8 de_DE.UTF-8 ar_EG.UTF-8 fa_IR.UTF-8 hi_IN.UTF-8)

# locale -a spells a locale's character set in lower case without the hyphen.
locale_known() {
    local normal=${1%%.*}.utf8
    locale -a 2>/dev/null | grep -qixF -e "$1" -e "$normal"
}

# A missing locale is made at once with localedef, and named in /etc/locale.gen so that a later
# locale-gen (the locales package runs one when it is upgraded) makes it again.
make_locale() {
    local name=$1
    if ! awk -v name="$name" '$1 == name { found = 1 } END { exit !found }' /etc/locale.gen \
        2>/dev/null; then
        echo "$name UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${as_root[@]}" localedef -i "${name%%.*}" -c -f UTF-8 "$name" || true
}

if printf '%s\n' "${wanted[@]}" | grep -qx locales; then
    absent=()
    for name in "${test_locales[@]}"; do
        if ! locale_known "$name"; then
            echo "Making the locale $name"
            make_locale "$name"
            locale_known "$name" || absent+=("$name")
        fi
    done
    if ((${#absent[@]})); then
        echo "install-deps.sh: the tests run under the locales ${absent[*]}, which could not" \
            "be made (localedef -i <language_COUNTRY> -f UTF-8 <name> makes one by hand)" >&2
        exit 1
    fi
fi
