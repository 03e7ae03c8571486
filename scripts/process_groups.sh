# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# shellcheck shell=bash
#
# Starting and stopping process groups, for the scripts that start children of their own: each
# child runs in a process group of its own, so that stopping it stops everything it started too
# (a build's compilers, a test's X server), and whatever ends the script stops every group it
# started and has not yet waited for. Sourced:
#
#   source scripts/process_groups.sh
#   stop_process_groups_on_exit          # EXIT stops them all; INT and TERM end the script
#   start_process_group command args... >log 2>&1
#   pid=$!                               # the child's pid, which is its group's id
#   wait "$pid" || status=$?
#   forget_process_group "$pid"          # ended and waited for: not to be stopped again
#
# start_process_group runs the command in the background as `command &` would, with job control
# on while it starts (a child of a script without it stays in the script's group).

declare -gA process_groups_started=()

start_process_group() {
    set -m
    "$@" &
    set +m
    process_groups_started[$!]=1
}

# forget_process_group <pid>: the group has ended and been waited for; its id may be reused.
forget_process_group() {
    unset "process_groups_started[$1]"
}

# stop_process_group <pid>: TERM to the group and, should the pid lead no group of its own (a
# child started with a plain `&`), to the process; then waits for it.
stop_process_group() {
    kill -TERM -- "-$1" 2>/dev/null || kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    forget_process_group "$1"
}

# Every group started and not forgotten.
stop_process_groups() {
    local pid
    for pid in "${!process_groups_started[@]}"; do
        stop_process_group "$pid"
    done
}

# stop_process_groups_on_exit [command]: on EXIT every group stopped, then the command, if any
# (a cleanup of the script's own); the script keeps its exit status. INT and TERM end the script
# with the shell's status for them, through the same EXIT.
stop_process_groups_on_exit() {
    process_groups_on_exit=${1:-}
    trap process_groups_exit EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

process_groups_exit() {
    local status=$?
    stop_process_groups
    [ -z "$process_groups_on_exit" ] || "$process_groups_on_exit" || true
    exit "$status"
}
