#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Builds the Debian package from the build tree into a temporary folder and checks its fields,
# its dependencies and its files; nothing of the build or source tree may be found in them, and
# Debian's own checker, lintian, must find nothing to say at any level.
#
# check_package.sh <build dir> <source dir> <application id> <version>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/installed_tree.sh"
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
id=$3
version=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$work/out/tarvelin_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/out" >&2; fail "no package $(basename "$deb")"; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tarvelin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Package names in Depends, alternatives and version constraints left out.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$')
echo "Depends: $(field Depends)"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 fonts-liberation; do
    grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed"
done

# Every entry belongs to root, as in any package dpkg installs.
if dpkg-deb --contents "$deb" | awk '$2 != "root/root"' | grep .; then
    fail "entries not owned by root"
fi

dpkg-deb --extract "$deb" "$work/root"
check_installed_tree "$work/root/usr" "$id"

# Debugging data and generated files would carry the folders the package was made from; both
# spellings of each count where a symbolic link leads to it.
for tree in "$build" "$source_dir" "$(cd -P "$build" && pwd)" "$(cd -P "$source_dir" && pwd)"; do
    if grep -rlaF -- "$tree" "$work/root"; then
        fail "the files above name $tree"
    fi
done
# Every tag fails, the pedantic and experimental ones too; overrides are not honoured.
lintian_output=$(lintian --pedantic --display-info --display-experimental --no-override \
    --fail-on error,warning,info,pedantic,experimental "$deb" 2>"$work/lintian.err") ||
    { cat "$work/lintian.err" >&2; fail "lintian: $lintian_output"; }
[ -z "$lintian_output" ] || fail "lintian: $lintian_output"
echo "package $(basename "$deb"): OK"
