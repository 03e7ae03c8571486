#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The independent model against the examples of the user documentation, in both evaluations,
and the committed end-to-end table against what the model computes for its rows.

The answers here are the documentation's own (its worked examples, the calendar of Python's
datetime for the day number); none comes from the program.
"""

import datetime
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, os.pardir, "e2e"))

import make_expected_results  # noqa: E402
import results_table  # noqa: E402
import solar_model as model  # noqa: E402

BOTH = (model.Binary64(), model.wide_arithmetic())


def position(a, date, clock, zone_hours, latitude, longitude, mended=True):
    return model.Position(a, date.year, date.month, date.day, clock.hour, clock.minute, 0,
                          zone_hours, latitude, longitude, mended)


def day(text):
    return datetime.date.fromisoformat(text)


def clock(text):
    return datetime.time.fromisoformat(text)


class DayNumber(unittest.TestCase):
    def test_documented_examples(self):
        cases = [  # date, hour, minute, zone hours, day number
            ("2000-01-01", 1, 0, 1, -0.5),
            ("2000-01-01", 13, 0, 1, 0.0),
            ("2009-11-05", 12, 0, 1, 3595.5 + 11 / 24),
            ("2009-11-05", 0, 30, 2, 3595.5 - 0.0625),
        ]
        for a in BOTH:
            for date, hour, minute, zone, expected in cases:
                with self.subTest(arithmetic=a.name, date=date, hour=hour, zone=zone):
                    d = day(date)
                    self.assertEqual(model.day_number(a, d.year, d.month, d.day, hour, minute,
                                                      0, zone), expected)

    def test_the_last_of_february_and_the_first_of_march_are_a_day_apart(self):
        a = model.Binary64()
        for year in (1600, 1700, 1800, 1900, 2000, 2023, 2024, 2100, 2400, 9999):
            last = 29 if (year % 4 == 0 and year % 100 != 0) or year % 400 == 0 else 28
            with self.subTest(year=year):
                self.assertEqual(model.day_number(a, year, 3, 1, 12, 0, 0, 0)
                                 - model.day_number(a, year, 2, last, 12, 0, 0, 0), 1)

    def test_the_julian_date_over_the_proleptic_gregorian_years(self):
        """At 00:00 UT, the day number is the Julian Date minus 2451545: Python's day count
        plus 1721424.5, minus 2451545. Every month's first and last day, every year."""
        a = model.Binary64()
        for year in range(1, 10000):
            for month in range(1, 13):
                last = (datetime.date(year + month // 12, month % 12 + 1, 1)
                        - datetime.timedelta(days=1)) if year < 9999 or month < 12 else \
                    datetime.date(9999, 12, 31)
                for date in (datetime.date(year, month, 1), last):
                    expected = date.toordinal() + 1721424.5 - 2451545
                    got = model.day_number(a, date.year, date.month, date.day, 1, 0, 0, 1)
                    if got != expected:
                        self.fail(f"{date}: {got}, not {expected}")


class SunPosition(unittest.TestCase):
    ROWS = [  # date, clock, zone hours, latitude, longitude, altitude, azimuth
        ("2009-11-05", "12:00", 1, 50.16, 19.01, "23.67", "188.52"),
        ("2000-01-01", "12:00", 1, 0, 0, "62.30", "147.34"),
        ("2024-06-21", "14:30", 2, 52.13, 21, "54.21", "227.47"),
        ("2024-03-20", "06:00", 1, 50.16, 19.01, " 1.41", "91.64"),
        ("2023-12-21", "08:15", 1, 50.16, -180, "-29.97", "268.54"),
        ("2024-09-22", "18:00", 2, 50.16, 180, "-17.62", "67.72"),
    ]

    def test_documented_rows(self):
        for a in BOTH:
            for date, time, zone, latitude, longitude, altitude, azimuth in self.ROWS:
                with self.subTest(arithmetic=a.name, date=date, time=time):
                    p = position(a, day(date), clock(time), zone, latitude, longitude)
                    self.assertEqual((model.fixed(p.altitude), model.fixed(p.azimuth)),
                                     (altitude, azimuth))

    def test_documented_working_values(self):
        cases = [  # row, quantity, value, decimals as documented
            (0, "d", 3595.958333, 6), (0, "L", 224.8070, 4), (0, "lam", 223.1599, 4),
            (0, "alpha", 220.7064, 4), (0, "delta", -15.7878, 4), (0, "E", 16.402, 3),
            (0, "Hn", 8.1105, 4),
            (3, "E", 1432.59, 2), (3, "V", 362.158, 3), (3, "W", 2.158, 3),
            (4, "V", -194.459, 3), (4, "W", 165.541, 3), (4, "H", 469.291, 3),
            (4, "Hn", 109.291, 3),
        ]
        for a in BOTH:
            for row, name, value, decimals in cases:
                date, time, zone, latitude, longitude, _, _ = self.ROWS[row]
                with self.subTest(arithmetic=a.name, row=row + 1, quantity=name):
                    p = position(a, day(date), clock(time), zone, latitude, longitude)
                    self.assertAlmostEqual(getattr(p, name), value, delta=0.5 * 10**-decimals)

    def test_reduce_angle(self):
        for a in BOTH:
            for x, expected in ((725, 5), (720, 0), (-0.5, 359.5), (-360, 360), (-725, 355),
                                (360, 0), (0, 0), (359.5, 359.5)):
                with self.subTest(arithmetic=a.name, x=x):
                    self.assertEqual(model.reduce_angle(a, float(x)), expected)

    def test_the_four_tests_that_make_w(self):
        """Each test made on V, a later match overriding an earlier one; beyond the spin ranges
        the result need not lie in [0, 360)."""
        cases = [(-0.5, 359.5), (-360, 0), (-361, 359), (-800, -80), (0, 0), (359.5, 359.5),
                 (360, 0), (400, 40), (800, 440)]
        for a in BOTH:
            for v, w in cases:
                with self.subTest(arithmetic=a.name, V=v):
                    self.assertEqual(model.Position.hour_angle_correction(a, float(v)), w)

    def test_the_sun_on_the_meridian_has_the_azimuth_180(self):
        """Hn within a millionth of a degree of 0: the formula as it stands can fail there,
        the program's gives exactly 180 (docs/accuracy.md)."""
        for a in BOTH:
            with self.subTest(arithmetic=a.name):
                p = position(a, day("2024-05-10"), clock("12:23"), 1, 50.16, 8.35)
                self.assertLess(min(p.Hn, 360 - p.Hn), 1e-6)
                self.assertEqual(p.azimuth, 180)

    def test_the_unclamped_arccosine_faults_where_rounding_carries_it_past_one(self):
        wide = model.wide_arithmetic()
        with self.assertRaisesRegex(model.Fault, f"^{model.INVALID}$"):
            position(wide, day("2024-05-10"), clock("12:23"), 1, 50.16, 8.35, mended=False)
        self.assertEqual(model.recalculate(wide, day("2024-05-10"), clock("12:23:00"), False,
                                           ("50", "16", "8", "35"), mended=False),
                         ("", "", "Invalid floating point operation."))

    def test_at_the_poles_the_azimuth_is_its_limit(self):
        """Latitude 90 gives a result, whose azimuth is the one a place a hundredth of a degree
        from the pole has, within the little it turns over that hundredth."""
        for a in BOTH:
            for latitude, near in ((90.0, 89.99), (-90.0, -89.99)):
                for date, time in (("2024-12-21", "10:00"), ("1999-12-31", "23:59"),
                                   ("2024-06-21", "14:30")):
                    with self.subTest(arithmetic=a.name, latitude=latitude, date=date):
                        at = position(a, day(date), clock(time), 1, latitude, 19.01)
                        by = position(a, day(date), clock(time), 1, near, 19.01)
                        turn = abs(at.azimuth - by.azimuth)
                        self.assertLess(min(turn, 360 - turn), 0.01)
                        self.assertLess(abs(at.altitude - by.altitude), 0.011)

    def test_the_pole_altitude_is_the_same_in_every_evaluation(self):
        for a in BOTH:
            for mended in (True, False):
                with self.subTest(arithmetic=a.name, mended=mended):
                    p = position(a, day("1999-12-31"), clock("23:59"), 1, 90.0, 0.0, mended)
                    self.assertEqual(model.fixed(p.altitude), "-23.08")


class Texts(unittest.TestCase):
    def test_whole_numbers(self):
        cases = [  # text, value or None where refused
            ("50", 50), ("  50", 50), ("+16", 16), ("-19", -19), ("007", 7),
            ("$1F", 31), ("x1f", 31), ("X1F", 31), ("0x1F", 31), ("0X1f", 31), ("-$14", -20),
            ("$FFFFFFFF", -1), ("$80000000", -2**31), ("$7FFFFFFF", 2**31 - 1),
            ("$000000001", 1), ("-x1E", -30),
            ("2147483647", 2**31 - 1), ("-2147483648", -2**31),
            ("2147483648", None), ("-2147483649", None), ("$123456789", None),
            ("", None), ("   ", None), ("+", None), ("-", None), ("- 1", None), ("+ 1", None),
            ("50 ", None), ("\t50", None), ("5x", None), ("0x", None), ("$", None), ("x", None),
            ("1.5", None), ("$G", None), ("--1", None), ("+-1", None), ("0x-1", None),
            ("\u0665", None),
        ]
        for text, value in cases:
            with self.subTest(text=text):
                self.assertEqual(model.whole_number(text), value)

    def test_fixed(self):
        cases = [  # value, text
            (5.5, " 5.50"), (-12.3456, "-12.35"), (359.996, "360.00"), (-0.004, " 0.00"),
            (0.125, " 0.13"), (-0.125, "-0.13"), (0.375, " 0.38"), (-0.001, " 0.00"),
            (-0.005, "-0.01"), (0.0, " 0.00"), (-0.0, " 0.00"), (23.67, "23.67"),
            # Binary values below the half: 2.67499999999999982..., 1.00499999999999989...
            (2.675, " 2.67"), (1.005, " 1.00"), (1234567.891, "1234567.89"),
        ]
        for value, text in cases:
            with self.subTest(value=value):
                self.assertEqual(model.fixed(value), text)

    def test_error_box_text(self):
        cases = [
            ("'' is not a valid integer value", "'' is not a valid integer value."),
            ("Invalid floating point operation", "Invalid floating point operation."),
            ("ends in a full stop.", "ends in a full stop."),
            ("ends in a blank ", "ends in a blank "),
            ("ends in a slash/", "ends in a slash/."),
        ]
        for message, text in cases:
            with self.subTest(message=message):
                self.assertEqual(model.error_box_text(message), text)


class Recalculation(unittest.TestCase):
    EXAMPLE = (day("2009-11-05"), clock("12:00:00"), False, ("50", "16", "19", "1"))

    def test_documented_example(self):
        for a in BOTH:
            with self.subTest(arithmetic=a.name):
                self.assertEqual(model.recalculate(a, *self.EXAMPLE), ("23.67", "188.52", ""))

    def test_inputs_read_alike(self):
        """Pairs of inputs the documentation says the window reads alike."""
        date, time, summer, place = self.EXAMPLE
        pairs = [
            ((date, clock("09:05:59"), summer, place), (date, clock("09:05:00"), summer, place)),
            ((date, time, summer, ("$1F", "0", "19", "1")), (date, time, summer,
                                                             ("31", "0", "19", "1"))),
            ((date, time, True, place), (date, clock("11:00:00"), False, place)),
            ((date, time, summer, ("50", "16", "-19", "1")),
             (date, time, summer, ("50", "16", "-18", "-99"))),
        ]
        for a in BOTH:
            for one, other in pairs:
                with self.subTest(arithmetic=a.name, inputs=one):
                    self.assertEqual(model.recalculate(a, *one), model.recalculate(a, *other))

    def test_the_first_failing_field_is_named(self):
        date, time, summer, _ = self.EXAMPLE
        cases = [
            (("50", "", "19", "1"), "'' is not a valid integer value."),
            (("50 ", "16", "19", "1"), "'50 ' is not a valid integer value."),
            (("50", "a", "b", "1"), "'a' is not a valid integer value."),
            (("50", "16", "-", ""), "'-' is not a valid integer value."),
        ]
        for fields, error in cases:
            with self.subTest(fields=fields):
                self.assertEqual(model.recalculate(model.Binary64(), date, time, summer, fields),
                                 ("", "", error))


class Table(unittest.TestCase):
    def test_the_committed_table_is_what_the_model_computes(self):
        found = make_expected_results.differences()
        if found:
            self.fail("tests/e2e/expected_results.tsv differs from what "
                      "tests/model/make_expected_results.py computes (run it to write it):\n"
                      + "\n".join(found))
        # And the drivers read it: twelve columns a row, no inputs twice.
        self.assertTrue(results_table.Table(make_expected_results.TABLE).rows)

    def test_the_wide_evaluations_agree(self):
        """numpy's longdouble and mpmath at the x87 width give the table the same texts."""
        try:
            other = model.MpMath64()
        except ImportError:
            self.skipTest("mpmath is not installed")
        wide = model.wide_arithmetic()
        for columns in make_expected_results.read_rows(make_expected_results.TABLE):
            inputs = make_expected_results.inputs_of(columns)
            with self.subTest(row=columns):
                self.assertEqual(model.recalculate(wide, *inputs),
                                 model.recalculate(other, *inputs))

    def test_a_row_the_evaluations_disagree_on_is_marked_and_left_out(self):
        """Without the pole's limit the azimuth at latitude 90 is rounding noise that differs
        between the evaluations, while the altitude does not."""
        pole = ["1999-12-31", "23:59:00", "winter", "90", "0", "0", "0", "", "", "", "pole"]
        example = ["2009-11-05", "12:00:00", "winter", "50", "16", "19", "1", "", "", "",
                   "example"]
        narrow, wide = model.Binary64(), model.wide_arithmetic()
        mended = make_expected_results.computed_row(pole, narrow, wide)
        self.assertEqual(mended[-1], "")
        marked = make_expected_results.computed_row(pole, narrow, wide, mended=False)
        self.assertEqual(marked[7], "-23.08")
        self.assertTrue(marked[-1].startswith("binary64: -23.08 / "), marked[-1])
        self.assertNotIn(marked[8], marked[-1])

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "table.tsv")
            with open(path, "w", encoding="utf-8") as f:
                f.write(make_expected_results.table_text(
                    [make_expected_results.computed_row(example, narrow, wide), marked]))
            table = results_table.Table(path)
        self.assertEqual([row.note for row in table.rows], ["example"])
        self.assertEqual([row.note for row in table.marked], ["pole"])
        self.assertIsNone(table.find(datetime.date(1999, 12, 31), datetime.time(23, 59), False,
                                     ("90", "0", "0", "0")))
        self.assertEqual(table.results(*table.rows[0].key()), ("23.67", "188.52"))


if __name__ == "__main__":
    unittest.main()
