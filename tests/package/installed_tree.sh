# Checks shared by the installation and the package tests; sourced, not run.
#
# check_installed_tree <prefix> <application id>: the prefix (for instance /usr inside an unpacked
# package) holds exactly the program, its desktop entry, its icons and its metadata, and each of
# them is what a desktop and a software centre expect.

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

check_metadata() {
    local prefix=$1 id=$2 metainfo=$1/share/metainfo/$2.metainfo.xml
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $id.desktop"
    # Any finding fails but the pedantic notes, which are printed.
    appstreamcli validate-tree --no-net --strict --pedantic --explain "$prefix" >&2 ||
        fail "appstreamcli validate-tree $prefix"
}

check_installed_tree() {
    check_file_list "$@"
    check_program "$@"
    check_desktop_entry "$@"
    check_icons "$@"
    check_metadata "$@"
}
