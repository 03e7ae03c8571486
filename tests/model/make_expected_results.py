#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Makes tests/e2e/expected_results.tsv, the end-to-end drivers' answers, from the documented
model in solar_model.py: each row's inputs and note are kept, its texts computed anew.

Every row is computed twice, with every step evaluated in binary64 and in a wider type (numpy's
longdouble, or mpmath where that is no wider); the working values are binary64 in both. Where
the two give different texts the row is marked: its last column holds the binary64 texts, and
the drivers do not hold the program to it (results_table.py leaves it out).

    make_expected_results.py            writes the table anew
    make_expected_results.py --check    says which rows differ from the committed table
"""

import argparse
import csv
import datetime
import io
import os
import sys
import time

import solar_model

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.normpath(os.path.join(HERE, os.pardir, "e2e", "expected_results.tsv"))
INPUTS = 7  # the date, the time, the box and the four fields

HEAD = """\
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# What the window shows for given inputs: the end-to-end drivers' answers (results_table.py
# reads it). One row a line, tab-separated, every column in double quotes so that blanks and
# empty texts show:
#   date (yyyy-mm-dd), time (hh:mm:ss, as the picker shows it), summer or winter (the box),
#   the texts of Edit10 to Edit13 (latitude degrees and hundredths, longitude degrees and
#   hundredths), then either the altitude and the azimuth as the labels show them in the C
#   locale ("%5.2f": padded to 5, "." as the separator) and an empty error, or two empty
#   results and the text of the error box, captioned "Tarvelin" (the labels keep what they
#   showed); then a note; last, empty where the row is an answer, else the marker below.
#
# How the rows are made: the inputs and the notes are chosen by hand (the examples and rules of
# the user documentation, the starts under a pinned clock, the places the drivers type, the
# fields' hexadecimal and blank rules, failing fields, and places and dates drawn over 1600-2400
# and the fields' whole range); every other column is written by the generator,
# tests/model/make_expected_results.py. It computes the texts from the model of the user
# documentation and docs/accuracy.md, written afresh in Python (tests/model/solar_model.py)
# without the program or its code: the day number, the solar model step by step, the angle
# reduction, arcsine and arccosine through atan2 and a square root, the meridian and the poles
# as docs/accuracy.md gives them, the fields' whole-number rules, "%5.2f" with halves away from
# zero and no minus on a zero, and the error box's text. Each working value is stored as a
# binary64 float; each row is computed twice, every step evaluated once in binary64 and once in
# a wider type (numpy's longdouble). The texts are the wider evaluation's. How close the model
# comes to the Sun's true place is docs/accuracy.md's matter, not this table's.
#
# A row whose texts the two evaluations disagree on carries, in its last column, "binary64:"
# and that evaluation's texts; such a row is not an answer: the drivers leave it out.
#
# To add a row, add its inputs and note with any texts (twelve columns) and run the generator;
# the unit test expected_results_table fails while the committed table differs from what it
# computes.
"""


def read_rows(path):
    """The committed rows as lists of columns (comments and blank lines left out)."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = [line for line in f if line.strip() and not line.startswith("#")]
    return list(csv.reader(lines, delimiter="\t"))


def inputs_of(columns):
    date, clock, box, *fields = columns[:INPUTS]
    if box not in ("summer", "winter"):
        raise ValueError(f"{box!r} is neither summer nor winter")
    return (datetime.date.fromisoformat(date), datetime.time.fromisoformat(clock),
            box == "summer", tuple(fields))


def texts_of(results):
    """One evaluation's texts as the marker column gives them."""
    altitude, azimuth, error = results
    return error if error else f"{altitude} / {azimuth}"


def computed_row(columns, narrow, wide, mended=True):
    """The row with its texts computed: the inputs and the note kept. (Without the program's
    mends, for the model's own tests only.)"""
    inputs = inputs_of(columns)
    note = columns[10] if len(columns) > 10 else ""
    narrow_texts = solar_model.recalculate(narrow, *inputs, mended=mended)
    wide_texts = solar_model.recalculate(wide, *inputs, mended=mended)
    marker = "" if narrow_texts == wide_texts else f"binary64: {texts_of(narrow_texts)}"
    return list(columns[:INPUTS]) + list(wide_texts) + [note, marker]


def table_text(rows):
    out = io.StringIO()
    out.write(HEAD)
    csv.writer(out, delimiter="\t", quoting=csv.QUOTE_ALL, lineterminator="\n").writerows(rows)
    return out.getvalue()


def computed_table(path=TABLE):
    """(the table's text as the generator writes it, its rows, the wide arithmetic's name)."""
    narrow, wide = solar_model.Binary64(), solar_model.wide_arithmetic()
    rows = [computed_row(columns, narrow, wide) for columns in read_rows(path)]
    return table_text(rows), rows, wide.name


def differences(path=TABLE):
    """What differs between the committed table and the computed one, a line each."""
    text, rows, _ = computed_table(path)
    with open(path, encoding="utf-8", newline="") as f:
        committed = f.read()
    if committed == text:
        return []
    found = []
    if not committed.startswith(HEAD):
        found.append("the head comment is not the generator's")
    committed_rows = read_rows(path)
    for number, (old, new) in enumerate(zip(committed_rows, rows), 1):
        if old != new:
            found.append(f"row {number}: committed {old}\n        computed  {new}")
    if not found:
        found.append("the layout differs (quoting, blank lines or comments among the rows)")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed table instead of writing it")
    parser.add_argument("--table", default=TABLE, help="the table (default: %(default)s)")
    args = parser.parse_args()
    started = time.monotonic()
    if args.check:
        found = differences(args.table)
        for line in found:
            print(line)
        print(f"{'differs' if found else 'agrees'}: {args.table} "
              f"({time.monotonic() - started:.2f} s)")
        return 1 if found else 0
    text, rows, wide_name = computed_table(args.table)
    with open(args.table, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    marked = [row for row in rows if row[-1]]
    print(f"{len(rows)} rows, binary64 and {wide_name}; {len(marked)} marked "
          f"({time.monotonic() - started:.2f} s)")
    for row in marked:
        print(f"  marked: {row}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
