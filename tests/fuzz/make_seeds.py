#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Writes the seed corpus of the fuzz targets into corpus/<target>/, from the documented
examples of the whole-number conversion, the result formatting and the recalculation. The
layouts are those the targets read (see the comment at the top of each target)."""

import datetime
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent

# Field texts: accepted and refused whole numbers, with their edge cases.
TEXTS = {
    "decimal": "50", "hundredths": "16", "negative": "-19", "plus": "+16", "blanks": "   7",
    "dollar-hex": "$1F", "x-hex": "x1f", "0x-hex": "0X1F", "minus-hex": "-$1F",
    "all-f": "$FFFFFFFF", "int32-max": "2147483647", "int32-min": "-2147483648",
    "too-large": "2147483648", "hex-too-long": "$100000000", "leading-zeros": "-000002147483648",
    "empty": "", "lone-minus": "-", "trailing-blank": "50 ", "tab": "\t50",
    "sign-blank": "- 5", "comma": "1,5", "polish": "zażółć", "fullwidth-digit": "\uff15",
}

# Results to format: the documented ones, halves on both sides, zero with a sign bit.
VALUES = {
    "altitude": 23.67, "azimuth": 188.52, "padded": 5.5, "negative": -12.3456,
    "carry": 359.996, "small-negative": -0.004, "half": 0.125, "negative-half": -0.125,
    "below-half": 2.675, "half-in-18-digits": 1000.005, "negative-zero": -0.0,
    "tiny": 5e-324, "large": 1e20, "largest": 1.7976931348623157e308,
}

EPOCH = datetime.date(1, 1, 1)


def recalculation(date, time, summer, comma, fields):
    days = (date - EPOCH).days
    msecs = ((time.hour * 60 + time.minute) * 60 + time.second) * 1000 + time.microsecond // 1000
    flags = (1 if summer else 0) | (2 if comma else 0)
    return struct.pack("<IIB", days, msecs, flags) + "\n".join(fields).encode()


D, T = datetime.date, datetime.time
KRAKOW = ("50", "16", "19", "1")
RECALCULATIONS = {
    "krakow": (D(2009, 11, 5), T(12, 0), False, False, KRAKOW),
    "krakow-comma": (D(2009, 11, 5), T(12, 0), False, True, KRAKOW),
    "epoch-equator": (D(2000, 1, 1), T(12, 0), False, False, ("0", "0", "0", "0")),
    "summer": (D(2024, 6, 21), T(14, 30), True, False, ("52", "13", "21", "0")),
    "equinox": (D(2024, 3, 20), T(6, 0), False, False, KRAKOW),
    "west-edge": (D(2023, 12, 21), T(8, 15), False, False, ("50", "16", "-180", "0")),
    "east-edge": (D(2024, 9, 22), T(18, 0), True, False, ("50", "16", "180", "0")),
    "pole": (D(2024, 12, 21), T(10, 0), False, False, ("90", "0", "19", "1")),
    "pole-midnight": (D(1999, 12, 31), T(23, 59), False, False, ("90", "0", "0", "0")),
    "meridian": (D(2024, 5, 10), T(12, 23), False, False, ("50", "16", "8", "35")),
    "seconds-ignored": (D(2009, 11, 5), T(9, 5, 59), False, False, KRAKOW),
    "hex-and-blanks": (D(987, 3, 4), T(9, 5), True, False, ("$1F", "  +5", "-19", "1")),
    "emptied-field": (D(2009, 11, 5), T(12, 0), False, False, ("50", "", "19", "1")),
    "lone-minus": (D(2009, 11, 5), T(12, 0), False, False, ("50", "16", "-", "1")),
    "trailing-blank": (D(2009, 11, 5), T(12, 0), False, False, ("50 ", "16", "19", "1")),
    "first-day": (D(1, 1, 1), T(0, 0), False, False,
                  ("2147483647", "2147483647", "-2147483647", "-2147483647")),
    "last-moment": (D(9999, 12, 31), T(23, 59, 59, 999000), True, True,
                    ("-2147483648", "-2147483647", "2147483647", "2147483647")),
}


def write(target, name, data):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    for name, text in TEXTS.items():
        write("whole_number_fuzz", name, text.encode())
    for name, value in VALUES.items():
        write("fixed_point_fuzz", name, struct.pack("<d", value))
        write("fixed_point_fuzz", name + "-comma", struct.pack("<dH", value, ord(",")))
    for name, inputs in RECALCULATIONS.items():
        write("recalculate_fuzz", name, recalculation(*inputs))


if __name__ == "__main__":
    main()
