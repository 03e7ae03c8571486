#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Makes the Debian package from the build tree and checks it in a fresh Debian 12 system with
# scripts/check-package-in-fresh-root.sh, which needs root (here, or sudo without a password
# prompt: the test command asks for it beforehand) and the Debian mirror.
#
# check_in_fresh_root.sh <build dir> <source dir> <version> <time limit in seconds>
#
# The check gets what is left of the time limit, less a margin for its own end and the report.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/installed_tree.sh"
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
version=$3
seconds=$4
margin=30

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    # Where sudo is installed the test runs, as the README says: rights it does not give are a
    # failure, not a skip. Only a system without sudo skips it.
    if ! sudo -n true 2>/dev/null; then
        if command -v sudo >/dev/null; then
            echo "FAILED: a fresh system can only be made as root, and sudo asks for a password or refuses: run the tests as" \
                "root, or after sudo -v (the test command asks for it at its start)"
            exit 1
        fi
        echo "skipped: a fresh system can only be made as root, and there is no sudo"
        exit 77
    fi
    as_root=(sudo -n)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$work/out/tarvelin_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/out" >&2; fail "no package $(basename "$deb")"; }
limit=$((seconds - SECONDS - margin))
((limit > 0)) || fail "no time is left for the check of $seconds s"
"${as_root[@]}" bash "$source_dir/scripts/check-package-in-fresh-root.sh" \
    --time-limit "$limit" "$deb" "$build"
