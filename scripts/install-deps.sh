#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs the Debian packages of the given lists that are missing; by default those of
# app-packages.txt and debian-packages.txt, everything the tests need.
#
# install-deps.sh [package list...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lists=("$@")
((${#lists[@]})) || lists=("$here/app-packages.txt" "$here/debian-packages.txt")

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

# The tests also run under a Polish locale (decimal comma), which the C library must know; the
# lists that bring the locales package are the tests'.
if printf '%s\n' "${wanted[@]}" | grep -qx locales &&
    ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
    "${as_root[@]}" sed -i 's/^# *\(pl_PL\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    "${as_root[@]}" locale-gen >/dev/null
fi
