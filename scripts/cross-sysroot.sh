#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# Unpacks Debian's Qt for another processor into a folder of the build tree, for the cross test
# of the recalculation core and the window:
#   cross-sysroot.sh <folder> <arch>:<set>...
# <arch> is a Debian architecture (arm64, i386...); <set> is core (Qt Core: the core's suite) or
# window (Qt Widgets and Qt Test too: the widget tests). Each sysroot is made in <folder>/<arch>
# from the packages of the system's own sources, for that architecture, with an apt state of its
# own in <folder>/apt: the system's packages, architectures and apt state are not touched, and
# no root rights are needed. The packages are kept in <folder>/debs, and a sysroot already made
# from the same list is kept as it is, so that a second run fetches nothing.
set -euo pipefail
if (($# < 2)); then
    echo "usage: $0 <folder> <arch>:<core|window>..." >&2
    exit 2
fi
mkdir -p -- "$1"
folder=$(cd -- "$1" && pwd) # apt runs with its own folders beneath it
shift

# Qt Core and the libraries it loads, the C and C++ run-time that loads them (the target's loader
# included), and the headers and CMake files (qt6-base-dev; qmake6 holds the mkspecs folder that
# Qt's CMake files name as an include folder). Only the files are unpacked: no maintainer script
# runs, and a package's dependencies come only from these lists.
core_packages=(
    libc6 libgcc-s1 libstdc++6
    libqt6core6 libb2-1 libgomp1 libdouble-conversion3 libglib2.0-0 libpcre2-8-0 libpcre2-16-0
    libicu72 libzstd1 zlib1g
    qt6-base-dev qmake6
)
# Qt Gui, Widgets, Test and D-Bus with the libraries they and the offscreen platform load, and
# what the window's build finds: OpenGL's link libraries and headers for Qt Gui's CMake files, and
# xcb's pkg-config files.
window_packages=(
    libqt6gui6 libqt6widgets6 libqt6test6 libqt6dbus6 libdbus-1-3 libelogind0 libcap2
    libegl1 libgl1 libglx0 libopengl0 libglvnd0 libx11-6 libxcb1 libxau6 libxdmcp6 libbsd0 libmd0
    libxkbcommon0 libfontconfig1 libexpat1 libfreetype6 libbrotli1 libpng16-16 libharfbuzz0b
    libgraphite2-3 libmd4c0
    libgl-dev libglx-dev libopengl-dev libxcb1-dev libxau-dev libxdmcp-dev libpthread-stubs0-dev
)
# Packages for every architecture: pkg-config files only.
all_packages=(x11proto-dev)

state=$folder/apt
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$folder/debs"
touch "$state/status"
archs=()
for request in "$@"; do
    if ! [[ $request =~ ^[a-z0-9]+:(core|window)$ ]]; then
        echo "$request: not <Debian architecture>:<core|window>" >&2
        exit 2
    fi
    archs+=("${request%%:*}")
done
apt_options=(
    -o "Dir::State=$state" -o "Dir::State::Lists=$state/lists"
    -o "Dir::State::status=$state/status" -o "Dir::Cache=$state/cache"
    -o Dir::Cache::pkgcache=pkgcache.bin -o Dir::Cache::srcpkgcache=
    # The first architecture asked for stands for the native one, which apt always adds.
    -o "APT::Architecture=${archs[0]}" -o "APT::Architectures=$(IFS=,; echo "${archs[*]}")"
    -o Acquire::Languages=none -o DPkg::Lock::Timeout=900 -q
)
if [ "$(id -u)" -eq 0 ]; then
    # apt fetches as the _apt user, who may not write in a folder of the build tree; as root it
    # would fall back to fetching unsandboxed and warn: say so at once instead.
    apt_options+=(-o APT::Sandbox::User=root)
fi

seconds_since() {
    echo $(($(date +%s) - $1))
}

# What apt says it fetched, from its log.
fetched() {
    sed -n 's/^Fetched \([^ ]* [^ ]*\) in .*/\1 fetched/p' "$1" | grep . || echo "nothing fetched"
}

# The packages of one set for one architecture, one a line.
wanted_packages() {
    local arch=$1 set=$2 names=("${core_packages[@]}")
    if [ "$set" = window ]; then
        names+=("${window_packages[@]}")
    fi
    printf '%s\n' "${names[@]/%/:$arch}"
    if [ "$set" = window ]; then
        printf '%s\n' "${all_packages[@]}"
    fi
}

# The index, fetched once a run and only when a sysroot is to be made.
index_updated=
update_index() {
    [ -n "$index_updated" ] && return
    local start
    start=$(date +%s)
    apt-get "${apt_options[@]}" update >"$state/update.log" 2>&1 ||
        { cat "$state/update.log" >&2; return 1; }
    echo "package index for ${archs[*]}: $(fetched "$state/update.log"), $(seconds_since "$start") s"
    index_updated=1
}

# make_sysroot <arch> <set>: fetches what the cache lacks (apt-get download keeps a file it
# already has), then unpacks the whole list into a fresh folder.
make_sysroot() {
    local arch=$1 set=$2 root=$folder/$1 stamp=$folder/$1.packages debs=$folder/debs/$1
    local wanted start files
    wanted=$(wanted_packages "$arch" "$set")
    if [ -d "$root" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
        echo "$arch ($set): up to date"
        return
    fi
    update_index
    mkdir -p "$debs"
    start=$(date +%s)
    mapfile -t names <<<"$wanted"
    local log=$folder/$arch.download.log
    # --print-uris: one line a package, 'URI' file size hash.
    if ! files=$(apt-get "${apt_options[@]}" download --print-uris "${names[@]}" 2>"$log" |
        cut -d' ' -f2) || ! (cd "$debs" && apt-get "${apt_options[@]}" download "${names[@]}") \
        >>"$log" 2>&1; then
        cat "$log" >&2
        return 1
    fi
    echo "$arch ($set): $(fetched "$log"), $(seconds_since "$start") s"

    start=$(date +%s)
    rm -rf "$root" "$stamp"
    mkdir -p "$root"
    for file in $files; do
        dpkg-deb -x "$debs/$file" "$root"
    done
    printf '%s\n' "$wanted" >"$stamp"
    echo "$arch ($set): $(wc -l <<<"$files") packages unpacked, $(du -sh "$root" | cut -f1)," \
        "in $(seconds_since "$start") s"
}

for request in "$@"; do
    make_sysroot "${request%%:*}" "${request#*:}"
done
