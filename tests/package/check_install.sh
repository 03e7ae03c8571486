#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs the build into a fresh temporary prefix, as `cmake --install` does for a user, and
# checks what arrives there.
#
# check_install.sh <build dir> <application id>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/installed_tree.sh"
build=$1
id=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
install_build "$build" "$work/prefix"
check_installed_tree "$work/prefix" "$id"
echo "installed tree in a temporary prefix: OK"
