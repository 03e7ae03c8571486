#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs the Debian package into a fresh, minimal Debian 12 system made by debootstrap, the way a
# user would (apt-get install ./tarvelin_*.deb), and checks the program there: its files are in
# place, every library of the program and of Qt's X11 and offscreen platform plugins is found, the
# window's font is there, and the program starts and shows its window on an X server.
#
# check-package-in-fresh-root.sh <tarvelin_*.deb>
#
# Needs root, debootstrap, Xvfb and xwininfo, and downloads the base system and the package's
# dependencies from the Debian mirror (about 100 MB).
# The system is made in a temporary folder under /var/tmp and removed afterwards.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../tests/package/installed_tree.sh"
mirror=http://deb.debian.org/debian

if (($# != 1)); then
    echo "usage: $0 <tarvelin_*.deb>" >&2
    exit 2
fi
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -f "$deb" ] || fail "no package at $1"
[ "$(dpkg-deb --field "$deb" Package)" = tarvelin ] || fail "$1 is not the tarvelin package"
[ "$(id -u)" -eq 0 ] || fail "debootstrap and chroot need root"
for tool in debootstrap chroot Xvfb xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

work=$(mktemp -d /var/tmp/tarvelin-root.XXXXXX)
root=$work/root
xvfb_pid=
mounts=()

cleanup() {
    local status=$? mount
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" || true
    done
    # Never remove a tree that still has something of the host mounted inside it.
    for mount in "${mounts[@]}"; do
        if mountpoint -q "$mount"; then
            echo "left $work in place: $mount is still mounted" >&2
            exit "$status"
        fi
    done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step_started=$SECONDS
step() {
    echo "[$((SECONDS - step_started)) s] $*"
}

in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"
}

make_root() {
    step "debootstrap bookworm from $mirror"
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -n 30 "$work/debootstrap.log" >&2; fail "debootstrap"; }
    mount -t proc proc "$root/proc"
    mounts+=("$root/proc")
    # No services start inside the new system.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 0755 "$root/usr/sbin/policy-rc.d"
}

install_package() {
    step "apt-get install ./$(basename "$deb")"
    # Under a fixed name: nothing of the file's own name reaches the shell inside. Without the
    # recommended packages: what the package depends on must be enough.
    cp "$deb" "$root/tmp/tarvelin.deb"
    in_root sh -c 'cd /tmp && apt-get update -q && DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends ./tarvelin.deb' >"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; fail "apt-get install"; }
    grep -E '^(Need to get|[0-9]+ upgraded)' "$work/apt.log" || true
}

check_files() {
    step "the package's files"
    in_root dpkg-query -W -f='${Status}\n' tarvelin | grep -qx 'install ok installed' ||
        fail "tarvelin is not installed"
    local id file
    id=$(dpkg-deb --contents "$deb" | sed -n 's|.*/usr/share/applications/\(.*\)\.desktop$|\1|p')
    while read -r file; do
        [ -e "$root/usr/$file" ] || fail "/usr/$file is missing"
    done < <(expected_files "$id")
}

check_libraries() {
    step "ldd of the program and of the platform plugins"
    local plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms binary output
    for binary in /usr/bin/tarvelin "$plugins/libqxcb.so" "$plugins/libqoffscreen.so"; do
        output=$(in_root ldd "$binary") || fail "ldd $binary: $output"
        if grep 'not found' <<<"$output"; then
            fail "$binary lacks the libraries above"
        fi
    done
    in_root fc-match 'Liberation Sans' | grep -q '^LiberationSans-Regular' ||
        fail "the font Liberation Sans is not installed"
}

# The program must still be running after a while on the offscreen platform.
check_starts_offscreen() {
    step "start offscreen"
    local status=0
    in_root sh -c 'mkdir -p -m 0700 /tmp/runtime && XDG_RUNTIME_DIR=/tmp/runtime \
        QT_QPA_PLATFORM=offscreen timeout 2 /usr/bin/tarvelin' >"$work/offscreen.log" 2>&1 ||
        status=$?
    [ "$status" -eq 124 ] || { cat "$work/offscreen.log" >&2; fail "the program ended ($status)"; }
}

# On an X server of the host, reached through its socket: the window must be mapped.
check_shows_window() {
    step "start on an X server"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        grep -q '^[0-9]' "$work/display" 2>/dev/null && break
        sleep 0.1
    done
    grep -qx '[0-9]\+' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    local display=:$(cat "$work/display")
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    mounts+=("$root/tmp/.X11-unix")
    in_root sh -c "XDG_RUNTIME_DIR=/tmp/runtime DISPLAY=$display QT_QPA_PLATFORM=xcb \
        timeout 5 /usr/bin/tarvelin" >"$work/xcb.log" 2>&1 &
    local app=$! shown=
    for _ in $(seq 45); do
        if xwininfo -display "$display" -root -tree | grep -q '"Tarvelin": .* 458x266'; then
            shown=yes
            break
        fi
        sleep 0.1
    done
    wait "$app" || true
    [ -n "$shown" ] || { cat "$work/xcb.log" >&2; fail "no Tarvelin window of 458 x 266 appeared"; }
}

make_root
install_package
check_files
check_libraries
check_starts_offscreen
check_shows_window
step "the package installs and runs in a fresh Debian 12 system: OK"
