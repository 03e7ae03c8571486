#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""What Explorer, the Start menu and Windows read from tarvelin.exe, or the installer, before it
runs.

    program_resources.py <windres> <tarvelin.exe> <version> <icon folder>
    program_resources.py --installer <windres> <installer.exe> <version>

The resources, as the resource compiler reads them back from the program, must hold: one icon
whose pictures are the 16, 32, 48 and 256 pixel suns of the icon folder, byte for byte; a
version resource with the version and the product name; and a manifest that asks for
per-monitor DPI awareness (version 2) and no elevation. The installer's must hold a version
resource (Properties, Details) with the product name and the version.
"""

import struct
import subprocess
import sys
import tempfile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
ICON_SIZES = (16, 32, 48, 256)


def name_or_id(data, at):
    """A resource's type or name: a number after 0xFFFF, or a zero-ended UTF-16 string."""
    if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0]:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def resources(path):
    """Each resource of a .res file as ((type, name), data)."""
    with open(path, "rb") as file:
        data = file.read()
    found, at = {}, 0
    while at + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind, after = name_or_id(data, at + 8)
        name, _ = name_or_id(data, after)
        body = data[at + header:at + header + size]
        if size:  # the file opens with an empty entry
            found[(kind, name)] = body
        at = (at + header + size + 3) & ~3
    return found


def version_text(block, key):
    """A value of the version resource's strings, which are UTF-16."""
    marker = (key + "\0").encode("utf-16-le")
    at = block.find(marker)
    if at < 0:
        return None
    at += len(marker)
    at += (4 - at % 4) % 4  # the value starts on a 32-bit boundary
    end = at
    while block[end:end + 2] != b"\0\0":
        end += 2
    return block[at:end].decode("utf-16-le")


def read_resources(windres, program):
    with tempfile.NamedTemporaryFile(suffix=".res") as res:
        read = subprocess.run([windres, "-i", program, "-O", "res", "-o", res.name],
                              capture_output=True, text=True)
        if read.returncode != 0:
            sys.exit(f"FAIL: the resources cannot be read: {read.stderr.strip()}")
        return resources(res.name)


def version_failures(found, expected):
    block = found.get((RT_VERSION, 1), b"")
    failures = []
    for key, want in expected:
        got = version_text(block, key)
        if got != want:
            failures.append(f"the version resource's {key} is {got!r}, not {want!r}")
    return failures


def check_installer(windres, installer, version):
    failures = version_failures(read_resources(windres, installer),
                                (("ProductName", "Tarvelin"), ("ProductVersion", version),
                                 ("FileVersion", version)))
    for failure in failures:
        print(f"FAIL: the installer: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"the installer: version {version}, product Tarvelin")


def main(windres, program, version, icons):
    failures = []
    found = read_resources(windres, program)

    groups = [data for (kind, _), data in found.items() if kind == RT_GROUP_ICON]
    if len(groups) != 1:
        failures.append(f"{len(groups)} icons, not one")
    else:
        count = struct.unpack_from("<H", groups[0], 4)[0]
        for entry in range(count):
            width, _, _, _, _, _, _, ident = struct.unpack_from("<BBBBHHIH", groups[0],
                                                                6 + 14 * entry)
            size = width or 256
            with open(f"{icons}/sun-{size}.png", "rb") as file:
                if found.get((RT_ICON, ident)) != file.read():
                    failures.append(f"the icon's {size}-pixel picture is not sun-{size}.png")
        sizes = sorted(struct.unpack_from("<B", groups[0], 6 + 14 * i)[0] or 256
                       for i in range(count))
        if tuple(sizes) != ICON_SIZES:
            failures.append(f"the icon has the sizes {sizes}, not {list(ICON_SIZES)}")

    failures += version_failures(found, (("ProductName", "Tarvelin"), ("FileVersion", version),
                                         ("ProductVersion", version),
                                         ("OriginalFilename", "tarvelin.exe")))

    manifest = found.get((RT_MANIFEST, 1), b"").decode("utf-8", "replace")
    for part in ("<dpiAwareness", ">PerMonitorV2</dpiAwareness>", 'level="asInvoker"'):
        if part not in manifest:
            failures.append(f"the manifest lacks {part}")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"tarvelin.exe: the icon of {len(ICON_SIZES)} sizes, version {version}, product "
          f"Tarvelin, per-monitor DPI awareness (v2)")


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "--installer":
        check_installer(*sys.argv[2:])
    elif len(sys.argv) == 5:
        main(*sys.argv[1:])
    else:
        sys.exit(__doc__)
