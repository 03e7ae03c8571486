#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The Windows installer and zip, made on Linux:
#   windows-package.sh [--build-only] [build folder, default build-windows] [cmake options...]
# builds the static Qt for Windows once per machine (windows-qt.sh, from Debian's source), then
# the program with MinGW-w64 against it, and makes with CPack, in the build folder,
#   tarvelin-<version>-win64.exe   the installer (NSIS)
#   tarvelin-<version>-win64.zip   the same files, for use without installing
# Neither is signed. With --build-only it builds and makes no packages. The tests of the Windows
# build are built only with -DTARVELIN_BUILD_TESTS=ON (windows-tests.sh runs them, and they make
# the packages themselves). Installs first what it needs that is missing (app-packages.txt,
# package-packages.txt and windows-packages.txt); CMAKE_BUILD_PARALLEL_LEVEL sets the job count.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages=1
if [ "${1:-}" = --build-only ]; then
    packages=
    shift
fi
out=${1:-$root/build-windows}
shift $(($# ? 1 : 0))
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

"$root/scripts/install-deps.sh" "$root/scripts/app-packages.txt" \
    "$root/scripts/package-packages.txt" "$root/scripts/windows-packages.txt" >&2
qt=$("$root/scripts/windows-qt.sh")
werror=()
[ -z "${TARVELIN_WERROR:-}" ] || werror=("-DTARVELIN_WERROR=$TARVELIN_WERROR")
# Qt's toolchain file makes the static Qt findable and loads the project's own MinGW-w64 one;
# moc, uic and rcc come from Debian's Qt of the same version. Each target is built as one source
# file, so that Qt's headers, most of the work, are read once for it: a third of the time.
cmake -S "$root" -B "$out" -G Ninja "${werror[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 -DTARVELIN_BUILD_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/toolchains/x86_64-w64-mingw32.cmake" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" "$@"
cmake --build "$out" --parallel "$jobs"
# In UTC: the zip stores its files' times as local times.
[ -z "$packages" ] || (cd "$out" && TZ=UTC cpack -C Release)
