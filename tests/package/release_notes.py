#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The newest release is told three times: in CHANGELOG.md, in the Debian changelog the package
installs and in the <releases> of the AppStream metadata. All three must name the version the
build carries, the same date and, word for word, the same notes."""

import argparse
import email.utils
import itertools
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


class Release:
    def __init__(self, source, version, date, notes):
        self.source = source
        self.version = version
        self.date = date
        self.notes = [" ".join(note.split()) for note in notes]

    def __str__(self):
        return f"{self.source}: {self.version} of {self.date}"


def from_markdown(path):
    """The first release section of a Keep a Changelog file: its list items, whatever the
    category (Added, Changed...), a wrapped item's lines joined."""
    heading = re.compile(r"^## \[(?P<version>[^\]]+)\] - (?P<date>\d{4}-\d{2}-\d{2})\s*$")
    release, notes = None, []
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.rstrip("\n")
            if release is None:
                match = heading.match(line)
                if match:
                    release = match
                continue
            if line.startswith("## "):
                break
            if line.startswith("- "):
                notes.append(line[2:])
            elif line.startswith("  ") and notes:
                notes[-1] += " " + line.strip()
    if release is None:
        sys.exit(f"FAIL: {path} has no release section '## [version] - yyyy-mm-dd'")
    return Release(path, release["version"], release["date"], notes)


def from_debian(path):
    """The newest entry of a Debian changelog, as dpkg reads it; any complaint of dpkg's fails."""
    def field(name):
        run = subprocess.run(["dpkg-parsechangelog", "-l", path, "-S", name],
                             capture_output=True, text=True, check=False)
        if run.returncode != 0 or run.stderr:
            sys.exit(f"FAIL: dpkg-parsechangelog {path}: {run.stderr.strip()}")
        return run.stdout.rstrip("\n")

    stamp = field("Date")
    when = email.utils.parsedate_to_datetime(stamp)
    # dpkg takes the day of the week on trust; the date itself decides it.
    if stamp.split(",")[0] != when.strftime("%a"):
        sys.exit(f"FAIL: {path}: {stamp} is a {when.strftime('%A')}")
    date = when.date().isoformat()
    notes = []
    # The entry as written, after its heading line; "." stands for an empty line.
    changes = field("Changes").strip("\n").splitlines()
    for line in changes[1:]:
        if line.startswith("  * "):
            notes.append(line[4:])
        elif line.startswith("    ") and notes:
            notes[-1] += " " + line.strip()
        elif line not in ("", "."):
            sys.exit(f"FAIL: {path}: a line that is no note: {line!r}")
    return Release(path, field("Version"), date, notes)


def from_metainfo(path):
    """The first <release>: its list items in the untranslated language."""
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    release = ET.parse(path).getroot().find("releases/release")
    if release is None:
        sys.exit(f"FAIL: {path} has no <releases><release>")
    notes = ["".join(item.itertext()) for item in release.iterfind("description/ul/li")
             if lang not in item.attrib]
    return Release(path, release.get("version"), release.get("date"), notes)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--version", required=True)
    parser.add_argument("--changelog-md", required=True)
    parser.add_argument("--debian-changelog", required=True)
    parser.add_argument("--metainfo", required=True)
    args = parser.parse_args()

    releases = [from_markdown(args.changelog_md), from_debian(args.debian_changelog),
                from_metainfo(args.metainfo)]
    failed = False
    for release in releases:
        if release.version != args.version:
            print(f"FAIL: {release} is not the version built, {args.version}")
            failed = True
        if not release.notes:
            print(f"FAIL: {release} has no notes")
            failed = True
    first = releases[0]
    for other in releases[1:]:
        if other.date != first.date:
            print(f"FAIL: {other} differs in date from {first}")
            failed = True
        if other.notes != first.notes:
            print(f"FAIL: the notes of {other} differ from those of {first}:")
            pairs = itertools.zip_longest(first.notes, other.notes, fillvalue="(none)")
            mine, theirs = next((a, b) for a, b in pairs if a != b)
            print(f"  {first.source}: {mine}\n  {other.source}: {theirs}")
            failed = True
    if failed:
        return 1
    print(f"release {first.version} of {first.date}: {len(first.notes)} notes, alike in all three")
    return 0


if __name__ == "__main__":
    sys.exit(main())
