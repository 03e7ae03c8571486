#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs the Debian packages of the given lists that are missing; by default those of all four,
# everything the tests need. Each list adds to those before it: app-packages.txt (building and
# running the program), package-packages.txt (making its Debian package), windows-packages.txt
# (making the Windows installer and zip), debian-packages.txt (the tests and the benchmarks).
# It changes the system through apt alone: the C library's locales the tests run under are made
# by each build with tests into its own tree, from the locales package's sources
# (cmake/TestKinds.cmake), not into the system.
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
