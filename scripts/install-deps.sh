#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt that are missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt")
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

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    # Another apt on the machine is waited for, not taken for a failure.
    lock=(-o DPkg::Lock::Timeout=900)
    "${as_root[@]}" apt-get "${lock[@]}" update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -q \
        --no-install-recommends "${missing[@]}"
fi

# The tests also run under a Polish locale (decimal comma), which the C library must know.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
    "${as_root[@]}" sed -i 's/^# *\(pl_PL\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    "${as_root[@]}" locale-gen >/dev/null
fi
