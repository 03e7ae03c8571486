#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs the Debian package into a fresh, minimal Debian 12 system made by mmdebstrap, the way a
# user would (apt-get install ./tarvelin_*.deb), and checks the program there: its files are in
# place, every library of the program and of Qt's X11 and offscreen platform plugins is found, the
# program starts and shows its window on an X server, every face the window asks for is drawn in
# that face and the time picker's widest time fits, and the installed program's window, showing
# the documented example, looks as the build's own does on this machine.
#
# check-package-in-fresh-root.sh [--time-limit SECONDS] <tarvelin_*.deb> [build dir]
#
# The build directory (default: build) is the build tree the package was made from, with its
# tests: its tests/window/fonts_tests runs inside the new system, and its window/tarvelin gives
# the picture the installed program's must match. Both pictures and their difference are left in
# <build dir>/fresh-root/. --time-limit bounds the whole check (default 600 s); every step is stopped when it runs out.
#
# Needs root, mmdebstrap, chroot, Xvfb, xwininfo, ImageMagick and what the end-to-end drivers
# need (scripts/install-deps.sh installs all of it), and downloads the base system and the
# package's dependencies from the Debian mirror (about 100 MB). The system is made in a
# temporary folder under /var/tmp and removed afterwards, its mounts first.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/.." && pwd)
source "$source_dir/tests/package/installed_tree.sh"
mirror=http://deb.debian.org/debian
# The pixels the two pictures may differ in by more than the fuzz. Drawn by the same code in the
# same faces they differ in none; an older Liberation Sans in place of the carried one changes
# some 70, a missing face hundreds.
max_differing=10

limit=600
while (($#)); do
    case $1 in
    --time-limit) limit=${2:?--time-limit needs a number of seconds}; shift 2 ;;
    --) shift; break ;;
    -*) fail "unknown option $1" ;;
    *) break ;;
    esac
done
if (($# < 1 || $# > 2)); then
    echo "usage: $0 [--time-limit SECONDS] <tarvelin_*.deb> [build dir]" >&2
    exit 2
fi
[[ $limit =~ ^[1-9][0-9]*$ ]] || fail "--time-limit takes a whole number of seconds, not $limit"
deadline=$((SECONDS + limit))
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -f "$deb" ] || fail "no package at $1"
[ "$(dpkg-deb --field "$deb" Package)" = tarvelin ] || fail "$1 is not the tarvelin package"
build=${2:-$source_dir/build}
[ -d "$build" ] || fail "no build tree at $build"
build=$(cd "$build" && pwd)
fonts_tests=$build/tests/window/fonts_tests
built_program=$build/window/tarvelin
for file in "$fonts_tests" "$built_program"; do
    [ -x "$file" ] || fail "no $file: build the tests first (scripts/build.sh $build)"
done
[ "$(id -u)" -eq 0 ] || fail "mmdebstrap and chroot need root"
for tool in mmdebstrap chroot Xvfb xwininfo compare identify; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

work=$(mktemp -d /var/tmp/tarvelin-root.XXXXXX)
root=$work/root
pictures=$build/fresh-root
runtime=
xvfb_pid=
bounded_pid=

# Every mount point inside the work folder (whoever mounted it: this script, or mmdebstrap cut
# short), the deepest first.
mounts_inside() {
    awk -v work="$work/" 'index($5, work) == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

cleanup() {
    local status=$? mount
    if [ -n "$bounded_pid" ]; then
        kill -TERM -- "-$bounded_pid" 2>/dev/null || kill -TERM "$bounded_pid" 2>/dev/null || true
        wait "$bounded_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    [ -z "$runtime" ] || rm -rf "$runtime"
    # Mounts stacked on one point come off one a round.
    for _ in 1 2 3; do
        for mount in $(mounts_inside); do
            umount "$mount" 2>/dev/null || true
        done
    done
    # Never remove a tree that still has something of the host mounted inside it.
    if [ -n "$(mounts_inside)" ]; then
        echo "left $work in place: $(mounts_inside | tr '\n' ' ')is still mounted" >&2
        exit "$status"
    fi
    rm -rf "$work"
    # The pictures belong to whoever owns the build tree, not to root.
    [ ! -e "$pictures" ] || chown -R --reference="$build" "$pictures" || true
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step_started=$SECONDS
step() {
    echo "[$((SECONDS - step_started)) s] $*"
}

# Runs a command within what is left of the time limit. timeout puts it in a process group of its
# own, out of reach of the terminal's Ctrl-C: it is waited for in the background, so that a signal
# to this script runs the cleanup at once, which stops that group.
bounded() {
    local left=$((deadline - SECONDS)) status=0
    ((left > 0)) || fail "the time limit of $limit s ran out"
    timeout --kill-after=5 "$left" "$@" &
    bounded_pid=$!
    wait "$bounded_pid" || status=$?
    bounded_pid=
    return "$status"
}

in_root() {
    bounded chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"
}

# Mounts a folder of the host, read-only, over one of the new system.
mount_into_root() {
    mkdir -p "$2"
    mount --bind -o ro "$1" "$2"
}

make_root() {
    step "mmdebstrap bookworm from $mirror"
    bounded mmdebstrap --variant=minbase --mode=root bookworm "$root" "$mirror" \
        >"$work/mmdebstrap.log" 2>&1 ||
        { tail -n 30 "$work/mmdebstrap.log" >&2; fail "mmdebstrap"; }
    mount -t proc proc "$root/proc"
    # No services start inside the new system.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 0755 "$root/usr/sbin/policy-rc.d"
}

# Installs packages by apt inside the new system, without the recommended ones; the log goes to
# the file named first.
apt_install() {
    local log=$1
    shift
    in_root sh -c 'cd /tmp && DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "$@"' sh "$@" >"$log" 2>&1 ||
        { tail -n 30 "$log" >&2; fail "apt-get install $*"; }
}

install_package() {
    step "apt-get install ./$(basename "$deb")"
    # Under a fixed name: nothing of the file's own name reaches the shell inside. Without the
    # recommended packages: what the package depends on must be enough.
    cp "$deb" "$root/tmp/tarvelin.deb"
    in_root apt-get update -q >"$work/update.log" 2>&1 ||
        { tail -n 30 "$work/update.log" >&2; fail "apt-get update"; }
    apt_install "$work/apt.log" ./tarvelin.deb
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

# The host's /tmp, read-only, over the new system's: its programs reach the X servers and the
# D-Bus buses of the host through their sockets there, and nothing inside can change the host's
# files, even should the cleanup be cut short.
share_host_tmp() {
    runtime=$(mktemp -d /tmp/tarvelin-fresh-root.XXXXXX)
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    mount_into_root /tmp "$root/tmp"
    mount_into_root /tmp/.X11-unix "$root/tmp/.X11-unix"
}

# On an X server of the host: the window must be mapped.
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
    in_root sh -c "XDG_RUNTIME_DIR=$runtime DISPLAY=$display QT_QPA_PLATFORM=xcb \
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
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    [ -n "$shown" ] || { cat "$work/xcb.log" >&2; fail "no Tarvelin window of 458 x 266 appeared"; }
}

# The window's own code, built with the tests from the same tree, run on the new system's fonts:
# each face the controls ask for is drawn in that face, Liberation Sans from the faces the
# program carries, and the picker's widest time fits. Qt's test library is the one package this
# adds, and it brings no font.
check_fonts() {
    step "the window's faces, drawn on the new system's fonts (tests/window/fonts_tests)"
    apt_install "$work/qttest.log" libqt6test6
    grep -q '^0 upgraded, 1 newly installed' "$work/qttest.log" ||
        { cat "$work/qttest.log" >&2; fail "Qt's test library brought other packages along"; }
    cp "$fonts_tests" "$root/tmp/fonts_tests"
    local status=0
    in_root sh -c 'XDG_RUNTIME_DIR=/tmp/runtime QT_QPA_PLATFORM=offscreen /tmp/fonts_tests' \
        >"$work/fonts.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        grep -E '^(PASS|Totals)' "$work/fonts.log" | grep -v 'TestCase()'
    else
        cat "$work/fonts.log"
        failed+=("fonts_tests ($status)")
    fi
}

# The window showing the documented example, posed by the end-to-end driver through real X
# input and the accessibility bus, once as built here and once as installed in the new system;
# the second is started inside the new system, with the X server, the session bus and the
# accessibility bus of the driver's private display reached through the host's /tmp.
pose() {
    bounded bash "$source_dir/tests/e2e/private_display.sh" /usr/bin/python3 \
        "$source_dir/tests/e2e/drive_window.py" --app "$1" --picture "$2" \
        --log "$work/$(basename "$2" .png).log" >"$work/pose.log" 2>&1 ||
        { cat "$work/pose.log" >&2; fail "the window could not be posed with $1"; }
}

check_looks_as_built() {
    step "the installed window beside the built one, showing the example"
    rm -rf "$pictures"
    mkdir -p "$pictures"
    pose "$built_program" "$pictures/built.png"
    local installed=$work/installed-tarvelin
    # Only the driver's environment varies; the folder of the new system is fixed here.
    cat >"$installed" <<EOF
#!/bin/sh
exec chroot $(printf '%q' "$root") /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 LC_ALL=C.UTF-8 \\
    DISPLAY="\$DISPLAY" XDG_RUNTIME_DIR="\$XDG_RUNTIME_DIR" \\
    DBUS_SESSION_BUS_ADDRESS="\$DBUS_SESSION_BUS_ADDRESS" QT_QPA_PLATFORM=xcb \\
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 /usr/bin/tarvelin
EOF
    chmod 0755 "$installed"
    pose "$installed" "$pictures/installed.png"
    # The pixels that differ by more than a tenth of the colour range.
    local differing
    differing=$(compare -metric AE -fuzz 10% "$pictures/built.png" "$pictures/installed.png" \
        "$pictures/difference.png" 2>&1) || true
    [[ $differing =~ ^[0-9]+$ ]] || fail "the pictures cannot be compared: $differing"
    echo "pixels that differ: $differing of $(identify -format '%[fx:w*h]' "$pictures/built.png")"
    ((differing <= max_differing)) ||
        failed+=("the installed window does not look as built: see $pictures")
}

make_root
install_package
check_files
check_libraries
check_starts_offscreen
# The faces and the picture are two views of one question: both are seen before either fails.
failed=()
check_fonts
share_host_tmp
check_shows_window
check_looks_as_built
if ((${#failed[@]})); then
    failures=$(printf '%s; ' "${failed[@]}")
    fail "${failures%; }"
fi
step "the package installs and runs in a fresh Debian 12 system: OK"
