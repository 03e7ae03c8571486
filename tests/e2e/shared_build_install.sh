#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# A build made as a packager or a user may make it, with shared libraries asked for
# (-DBUILD_SHARED_LIBS=ON) and a multi-configuration generator (Ninja Multi-Config), installs a
# program that starts: every library it needs is found, --version answers from the install
# prefix, and its window opens.
#   shared_build_install.sh <source folder> <work folder> <jobs>   (run inside private_display.sh)
# The build is one configuration, Debug, the quickest to compile, and each target is compiled
# as one source file; the tests are not built.
set -euo pipefail
if (($# != 3)); then
    echo "usage: $0 <source folder> <work folder> <jobs>" >&2
    exit 2
fi
source=$1
work=$2
jobs=$3
fail() {
    echo "shared build: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT
# Each source compiled on its own, as a user's build does: the test command's other builds
# compile a target as one source file, which would hide a source that lacks an include.
cmake -S "$source" -B "$work/build" -G "Ninja Multi-Config" -DCMAKE_CONFIGURATION_TYPES=Debug \
    -DBUILD_SHARED_LIBS=ON -DTARVELIN_BUILD_TESTS=OFF -DTARVELIN_BUILD_BENCH=OFF \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure failed"; }
cmake --build "$work/build" --config Debug --parallel "$jobs" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "the build failed"; }
cmake --install "$work/build" --config Debug --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "the installation failed"; }
app=$work/prefix/bin/tarvelin

missing=$(ldd "$app" | grep 'not found' || true)
[ -z "$missing" ] || fail "the installed program lacks libraries: $missing"
version=$("$app" --version) || fail "--version failed"
[[ $version == "tarvelin "* ]] || fail "--version printed '$version'"
echo "installed: every library found; $version"

"$app" >"$work/app.log" 2>&1 &
pid=$!
# xdotool waits for the window itself; what is left of the test's time limit (ctest's TIMEOUT,
# in TARVELIN_E2E_SECONDS) bounds that wait.
limit=${TARVELIN_E2E_SECONDS:-600}
left=$((limit - limit / 8 - SECONDS))
((left > 0)) || fail "no time is left to wait for the window"
if ! timeout "$left" xdotool search --sync --onlyvisible --name '^Tarvelin$' >/dev/null; then
    cat "$work/app.log"
    fail "the installed program opened no window"
fi
kill -0 "$pid" 2>/dev/null || fail "the installed program ended: $(cat "$work/app.log")"
echo "the installed program's window is open"
