#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Writes a Windows icon file that holds the given PNG pictures as they are.

    make_icon.py <output.ico> <picture.png>...

Since Windows Vista an icon's pictures may be PNG files of any size, so the pictures go in
unchanged, their pixels and transparency exactly the source's. Each must be square and at most
256 pixels wide. The output is rewritten only when it changes.
"""

import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, path):
    """Width and height from the PNG's header chunk, which comes first."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit(f"{path}: not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"{path}: {width}x{height}; an icon's picture is square, at most 256 wide")
    return width


def icon(pictures):
    """ICONDIR, then one ICONDIRENTRY a picture, then the pictures."""
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, bodies = b"", b""
    for size, data in pictures:
        # A width or height of 256 is written as 0; no palette, one plane, 32 bits a pixel.
        side = size % 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        bodies += data
        offset += len(data)
    return header + entries + bodies


def main(output, paths):
    pictures = []
    for path in paths:
        with open(path, "rb") as file:
            data = file.read()
        pictures.append((png_size(data, path), data))
    content = icon(sorted(pictures, key=lambda picture: picture[0]))
    try:
        with open(output, "rb") as file:
            if file.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(output, "wb") as file:
        file.write(content)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
