# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Checks shared by the installation and the package tests; sourced, not run.
#
# check_installed_tree <prefix> <application id>: the prefix (for instance /usr inside an unpacked
# package) holds exactly the program, its desktop entry, its icons, its metadata, its manual pages
# and its copyright file and changelog, and each of them is what a desktop, a software centre and
# man expect.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# install_build <build dir> <prefix>: what `cmake --install` puts into a prefix of a user's choice.
install_build() {
    local log
    log=$(cmake --install "$1" --prefix "$2" 2>&1) || { echo "$log" >&2; fail "cmake --install"; }
}

expected_files() {
    local id=$1
    printf '%s\n' \
        bin/tarvelin \
        "share/applications/$id.desktop" \
        share/doc/tarvelin/changelog.gz \
        share/doc/tarvelin/copyright \
        share/man/man1/tarvelin.1.gz \
        share/man/pl/man1/tarvelin.1.gz \
        "share/metainfo/$id.metainfo.xml" \
        "share/icons/hicolor/16x16/apps/$id.png" \
        "share/icons/hicolor/32x32/apps/$id.png" \
        "share/icons/hicolor/48x48/apps/$id.png" \
        "share/icons/hicolor/64x64/apps/$id.png" \
        "share/icons/hicolor/96x96/apps/$id.png" \
        "share/icons/hicolor/scalable/apps/$id.svg" | LC_ALL=C sort
}

# The value of a key in the desktop entry's main group.
desktop_value() {
    sed -n "/^\[Desktop Entry\]/,/^\[/ s/^$2=//p" "$1"
}

check_file_list() {
    local prefix=$1 id=$2 found
    found=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
    if [ "$found" != "$(expected_files "$id")" ]; then
        diff <(expected_files "$id") <(echo "$found") >&2 || true
        fail "the installed files differ from the expected ones (- missing, + unexpected)"
    fi
}

check_program() {
    local program=$1/bin/tarvelin
    [ -x "$program" ] || fail "$program is not executable"
    if readelf -d "$program" | grep -E 'R(UN)?PATH'; then
        fail "$program still carries a library search path"
    fi
}

check_desktop_entry() {
    local prefix=$1 id=$2 entry=$1/share/applications/$2.desktop output
    output=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $output"
    # Hints too: each one names something a menu would show wrongly.
    [ -z "$output" ] || fail "desktop-file-validate: $output"
    local exec icon
    exec=$(desktop_value "$entry" Exec)
    [ -x "$prefix/bin/${exec%% *}" ] || fail "Exec=$exec does not start the installed program"
    [ "$(desktop_value "$entry" TryExec)" = "${exec%% *}" ] || fail "TryExec differs from Exec"
    icon=$(desktop_value "$entry" Icon)
    [ "$icon" = "$id" ] || fail "Icon=$icon is not the application id $id"
    [ "$(desktop_value "$entry" Name)" = Tarvelin ] || fail "Name is not Tarvelin"
    [ -n "$(desktop_value "$entry" 'Comment\[pl\]')" ] || fail "no Polish comment"
}

check_icons() {
    local prefix=$1 id=$2 size icon
    for size in 16 32 48 64 96; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
        file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not $size x $size"
    done
    # The scalable icon must draw the same sun as the bitmaps: rendered at 48 pixels and laid on
    # white like the 48-pixel bitmap, the two may differ only by antialiasing.
    local scratch difference
    scratch=$(mktemp -d)
    rsvg-convert -w 48 -h 48 "$prefix/share/icons/hicolor/scalable/apps/$id.svg" \
        -o "$scratch/rendered.png" || fail "the scalable icon does not render"
    convert "$scratch/rendered.png" -background white -flatten "$scratch/a.png"
    convert "$prefix/share/icons/hicolor/48x48/apps/$id.png" -background white -flatten \
        "$scratch/b.png"
    difference=$(compare -metric RMSE "$scratch/a.png" "$scratch/b.png" null: 2>&1 |
        sed -n 's/.*(\(.*\)).*/\1/p') || true
    rm -rf "$scratch"
    awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.15) }' ||
        fail "the scalable icon does not look like the 48-pixel one (RMSE ${difference:-?})"
}

# Fails unless the validator's output is empty of findings: its exit status reports neither the
# pedantic notes nor the information, so its lines are read instead.
appstream_clean() {
    local output
    output=$(appstreamcli "$@" --no-net --strict --pedantic --explain 2>&1) ||
        fail "appstreamcli $*: $output"
    if grep -qE '^[[:space:]]*[EWIP]: ' <<<"$output"; then
        fail "appstreamcli $*: $output"
    fi
}

check_metadata() {
    local prefix=$1 id=$2 metainfo=$1/share/metainfo/$2.metainfo.xml
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $id.desktop"
    # What the metadata promises about input is what the window gives: the mouse reaches every
    # control, the keyboard's Tab only the hidden button, the picker and the summer-time box.
    local controls
    controls=$(grep -o '<control>[a-z-]*</control>' "$metainfo" | tr '\n' ' ')
    [ "$controls" = "<control>pointing</control> " ] ||
        fail "the metadata claims the controls $controls; the window supports pointing alone"
    appstream_clean validate "$metainfo"
    appstream_clean validate-tree "$prefix"
}

# Debian's form for a compressed document: the best compression, and no file name or time stamp
# in the header, so that two builds of the same sources give the same bytes.
check_gzip_header() {
    local id1 id2 method flags m0 m1 m2 m3 extra
    read -r id1 id2 method flags m0 m1 m2 m3 extra _ < <(od -An -tu1 -N10 "$1")
    [ "$id1 $id2 $method" = "31 139 8" ] || fail "$1 is not compressed with gzip"
    if ((flags & 8)); then fail "$1 holds a file name"; fi
    [ "$m0$m1$m2$m3" = 0000 ] || fail "$1 holds a time stamp"
    [ "$extra" = 2 ] || fail "$1 is not compressed at the best level"
}

# Every warning a manual page gives in man (as lintian runs it), groff and mandoc (when installed;
# its style notes aside). The whatis line must parse too: apropos and lintian read it.
check_man_page_renders() {
    local page=$1 output
    output=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man -l $page"
    [ -z "$output" ] || fail "man --warnings $page: $output"
    output=$(zcat "$page" | groff -ww -z -k -Tutf8 -man 2>&1) || fail "groff $page: $output"
    [ -z "$output" ] || fail "groff -ww $page: $output"
    if command -v mandoc >/dev/null; then
        output=$(zcat "$page" | mandoc -Tlint -W warning 2>&1) || fail "mandoc $page: $output"
        [ -z "$output" ] || fail "mandoc -Tlint $page: $output"
    else
        echo "mandoc is not installed: $page not checked with mandoc -Tlint"
    fi
    output=$(lexgrog "$page" 2>&1) || fail "no whatis line in $page: $output"
    grep -q ': "tarvelin - .' <<<"$output" || fail "the whatis line of $page: $output"
}

# man finds the English page by default and the Polish one for `man -L pl`.
check_man_pages() {
    local prefix=$1 language page found
    for language in C pl; do
        page=$prefix/share/man/man1/tarvelin.1.gz
        [ "$language" = C ] || page=$prefix/share/man/$language/man1/tarvelin.1.gz
        found=$(MANPATH=$prefix/share/man man -L "$language" -w tarvelin 2>&1) ||
            fail "man -L $language finds no page: $found"
        [ "$found" = "$page" ] || fail "man -L $language finds $found, not $page"
        check_gzip_header "$page"
        check_man_page_renders "$page"
    done
}

check_documents() {
    check_gzip_header "$1/share/doc/tarvelin/changelog.gz"
}

check_installed_tree() {
    check_file_list "$@"
    check_program "$@"
    check_desktop_entry "$@"
    check_icons "$@"
    check_metadata "$@"
    check_man_pages "$@"
    check_documents "$@"
}
