#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# A static Qt for x86-64 Windows, built once per machine from Debian's own Qt source:
#   windows-qt.sh
# prints the folder of that Qt (its install prefix) on standard output, all else on standard
# error. Debian ships no Qt for Windows, so the script fetches the source of qt6-base at the
# version of the installed qt6-base-dev-tools (whose moc, uic and rcc the cross build runs) from
# Debian's archive through apt, with Debian's patches applied, configures a static MinGW-w64
# build of only what the window needs, builds it and installs it into
#   ${XDG_CACHE_HOME:-~/.cache}/tarvelin/qt-<version>-win64-<key>
# where the key sums up the Qt version, the compiler, the toolchain file and the options: a
# change to any of them builds a new Qt, and a second run with the same finds it and does
# nothing. The build runs in a temporary folder beside it that is renamed to the final name only
# once the installation is whole, so a killed build leaves nothing that looks complete (the next
# run clears what it left). CMAKE_BUILD_PARALLEL_LEVEL sets the job count (default: all cores).
# apt runs with a state of its own: the system's sources, lists and packages stay as they are,
# and no root rights are needed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain=$root/cmake/toolchains/x86_64-w64-mingw32.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarvelin
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

say() {
    echo "windows-qt: $*" >&2
}

# What the window uses of Qt: Core, Gui, Widgets (the Fusion style), Test for the widget tests,
# the windows platform and the offscreen one the tests run on, FreeType and HarfBuzz for the
# carried fonts, PNG for the icons; everything Qt bundles is taken from Qt's own copy, so the
# build needs no MinGW libraries but the compiler's. Debian's +dfsg source lacks the Wintab
# headers the windows platform includes for tablet events, hence no tablet events. Direct2D
# must stay: without it the windows platform fails to link (QWindowsDirectWriteFontDatabase).
qt_options=(
    -static -release -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests
    -no-opengl -no-dbus -no-feature-vulkan
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml -no-feature-tabletevent
    -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -qt-doubleconversion
    -no-libjpeg -no-gif -no-ico
)

qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null) || {
    say "qt6-base-dev-tools is not installed (scripts/install-deps.sh installs it)"
    exit 1
}
compiler=x86_64-w64-mingw32-g++-posix
compiler_version="$(dpkg-query -W -f='${Package} ${Version}' g++-mingw-w64-x86-64-posix) $(
    "$compiler" -dumpfullversion)"
# How this script lays the build out; a change to it that the cached Qt must follow counts up.
recipe=2
key=$(printf '%s\n' "$recipe" "$qt_source_version" "$compiler_version" "${qt_options[*]}" |
    cat - "$toolchain" | sha256sum | cut -c1-12)
upstream_version=${qt_source_version%%+*}
prefix=$cache/qt-$upstream_version-win64-$key

mkdir -p "$cache"
# One build at a time: a second run waits for the first, then finds its result.
exec 9>"$cache/qt-win64.lock"
flock 9

if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "$prefix"
    exit 0
fi

say "no static Qt for Windows in $cache yet: building one from Debian's qt6-base" \
    "$qt_source_version source."
say "Debian has no Qt for Windows, and the program links Qt statically; this happens once per" \
    "machine: about 40 CPU-minutes (about 22 min on 2 cores, 4.5 min on 15), $jobs jobs here" \
    "(CMAKE_BUILD_PARALLEL_LEVEL), a 50 MB download, about 2 GB of disk while building, 106 MB" \
    "kept."
start=$(date +%s)

# What a killed run left behind.
rm -rf "$cache"/qt-win64-tmp.*
work=$(mktemp -d "$cache/qt-win64-tmp.XXXXXX")

# ---- the source, from Debian's archive ----

# The deb-src entries: for each Debian suite the system installs from (Origin Debian), the same
# address, suite and components, checked against Debian's archive keyring.
state=$work/apt
mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
touch "$state/status"
# shellcheck disable=SC2016 # apt's own fields, not the shell's
entries=$(apt-get indextargets --format '$(ORIGIN) $(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Created-By: Packages' | awk '$1 == "Debian" { print $2, $3, $4 }' | sort -u)
if [ -z "$entries" ]; then
    say "the system installs nothing from Debian's archive: no source to fetch Qt from"
    exit 1
fi
while read -r uri release component; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
done <<<"$entries" >"$state/sources.list"
if apt-get indextargets 'Created-By: Sources' | grep -q .; then
    say "the source comes through these entries, in an apt state of this script's own:"
else
    say "the system lists no deb-src entry: these are added, in an apt state of this script's" \
        "own (the system's sources are not changed):"
fi
sed 's/^/    /' "$state/sources.list" >&2
apt_options=(
    -o "Dir::Etc::sourcelist=$state/sources.list" -o Dir::Etc::sourceparts=-
    -o "Dir::State=$state" -o "Dir::State::Lists=$state/lists"
    -o "Dir::State::status=$state/status" -o "Dir::Cache=$state/cache"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    -o Acquire::Languages=none -q
)
if [ "$(id -u)" -eq 0 ]; then
    # apt fetches as the _apt user, who may not write into this folder; say so rather than let
    # apt warn that it falls back.
    apt_options+=(-o APT::Sandbox::User=root)
fi
apt-get "${apt_options[@]}" update >"$work/apt-update.log" 2>&1 ||
    { cat "$work/apt-update.log" >&2; exit 1; }
# The files of the source package are kept, so that a Qt built with other options fetches
# nothing again.
downloads=$cache/downloads
mkdir -p "$downloads"
(cd "$downloads" &&
    apt-get "${apt_options[@]}" source --download-only "qt6-base=$qt_source_version") \
    >"$work/apt-source.log" 2>&1 || {
    cat "$work/apt-source.log" >&2
    say "Debian's archive has no qt6-base $qt_source_version source: update qt6-base-dev-tools" \
        "to the archive's version (apt-get upgrade) and run this again"
    exit 1
}
dsc=$downloads/qt6-base_${qt_source_version#*:}.dsc
# dpkg-source checks the files against the sums of the .dsc, which apt checked against the
# signed index, and applies Debian's patches as it unpacks.
dpkg-source -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 ||
    { cat "$work/unpack.log" >&2; exit 1; }
say "source unpacked ($(($(date +%s) - start)) s)"

# ---- configure, build, install ----

# Qt's own toolchain file (qt.toolchain.cmake) names the one Qt was built with, so that file is
# kept with the cache, not in a checkout that may move.
kept_toolchain=$cache/toolchains/win64-$key.cmake
mkdir -p "$cache/toolchains"
cp "$toolchain" "$kept_toolchain"
mkdir -p "$work/build"
(cd "$work/build" &&
    "$work/src/configure" "${qt_options[@]}" -prefix "$prefix" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$kept_toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake") \
    >"$work/configure.log" 2>&1 || {
    tail -n 60 "$work/configure.log" >&2
    say "configure FAILED; the whole log: $work/configure.log"
    exit 1
}
say "configured ($(($(date +%s) - start)) s); building with $jobs jobs"
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    say "build FAILED; the whole log: $work/build.log"
    exit 1
}
# Staged under a folder of its own, then moved to its place in one rename.
DESTDIR=$work/stage cmake --install "$work/build" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; exit 1; }
stage=$work/stage$prefix
# Qt's licences and those of the libraries it bundles, for the packages that carry this Qt.
cp -r "$work/src/LICENSES" "$stage/licenses"
cp "$work/src/debian/copyright" "$stage/licenses/debian-copyright"
printf '%s\n' "qt6-base $qt_source_version (Debian's source, Debian's patches)" \
    "compiler: $compiler_version" "options: ${qt_options[*]}" >"$stage/tarvelin-build.txt"
mv "$stage" "$prefix"
rm -rf "$work"
say "built and installed in $(($(date +%s) - start)) s: $prefix ($(du -sh "$prefix" | cut -f1))"
echo "$prefix"
