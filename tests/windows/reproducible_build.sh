#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The same source, copied into another folder and built again there, gives the same
# tarvelin.exe and tarvelin.com, byte for byte, and, packed by CPack, the same installer and zip
# as the build under test:
#   reproducible_build.sh <source> <build under test> <second folder> <cmake options...>
# The copy holds git's files of the source (those it tracks and those it would), with the times
# of the copy, as a checkout made at another time has; the packages take the time of the
# source's last commit (SOURCE_DATE_EPOCH), as those of the build under test do. The second
# build is configured as a release of windows-package.sh is (without the tests, whose programs
# are none of the packages'), with the same static Qt and toolchain; it builds what the packages
# hold and makes them. The options are the toolchain's and Qt's of the build under test.
set -euo pipefail
if (($# < 3)); then
    echo "usage: $0 <source> <build under test> <second folder> <cmake options...>" >&2
    exit 2
fi
source=$1 first=$2 folder=$3
shift 3
copy=$folder/source second=$folder/build

rm -rf "$folder"
mkdir -p "$copy"
git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && tar --null -T - -cf -) | tar -x -m -C "$copy"
: "${SOURCE_DATE_EPOCH:=$(git -C "$source" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
cmake -S "$copy" -B "$second" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
    -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 -DTARVELIN_BUILD_TESTS=OFF "$@" >"$folder/build.log" 2>&1 ||
    { cat "$folder/build.log"; exit 1; }
cmake --build "$second" >>"$folder/build.log" 2>&1 || { tail -n 40 "$folder/build.log"; exit 1; }
(cd "$second" && TZ=UTC cpack -C Release >>"$folder/build.log" 2>&1) ||
    { tail -n 40 "$folder/build.log"; exit 1; }

failures=0
for file in window/tarvelin.exe window/tarvelin.com tarvelin-*-win64.exe tarvelin-*-win64.zip; do
    # The names of the packages are those of the build under test.
    for made in "$first"/$file; do
        name=${made#"$first"/}
        again=$second/$name
        if [ ! -f "$again" ]; then
            echo "FAIL: the second build made no $name"
            failures=$((failures + 1))
        elif cmp -s "$made" "$again"; then
            echo "ok: $name is the same in both builds: $(sha256sum <"$made" | cut -c1-64)"
        else
            echo "FAIL: $name differs between $first and $second:" \
                "$(cmp -l "$made" "$again" | wc -l) bytes, the first at" \
                "$(cmp "$made" "$again" | sed 's/.*byte //')"
            failures=$((failures + 1))
        fi
    done
done
((failures == 0))
