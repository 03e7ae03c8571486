#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The test command (scripts/run-tests.sh) runs every step to its end whatever fails first, shows
# each step's output and status, and exits with the combined result. It runs here in a copy of
# the scripts folder whose steps are stand-ins: each prints a line and fails when the case names
# it, and the side steps end only once the main step has, so that a command that gave up at the
# main step's failure would lose their output.
#
# reports_every_step.sh <source dir> <work dir>
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

tree=$work/tree
mkdir -p "$tree/scripts" "$work/bin"
cp "$source_dir/scripts/run-tests.sh" "$source_dir/scripts/process_groups.sh" "$tree/scripts/"

# stand_in <file> <step name or a shell expression for it> <ends the main step: yes or no>
stand_in() {
    cat >"$1" <<EOF
#!/usr/bin/env bash
step=$2
echo "stand-in \$step started"
if [ $3 = no ]; then
    # A side step: ends after the main step.
    until [ -e "\$STAND_IN_WORK/main-ended" ]; do sleep 0.05; done
fi
status=0
case " \$STAND_IN_FAIL " in *" \$step "*) status=1 ;; esac
if [ $3 = yes ] && { [ \$status -ne 0 ] || [ "\$step" = main-tests ]; }; then
    touch "\$STAND_IN_WORK/main-ended"
fi
echo "stand-in \$step ran to its end, exit status \$status"
exit \$status
EOF
    chmod +x "$1"
}
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/sudo"
chmod +x "$tree/scripts/install-deps.sh" "$work/bin/sudo"
stand_in "$tree/scripts/build.sh" main-build yes
stand_in "$work/bin/ctest" main-tests yes
stand_in "$tree/scripts/cross-tests.sh" cross no
stand_in "$tree/scripts/windows-tests.sh" windows no
# The sanitizer and the fuzz builds, told apart by their build folders.
# shellcheck disable=SC2016 # expanded by the stand-in
stand_in "$tree/scripts/build-and-test.sh" '$(basename "$1" | sed s/^build-//)' no

side_steps=(cross windows sanitize fuzz)

# name | the steps that fail | the command's exit status
cases=(
    "every step passes||0"
    "the main step's tests fail|main-tests|1"
    "the main build fails|main-build|1"
    "a side step fails|windows|1"
    "the main step and every side step fail|main-tests cross windows sanitize fuzz|1"
)

failures=()
fail() {
    failures+=("$name: $*")
}
for case in "${cases[@]}"; do
    IFS='|' read -r name failing expected <<<"$case"
    failures_before=${#failures[@]}
    rm -f "$work/main-ended"
    status=0
    output=$(cd "$work" && PATH="$work/bin:$PATH" STAND_IN_WORK=$work STAND_IN_FAIL=$failing \
        CMAKE_BUILD_PARALLEL_LEVEL=2 CTEST_PARALLEL_LEVEL=2 \
        bash "$tree/scripts/run-tests.sh" 2>&1) || status=$?
    ((status == expected)) || fail "exit status $status, not $expected"
    for step in "${side_steps[@]}"; do
        step_status=0
        [[ " $failing " != *" $step "* ]] || step_status=1
        grep -qxF -- "---- side step $step (exit status $step_status):" <<<"$output" ||
            fail "no status $step_status of the side step $step"
        grep -qxF "stand-in $step ran to its end, exit status $step_status" <<<"$output" ||
            fail "the side step $step's output is not shown"
        if ((step_status)); then line="    $step: FAILED (1)"; else line="    $step: passed"; fi
        grep -qxF -- "$line" <<<"$output" || fail "no line \"$line\" in the report"
    done
    main_failed=
    [[ " $failing " != *" main-"* ]] || main_failed=yes
    if [ -n "$main_failed" ]; then line="    main: FAILED (1)"; else line="    main: passed"; fi
    grep -qxF -- "$line" <<<"$output" || fail "no line \"$line\" in the report"
    if [[ " $failing " == *" main-build "* ]]; then
        ! grep -q "stand-in main-tests" <<<"$output" || fail "the tests ran after a failed build"
    else
        tests_status=0
        [[ " $failing " != *" main-tests "* ]] || tests_status=1
        grep -qxF "stand-in main-tests ran to its end, exit status $tests_status" <<<"$output" ||
            fail "the main step's tests are not shown"
    fi
    if ((${#failures[@]} > failures_before)); then
        printf '%s\n' "---- the output of \"$name\":" "$output"
    fi
done

if ((${#failures[@]})); then
    printf 'FAILED: %s\n' "${failures[@]}"
    exit 1
fi
echo "${#cases[@]} cases: every step shown with its status"
