#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# CI (.ci/run) fails when a test of the run was skipped or not run, in the command's own output
# or in a step's log in a build folder, as when one failed; a skip in a log older than the run
# does not count. It runs here in a copy of the tree whose test command is a stand-in that prints
# the case's ctest lines, writes the case's log and exits with the case's status.
#
# ci_fails_on_skips.sh <source dir> <work dir>
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
tree=$work/tree
mkdir -p "$tree/.ci" "$tree/scripts" "$tree/build-windows"
cp "$source_dir/.ci/run" "$tree/.ci/run"
cat >"$tree/scripts/run-tests.sh" <<'EOF'
#!/usr/bin/env bash
printf '%b' "$STAND_IN_OUTPUT"
[ -z "$STAND_IN_LOG" ] || printf '%b' "$STAND_IN_LOG" >"$(dirname "$0")/../build-windows/tests.log"
exit "$STAND_IN_STATUS"
EOF
chmod +x "$tree/scripts/run-tests.sh"

passed='1/2 Test #1: solar_tests ......   Passed    0.10 sec\n'
skipped='2/2 Test #2: package_in_fresh_root ......***Skipped   0.00 sec\n'
not_run='2/2 Test #2: windows_packages ......***Not Run   0.00 sec\n'
# An old log with a skip, from before the run.
printf '%b' "$skipped" >"$tree/build-windows/old.log"
touch -d '1 hour ago' "$tree/build-windows/old.log"

# name | the command's output | the log it writes | its exit status | CI's exit status | a line
cases=(
    "every test ran|$passed||0|0|"
    "a failure stays one|$passed||1|1|"
    "a skip in the output|$passed$skipped||0|1|    package_in_fresh_root: Skipped"
    "a test not run in a step's log|$passed|$not_run|0|1|    windows_packages: Not Run"
    "a skip beside a failure|$skipped||1|1|    package_in_fresh_root: Skipped"
)
failures=()
for case in "${cases[@]}"; do
    IFS='|' read -r name output log command_status expected line <<<"$case"
    rm -f "$tree/build-windows/tests.log"
    status=0
    result=$(STAND_IN_OUTPUT=$output STAND_IN_LOG=$log STAND_IN_STATUS=$command_status \
        bash "$tree/.ci/run" 2>&1) || status=$?
    ((status == expected)) || failures+=("$name: exit status $status, not $expected: $result")
    if [ -n "$line" ]; then
        grep -qxF -- "$line" <<<"$result" || failures+=("$name: no \"$line\" in: $result")
    fi
done
if ((${#failures[@]})); then
    printf 'FAILED: %s\n' "${failures[@]}"
    exit 1
fi
echo "${#cases[@]} cases"
