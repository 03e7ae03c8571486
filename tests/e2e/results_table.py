# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The drivers' answers: expected_results.tsv, a table of inputs and what the window shows for
them, computed by an independent model of the calculation (tests/model), and the form every
result text has whatever the inputs.

A driver compares the window exactly wherever its inputs are a row of the table; between rows it
checks what it can know without the code under test: the form of the texts, that they changed
when an input changed and that the same inputs show the same texts. A row the model marks (its
texts depend on how wide the arithmetic is) is no answer: the table leaves it out of its rows,
so that a driver treats its inputs as any inputs between rows.
"""

import csv
import datetime
import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "expected_results.tsv")
COLUMNS = 12

# A result as "%5.2f" writes it: an optional minus, digits, the separator, two digits, padded
# with blanks on the left to five characters.
NUMBER = re.compile(r"-?[0-9]+[.,][0-9]{2}")


def error_text(field_text):
    """The error box's text for a field the recalculation rejects, as the table's error rows
    give it."""
    return f"'{field_text}' is not a valid integer value."


class Row:
    """One row: the inputs (a date, a datetime.time, the summer-time box, the four field texts)
    and either the two result texts (with ".") or the error box's text; marked where the
    binary64 evaluation of the model gives other texts (then self.binary64 holds them)."""

    def __init__(self, columns, line):
        date, clock, summer, *fields = columns[:7]
        altitude, azimuth, error, self.note, binary64 = columns[7:]
        self.date = datetime.date.fromisoformat(date)
        self.clock = datetime.time.fromisoformat(clock)
        if summer not in ("summer", "winter"):
            raise ValueError(f"line {line}: {summer!r} is neither summer nor winter")
        self.summer = summer == "summer"
        self.fields = tuple(fields)
        if bool(error) == bool(altitude or azimuth):
            raise ValueError(f"line {line}: a row has either two results or an error")
        self.results = None if error else (altitude, azimuth)
        self.error = error or None
        self.binary64 = binary64 or None
        self.line = line

    def key(self):
        return (self.date, self.clock, self.summer, self.fields)

    def __repr__(self):
        inputs = (f"{self.date} {self.clock} {'summer' if self.summer else 'winter'} "
                  f"{list(self.fields)}")
        return f"{inputs} -> {self.results or self.error!r} (line {self.line}: {self.note})"


class Table:
    """The rows that are answers (self.rows) and those the model marks (self.marked)."""

    def __init__(self, path=TABLE):
        every = []
        with open(path, encoding="utf-8", newline="") as f:
            numbered = [(number, line) for number, line in enumerate(f, 1)
                        if line.strip() and not line.startswith("#")]
        for (number, _), columns in zip(numbered, csv.reader(
                [line for _, line in numbered], delimiter="\t")):
            if len(columns) != COLUMNS:
                raise ValueError(f"{path}, line {number}: {len(columns)} columns, not {COLUMNS}")
            every.append(Row(columns, number))
        seen = {}
        for row in every:
            if seen.setdefault(row.key(), row) is not row:
                raise ValueError(f"{path}: line {row.line} repeats line {seen[row.key()].line}")
        self.rows = [row for row in every if row.binary64 is None]
        self.marked = [row for row in every if row.binary64 is not None]
        self.by_key = {row.key(): row for row in self.rows}

    def find(self, date, clock, summer, fields):
        """The answer row of exactly these inputs, or None (a marked row is none)."""
        return self.by_key.get((date, clock, summer, tuple(fields)))

    def results(self, date, clock, summer, fields, separator="."):
        """The two texts the table gives for these inputs, with the separator given."""
        row = self.find(date, clock, summer, fields)
        if row is None or row.results is None:
            raise KeyError(f"no result row for {date} {clock} summer={summer} {list(fields)}")
        return localised(row.results, separator)

    def rows_with_results(self):
        return [row for row in self.rows if row.results]

    def error_rows(self):
        return [row for row in self.rows if row.error]

    def error_for(self, fields):
        """The error box's text for these field texts, from the table's error rows; the box
        names the failing field alone, whatever the date, time and box."""
        texts = {row.error for row in self.error_rows() if row.fields == tuple(fields)}
        if len(texts) != 1:
            raise KeyError(f"the table has {len(texts)} error texts for the fields "
                           f"{list(fields)}, not one")
        return texts.pop()


def localised(texts, separator):
    return tuple(text.replace(".", separator) for text in texts)


def well_formed(text, separator):
    """Whether a result text has the form every result has: "-?digits<separator>dd" padded to
    five characters, with the regional separator."""
    number = text.lstrip(" ")
    return (NUMBER.fullmatch(number) is not None and separator in number and
            len(text) == max(5, len(number)))
