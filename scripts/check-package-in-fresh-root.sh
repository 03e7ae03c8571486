#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Installs the Debian package into a fresh, minimal Debian 12 system made by mmdebstrap, the way a
# user would (apt-get install ./tarvelin_*.deb), and checks the program there: its files are in
# place, every library of the program and of Qt's X11 and offscreen platform plugins is found, the
# program starts and draws its window offscreen and shows it on an X server, every face the
# window asks for is drawn in that face and the time picker's widest time fits, and the installed
# program's window, showing the documented example, looks as the build's own does on this machine.
#
# check-package-in-fresh-root.sh [--time-limit SECONDS] <tarvelin_*.deb> [build dir]
#
# The build directory (default: build) is the build tree the package was made from, with its
# tests: its tests/window/fonts_tests runs inside the new system, and its window/tarvelin gives
# the picture the installed program's must match. Both pictures and their difference are left in
# <build dir>/fresh-root/. --time-limit bounds the whole check (default 600 s): every wait is for
# an event (a window shown, a program ended) and lasts at most as long as the limit leaves.
#
# Needs root, mmdebstrap, chroot, unshare, Xvfb, xwininfo, ImageMagick and what the end-to-end
# drivers need (scripts/install-deps.sh installs all of it), and downloads the base system and
# the package's dependencies from the Debian mirror (about 100 MB). The system is made in a
# temporary folder under /var/tmp. The whole check runs in a mount namespace and a process
# namespace of its own: whatever ends it, even SIGKILL, every mount it made goes with the
# namespace and every process it started with the namespace's first one, and nothing it mounts
# is ever seen outside. The folder is removed afterwards; one left by a check killed outright is
# removed by the next check.
#
# A test hook (tests/package/fresh_root_killed.sh): TARVELIN_FRESH_ROOT_PAUSE_AT=<step> makes the
# check stop at the start of that step and wait there, within the time limit, to be killed. The
# steps before it are rehearsed on an empty root: each makes the mounts it leaves in a real run
# and does none of its work. At the first step, bootstrap, the check waits inside mmdebstrap
# instead, with the mounts mmdebstrap makes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/.." && pwd)
source "$source_dir/tests/package/installed_tree.sh"
mirror=http://deb.debian.org/debian
# The pixels the two pictures may differ in by more than the fuzz. Drawn by the same code in the
# same faces they differ in none; an older Liberation Sans in place of the carried one changes
# some 70, a missing face hundreds.
max_differing=10
# The work folders are made here, and a lock beside them orders their making and removal.
work_parent=/var/tmp
steps=(bootstrap install files libraries offscreen fonts window picture)

# ---- Outside the namespaces: the work folder, and the namespaces' first process ----

# Removes the work folders of checks killed outright: root's, whose lock no process holds, with
# nothing mounted inside (their mounts were their namespace's; a folder with a mount in it is
# left alone). Then makes this check's folder and takes its lock, which every process of the
# check inherits. Both happen under one lock (opened for appending: /var/tmp is everyone's), so
# that no folder is swept before its check holds its own lock.
sweep_and_make_work() {
    local folder
    exec 8>>"$work_parent/tarvelin-root.lock"
    flock 8
    for folder in "$work_parent"/tarvelin-root.*/; do
        folder=${folder%/}
        [ -O "$folder" ] && [ -f "$folder/lock" ] && flock -n "$folder/lock" true || continue
        if ! awk -v folder="$folder/" 'index($5, folder) == 1 { found = 1 } END { exit !found }' \
            /proc/self/mountinfo; then
            rm -rf "$folder"
        fi
    done
    work=$(mktemp -d "$work_parent/tarvelin-root.XXXXXX")
    exec 9>"$work/lock"
    flock 9
    exec 8>&-
}

namespace_pid=
interrupted=
# unshare passes no signal on to the namespace's first process (the check itself, run again
# inside), so this does.
forward_signal() {
    interrupted=yes
    local first
    first=$(cat "/proc/$namespace_pid/task/$namespace_pid/children" 2>/dev/null) || true
    if [ -n "${first// /}" ]; then
        kill "-$1" $first 2>/dev/null || true
    else
        kill -KILL "$namespace_pid" 2>/dev/null || true
    fi
}

# Runs this script again as the first process of a new mount and process namespace and waits for
# it. unshare dies with this shell (setpriv's parent-death signal), and the namespace's processes
# with unshare (--kill-child): a SIGKILL to this shell alone ends them all.
run_in_namespaces() {
    [ "$(id -u)" -eq 0 ] || fail "mmdebstrap, chroot and the namespaces need root"
    local tool status
    for tool in unshare setpriv flock; do
        command -v "$tool" >/dev/null || fail "$tool is missing (util-linux)"
    done
    sweep_and_make_work
    export TARVELIN_FRESH_ROOT_INSIDE=yes TARVELIN_FRESH_ROOT_WORK=$work
    (exec setpriv --pdeathsig KILL -- unshare --mount --propagation private --pid --mount-proc \
        --kill-child -- bash "$0" "$@") &
    namespace_pid=$!
    trap 'forward_signal INT' INT
    trap 'forward_signal TERM' TERM
    trap 'forward_signal HUP' HUP
    while :; do
        interrupted=
        status=0
        wait "$namespace_pid" || status=$?
        [ -n "$interrupted" ] || break
    done
    # Every process of the namespace has ended, and its mounts with it: the folder holds only
    # files.
    rm -rf "$work"
    exit "$status"
}

if [ "${TARVELIN_FRESH_ROOT_INSIDE:-}" != yes ]; then
    run_in_namespaces "$@"
fi

# ---- Inside the namespaces: the check ----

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
for tool in mmdebstrap chroot Xvfb xwininfo compare identify; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done
pause_at=${TARVELIN_FRESH_ROOT_PAUSE_AT:-}
if [ -n "$pause_at" ] && ! printf '%s\n' "${steps[@]}" | grep -qxF -- "$pause_at"; then
    fail "TARVELIN_FRESH_ROOT_PAUSE_AT=$pause_at names no step (${steps[*]})"
fi

work=${TARVELIN_FRESH_ROOT_WORK:?}
root=$work/root
# The installed program's runtime folder, inside the new system.
runtime=/run/tarvelin
pictures=$build/fresh-root
xvfb_pid=
bounded_pid=
program_pid=

# Ends a process group started in the background (timeout leads one of its own), and waits for
# it; nothing where none runs.
# shellcheck source=scripts/process_groups.sh
source "$here/process_groups.sh"
stop_group() {
    [ -z "$1" ] || stop_process_group "$1"
}

# The mounts need no undoing: they end with the namespace, when this, its first process, ends.
# The processes would end then too; they are stopped here first, so that each can tidy up (Xvfb
# its socket in the host's /tmp).
cleanup() {
    local status=$?
    trap '' INT TERM HUP
    stop_group "$program_pid"
    stop_group "$bounded_pid"
    stop_group "$xvfb_pid"
    # The pictures belong to whoever owns the build tree, not to root.
    [ ! -e "$pictures" ] || chown -R --reference="$build" "$pictures" || true
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

step_started=$SECONDS
step() {
    echo "[$((SECONDS - step_started)) s] $*"
}

# Sets left to the seconds left of the time limit, or fails when none are.
time_left() {
    left=$((deadline - SECONDS))
    ((left > 0)) || fail "the time limit of $limit s ran out"
}

# Runs a command within what is left of the time limit. timeout puts it in a process group of its
# own, out of reach of the terminal's Ctrl-C: it is waited for in the background, so that a signal
# to this script runs the cleanup at once, which stops that group.
bounded() {
    local left status=0
    time_left
    timeout --kill-after=5 "$left" "$@" &
    bounded_pid=$!
    wait "$bounded_pid" || status=$?
    bounded_pid=
    return "$status"
}

# The environment of every program run inside the new system.
root_environment=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$runtime")

in_root() {
    bounded chroot "$root" "${root_environment[@]}" "$@"
}

# Starts a program inside the new system in the background, within the time limit, with the
# given variables; its output goes to the file named first.
start_in_root() {
    local log=$1 left
    shift
    time_left
    timeout --kill-after=5 "$left" chroot "$root" "${root_environment[@]}" "$@" >"$log" 2>&1 &
    program_pid=$!
}

stop_program() {
    stop_group "$program_pid"
    program_pid=
}

# Polls the command given until it succeeds; fails when the program ends first or the time limit
# runs out.
wait_for_program() {
    until "$@"; do
        kill -0 "$program_pid" 2>/dev/null || return 1
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# ---- The steps ----

mount_proc() {
    mount -t proc proc "$root/proc"
}

# The host's /tmp, read-only, over the new system's: its programs reach the X servers and the
# D-Bus buses of the host through their sockets there, and nothing inside can change the host's
# files.
share_host_tmp() {
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    local folder
    for folder in /tmp /tmp/.X11-unix; do
        mount --bind -o ro "$folder" "$root$folder"
    done
}

# bootstrap [mmdebstrap option...]
bootstrap() {
    bounded mmdebstrap --variant=minbase --mode=root "$@" bookworm "$root" "$mirror" \
        3>&1 >"$work/mmdebstrap.log" 2>&1 ||
        { tail -n 30 "$work/mmdebstrap.log" >&2; fail "mmdebstrap"; }
}

step_bootstrap() {
    step "mmdebstrap bookworm from $mirror"
    bootstrap
    mount_proc
    # No services start inside the new system.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 0755 "$root/usr/sbin/policy-rc.d"
    mkdir -m 0700 "$root$runtime"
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

step_install() {
    step "apt-get install ./$(basename "$deb")"
    # Under a fixed name: nothing of the file's own name reaches the shell inside. Without the
    # recommended packages: what the package depends on must be enough.
    cp "$deb" "$root/tmp/tarvelin.deb"
    in_root apt-get update -q >"$work/update.log" 2>&1 ||
        { tail -n 30 "$work/update.log" >&2; fail "apt-get update"; }
    apt_install "$work/apt.log" ./tarvelin.deb
    grep -E '^(Need to get|[0-9]+ upgraded)' "$work/apt.log" || true
}

step_files() {
    step "the package's files"
    in_root dpkg-query -W -f='${Status}\n' tarvelin | grep -qx 'install ok installed' ||
        fail "tarvelin is not installed"
    local id file
    id=$(dpkg-deb --contents "$deb" | sed -n 's|.*/usr/share/applications/\(.*\)\.desktop$|\1|p')
    while read -r file; do
        [ -e "$root/usr/$file" ] || fail "/usr/$file is missing"
    done < <(expected_files "$id")
}

step_libraries() {
    step "ldd of the program and of the platform plugins"
    local plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms binary output
    for binary in /usr/bin/tarvelin "$plugins/libqxcb.so" "$plugins/libqoffscreen.so"; do
        output=$(in_root ldd "$binary") || fail "ldd $binary: $output"
        if grep 'not found' <<<"$output"; then
            fail "$binary lacks the libraries above"
        fi
    done
}

# Qt's painting log names each flush of a window's pixels: the first of the whole main window
# means it is drawn.
drawn_whole() {
    grep -qF 'Flushing QRegion(0,0 458x266) of TForm1(' "$1"
}

# On the offscreen platform the program must draw its whole window, and still be running then.
step_offscreen() {
    step "start offscreen"
    local log=$work/offscreen.log
    start_in_root "$log" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.widgets.painting=true \
        /usr/bin/tarvelin
    if ! wait_for_program drawn_whole "$log" || ! kill -0 "$program_pid" 2>/dev/null; then
        grep -v '^qt\.widgets\.painting:' "$log" >&2 || true
        fail "the program did not draw its window offscreen and keep running"
    fi
    stop_program
}

# The window's own code, built with the tests from the same tree, run on the new system's fonts:
# each face the controls ask for is drawn in that face, Liberation Sans from the faces the
# program carries, and the picker's widest time fits. Qt's test library is the one package this
# adds, and it brings no font.
step_fonts() {
    step "the window's faces, drawn on the new system's fonts (tests/window/fonts_tests)"
    apt_install "$work/qttest.log" libqt6test6
    grep -q '^0 upgraded, 1 newly installed' "$work/qttest.log" ||
        { cat "$work/qttest.log" >&2; fail "Qt's test library brought other packages along"; }
    cp "$fonts_tests" "$root/tmp/fonts_tests"
    local status=0
    in_root env QT_QPA_PLATFORM=offscreen /tmp/fonts_tests >"$work/fonts.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        grep -E '^(PASS|Totals)' "$work/fonts.log" | grep -v 'TestCase()'
    else
        cat "$work/fonts.log"
        failed+=("fonts_tests ($status)")
    fi
}

# An X server of the host, its display number in $display once it takes connections.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    until grep -qx '[0-9]\+' "$work/display" 2>/dev/null; do
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        ((SECONDS < deadline)) || fail "the time limit ran out before Xvfb took connections"
        sleep 0.1
    done
    display=:$(cat "$work/display")
}

stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# The tree is read whole first: grep -q, leaving at the first match, would cut xwininfo short.
window_mapped() {
    local tree
    tree=$(xwininfo -display "$display" -root -tree 2>/dev/null) &&
        grep -q '"Tarvelin": .* 458x266' <<<"$tree"
}

# On an X server of the host: the window must be mapped. The first start in the new system may
# be slow (fontconfig makes its cache), so it is waited for as long as the time limit leaves.
step_window() {
    share_host_tmp
    step "start on an X server"
    start_xvfb
    start_in_root "$work/xcb.log" DISPLAY="$display" QT_QPA_PLATFORM=xcb /usr/bin/tarvelin
    wait_for_program window_mapped ||
        { cat "$work/xcb.log" >&2; fail "no Tarvelin window of 458 x 266 appeared"; }
    stop_program
    stop_xvfb
}

# The window showing the documented example, posed by the end-to-end driver through real X
# input and the accessibility bus, once as built here and once as installed in the new system;
# the second is started inside the new system, with the X server, the session bus and the
# accessibility bus of the driver's private display reached through the host's /tmp. The
# driver's waits are bounded by what is left of the time limit (TARVELIN_E2E_SECONDS).
pose() {
    local left
    time_left
    TARVELIN_E2E_SECONDS=$left bounded bash "$source_dir/tests/e2e/private_display.sh" \
        /usr/bin/python3 "$source_dir/tests/e2e/drive_window.py" --app "$1" --picture "$2" \
        --log "$work/$(basename "$2" .png).log" >"$work/pose.log" 2>&1 ||
        { cat "$work/pose.log" >&2; fail "the window could not be posed with $1"; }
}

step_picture() {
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

# ---- The test hook: a pause at a step, the steps before it rehearsed ----

# What a real run has mounted once a step is done, on an empty root, in place of the step's
# work; it follows the steps above.
rehearse() {
    case $1 in
    bootstrap)
        mkdir -p "$root/proc" "$root/tmp/.X11-unix"
        mount_proc
        ;;
    window) share_host_tmp ;;
    esac
}

pause() {
    if [ "$1" = bootstrap ]; then
        # mmdebstrap runs its hooks with its mounts in the new system.
        bootstrap --extract-hook='echo "paused at bootstrap" >&3; exec sleep infinity'
    else
        echo "paused at $1"
        bounded sleep infinity || true
    fi
    fail "the time limit ran out while paused at $1"
}

# ---- The check ----

# The faces and the picture are two views of one question: both are seen before either fails.
failed=()
for name in "${steps[@]}"; do
    if [ -z "$pause_at" ]; then
        "step_$name"
    elif [ "$name" = "$pause_at" ]; then
        pause "$name"
    else
        rehearse "$name"
    fi
done
if ((${#failed[@]})); then
    failures=$(printf '%s; ' "${failed[@]}")
    fail "${failures%; }"
fi
step "the package installs and runs in a fresh Debian 12 system: OK"
