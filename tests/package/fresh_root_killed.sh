#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The fresh-system check (scripts/check-package-in-fresh-root.sh), killed with SIGKILL at each of
# its steps, leaves the mount table as it found it and no process behind, and its mounts are never
# seen outside it while it runs.
#
# fresh_root_killed.sh <build dir> <source dir> <time limit in seconds>
#
# The check is stopped at each step in turn by its test hook (TARVELIN_FRESH_ROOT_PAUSE_AT): at
# bootstrap inside mmdebstrap, once it has fetched and unpacked the essential packages, later
# steps on a rehearsed empty root with the mounts a real run has there. While it waits its own
# mount table must hold those mounts; then its first process alone gets SIGKILL, as a timeout
# would leave it, and every process of its namespace must end and the mount table be the one from
# before. Runs in a mount namespace of its own whose mounts are shared, as systemd shares the
# host's: a mount the check let out would propagate into it just as into such a host's, and no
# other program's mounts change the table compared. Needs root (or sudo without a password), as
# the check does: it fails without them where sudo is installed, and is skipped only where not.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/installed_tree.sh"

if [ "$(id -u)" -ne 0 ]; then
    # Where sudo is installed the test runs, as the README says: rights it does not give are a
    # failure, not a skip. Only a system without sudo skips it.
    if ! sudo -n true 2>/dev/null; then
        if command -v sudo >/dev/null; then
            echo "FAILED: the check can only be run as root, and sudo asks for a password or refuses: run the tests as" \
                "root, or after sudo -v (the test command asks for it at its start)"
            exit 1
        fi
        echo "skipped: the check can only be run as root, and there is no sudo"
        exit 77
    fi
    exec sudo -n bash "$0" "$@"
fi
if [ "${TARVELIN_KILL_TEST_NAMESPACE:-}" != yes ]; then
    TARVELIN_KILL_TEST_NAMESPACE=yes exec unshare --mount --propagation private -- \
        bash "$0" "$@"
fi
mount --make-rshared /

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
deadline=$((SECONDS + $3))
check=$source_dir/scripts/check-package-in-fresh-root.sh

# The mounts inside the check's new system at each pause, below its root. At bootstrap they are
# mmdebstrap's; /proc is the check's own from then on, and the host's /tmp and its X11 sockets'
# folder are laid over the system's /tmp before the window is shown.
steps=(bootstrap install files libraries offscreen fonts window picture)
declare -A expected_mounts=(
    [bootstrap]="dev/pts dev/shm proc sys"
    [install]=proc [files]=proc [libraries]=proc [offscreen]=proc [fonts]=proc [window]=proc
    [picture]="proc tmp tmp/.X11-unix"
)

scratch=$(mktemp -d)
check_pid=
cleanup() {
    [ -z "$check_pid" ] || kill -KILL "$check_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The check needs a package named tarvelin to start; the rehearsal never installs it.
make_package() {
    local tree=$scratch/package
    mkdir -p "$tree/DEBIAN"
    printf '%s\n' 'Package: tarvelin' 'Version: 0' 'Architecture: all' \
        'Maintainer: Tarvelin tests <tests@tarvelin.invalid>' 'Description: stand-in' \
        >"$tree/DEBIAN/control"
    dpkg-deb --build "$tree" "$scratch/tarvelin.deb" >/dev/null
}

mount_table() {
    findmnt --raw --noheadings --output TARGET,SOURCE,FSTYPE,OPTIONS,PROPAGATION
}

# The process named and the first child of each process after it.
descendant() {
    local pid=$1 depth=$2 children
    while ((depth-- > 0)); do
        children=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null) || return 1
        read -r pid _ <<<"$children" || return 1
    done
    echo "$pid"
}

# The processes whose process namespace is the one given (pid:[inode]), by their ns/pid links.
processes_in() {
    local pattern=${1//[/\\[}
    pattern=${pattern//]/\\]}
    find /proc/[0-9]*/ns -maxdepth 1 -name pid -lname "$pattern" 2>/dev/null || true
}

# Polls the command given until it succeeds, within the time limit.
wait_until() {
    local what=$1
    shift
    until "$@"; do
        ((SECONDS < deadline)) || fail "the time limit ran out waiting for $what"
        sleep 0.1
    done
}

paused() {
    grep -qsx "paused at $1" "$scratch/$1.log" && return
    kill -0 "$check_pid" 2>/dev/null ||
        { cat "$scratch/$1.log" >&2; fail "the check ended before it paused at $1"; }
    return 1
}

ended() {
    [ -z "$(processes_in "$1")" ]
}

# The lines of the second table that the first lacks (+) and the other way round (-), on lines of
# their own.
differences() {
    echo
    diff <(echo "$1") <(echo "$2") | sed -n 's/^> /    + /p; s/^< /    - /p' || true
}

kill_at() {
    local step=$1 first namespace work inside now started=$SECONDS
    TARVELIN_FRESH_ROOT_PAUSE_AT=$step bash "$check" --time-limit "$((deadline - SECONDS))" \
        "$scratch/tarvelin.deb" "$build" >"$scratch/$step.log" 2>&1 &
    check_pid=$!
    wait_until "the check to pause at $step" paused "$step"
    # The check's shell, unshare, then the namespace's first process.
    first=$(descendant "$check_pid" 2) || fail "no namespace below the check"
    namespace=$(readlink "/proc/$first/ns/pid")
    work=$(tr '\0' '\n' <"/proc/$first/environ" | sed -n 's/^TARVELIN_FRESH_ROOT_WORK=//p')
    inside=$(awk -v root="$work/root/" \
        'index($5, root) == 1 { print substr($5, length(root) + 1) }' "/proc/$first/mountinfo" |
        sort | tr '\n' ' ')
    [ "${inside% }" = "${expected_mounts[$step]}" ] ||
        fail "paused at $step the check has mounted '${inside% }', not '${expected_mounts[$step]}'"
    now=$(mount_table)
    [ "$now" = "$before" ] || fail "paused at $step the check's mounts are seen outside it:" \
        "$(differences "$before" "$now")"
    [ -z "$previous_work" ] || [ ! -e "$previous_work" ] ||
        fail "the folder of the check killed before, $previous_work, is still there"

    kill -KILL "$check_pid"
    wait "$check_pid" 2>/dev/null || true
    check_pid=
    wait_until "the processes of the check killed at $step to end" ended "$namespace"
    now=$(mount_table)
    [ "$now" = "$before" ] || fail "killed at $step the check leaves the mount table changed:" \
        "$(differences "$before" "$now")"
    if awk -v work="$work/" 'index($5, work) == 1 { found = 1 } END { exit !found }' \
        /proc/self/mountinfo; then
        fail "something is still mounted in $work"
    fi
    echo "killed at $step ($((SECONDS - started)) s): it had mounted ${inside% }; afterwards" \
        "the same $(wc -l <<<"$now") mounts as before, and no process left"
    previous_work=$work
}

make_package
before=$(mount_table)
echo "the mount table before:"
sed 's/^/    /' <<<"$before"
previous_work=
for step in "${steps[@]}"; do
    kill_at "$step"
done
echo "the mount table after:"
mount_table | sed 's/^/    /'
# The last check's folder holds files only; the next check would sweep it.
rm -rf "$previous_work"
