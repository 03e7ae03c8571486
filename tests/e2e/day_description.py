#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The day of the results as a screen reader hears it: the accessible description of both
results, after a change of each input.

Runs inside private_display.sh's X server and D-Bus session, the program started on a clock
pinned to the documented example's date and time, so that it opens with the example. Each input
is then changed through AT-SPI alone, one after another (the calendar's next day, the picker's
time, the summer-time box, the four fields), and after each both results must describe the day
of the inputs on screen; a field emptied at the end fails the run, and the description stays.

The days' rises, culminations and sets were found by a scan of the model at every second of the
clock day (86401 positions, the way tests/solar's table is checked), not by the program; the
lines are formed from them here.
"""

import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_driver import (CALENDAR, FIELDS, SEPARATOR, SUMMER_TIME, TABLE, Failure,  # noqa: E402
                           argument_parser, check_first_result, drive, log, name)

# The days the inputs pass through, in order: (what changed, rise, culmination, its altitude,
# set, seconds up), the moments as seconds of the clock day.
DAYS = (
    ("the example: 2009-11-05, UT+1, 50.16 N, 19.01 E", 24043, 41236, 24.059051, 58426, 34383),
    ("the calendar's next day, 2009-11-06", 24143, 41239, 23.758830, 58331, 34188),
    ("the picker's time, 13:00: the same day", 24143, 41239, 23.758830, 58331, 34188),
    ("summer time ticked: UT+2", 27743, 44839, 23.758830, 61931, 34188),
    ("the latitude's degrees, 60", 29991, 44833, 13.758840, 59669, 29678),
    ("the latitude's hundredths, 50", 30095, 44832, 13.418841, 59564, 29469),
    ("the longitude's degrees, 20", 29855, 44592, 13.419669, 59325, 29470),
    ("the longitude's hundredths, 99", 29619, 44357, 13.420480, 59090, 29471),
)


def clock(second):
    """hh:mm, rounded to the nearest minute."""
    minutes = (second + 30) // 60
    return f"{minutes // 60:02}:{minutes % 60:02}"


def degrees(value):
    return f"{value:.2f}".replace(".", SEPARATOR)


def lines(rise, culmination, altitude, set_, up):
    minutes = (up + 30) // 60
    return "\n".join((f"Wschód {clock(rise)}",
                      f"Górowanie {clock(culmination)}, {degrees(altitude)}°",
                      f"Zachód {clock(set_)}",
                      f"Długość dnia {minutes // 60} h {minutes % 60} min"))


class DayDescription:
    def __init__(self, driver, pinned):
        self.d = driver
        self.pinned = pinned

    def descriptions(self):
        return tuple(label.description for label in self.d.controls.results)

    def expect_day(self, index):
        what, *day = DAYS[index]
        want = lines(*day)
        self.d.wait_for(f"{what}: both results describe the day {want!r}",
                        lambda: (self.descriptions() == (want, want), self.descriptions()))
        log(f"{what}: {want!r}".replace("\n", " / "))
        return want

    def changed(self, index, before):
        """The results move on from before (each change moves the Sun), then the day follows."""
        self.d.expect_new_results(DAYS[index][0], before)
        self.expect_day(index)
        return self.d.results()

    def use(self):
        d = self.d
        d.open_window()
        check_first_result(d, self.pinned, datetime.datetime.now())
        self.expect_day(0)
        results = d.results()

        d.do_action(d.day_cell(6), "Toggle")
        results = self.changed(1, results)
        d.controls.picker.queryValue().currentValue = 13 * 3600
        results = self.changed(2, results)
        d.do_action(d.controls.summer, "Toggle")
        results = self.changed(3, results)
        for index, (field, text) in enumerate(zip(d.controls.fields, ("60", "50", "20", "99"))):
            field.queryEditableText().setTextContents(text)
            results = self.changed(4 + index, results)

        # A run that fails keeps the last day, as the results keep their texts.
        last = self.descriptions()
        d.controls.fields[1].queryEditableText().setTextContents("")
        # The box names the failing text alone: the table's emptied hundredths of latitude.
        d.expect_error_box("the latitude's hundredths emptied",
                           TABLE.error_for(["50", "", "19", "1"]))
        if self.descriptions() != last:
            raise Failure(f"after a failed run the results describe {self.descriptions()}, not "
                          f"the last day {last}")
        log(f"a failed run keeps the day; inputs named {CALENDAR!r}, {SUMMER_TIME!r}, "
            f"{', '.join(FIELDS)}; results {', '.join(name(r) for r in d.controls.results)}")


def main():
    parser = argument_parser(__doc__)
    args = parser.parse_args()
    if args.failure_picture is None:
        args.failure_picture = os.path.abspath("day-description-failure.png")
    return drive(args, lambda driver: DayDescription(driver, args.pin_clock).use())


if __name__ == "__main__":
    sys.exit(main())
