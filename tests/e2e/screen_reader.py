#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Uses Tarvelin's window as a screen reader user would, through AT-SPI and the keyboard alone.

Runs inside private_display.sh's X server and D-Bus session. The controls are found on the bus
by accessible name and role, as every driver finds them (window_driver.py): each input must be
there exactly once under its Polish name and with its role, and each result is found through
the caption that labels it. No mouse is used: the documented example is put in with the keyboard
(the calendar paged and stepped with its keys, the summer-time box unticked with Space should
the start have ticked it, the time and the four fields typed, each control given the focus
through AT-SPI) and both results are read back and compared with expected_results.tsv; with
--pin-clock the start's results are a row of it too. A picture of the screen at the
moment of a failure is saved as --failure-picture says, by default as screen-reader-failure.png
(screen-reader-failure-at-scale-N.png) in the working folder.
"""

import datetime
import os
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_driver import (CALENDAR, CAPTIONS, EXAMPLE_CLOCK, EXAMPLE_DATE,  # noqa: E402
                           EXAMPLE_PLACE, EXAMPLE_TIME, FIELDS, PICKER, SEPARATOR, SUMMER_TIME,
                           TABLE, Failure, argument_parser, check_first_result, descendants,
                           drive, has_state, log, name, now_in_zone)


class ScreenReader:
    def __init__(self, driver, pinned):
        self.d = driver
        self.pinned = pinned

    def focus(self, input_name):
        """Gives the named input the keyboard focus through AT-SPI."""
        node = self.d.controls.inputs[input_name]
        if not node.queryComponent().grabFocus():
            raise Failure(f"{input_name!r} refused the focus")
        self.d.wait_for(f"{input_name!r} has the focus", lambda: (any(
            has_state(item, pyatspi.STATE_FOCUSED) for item in descendants(node)), None))

    def pick_date(self, target):
        """Pages to the target's month and steps to its day: keyboard moves select a date and
        run no calculation."""
        d = self.d
        self.focus(CALENDAR)
        d.page_to(target)
        steps = target.day - d.selected_date().day
        if steps:
            d.keys(*[("Right" if steps > 0 else "Left")] * abs(steps))
        d.wait_for(f"the calendar selects {target}",
                   lambda: (d.selected_date() == target, d.selected_date()))

    def check_keyboard_date(self, at_start, clock, summer):
        """Keyboard moves in the calendar may recalculate with the date they select, or leave
        the results as they were: once every key has been handled, they are one of the two."""
        d = self.d
        d.settle()
        row = TABLE.find(EXAMPLE_DATE, clock, summer, EXAMPLE_PLACE)
        allowed = [at_start] + ([TABLE.results(*row.key(), SEPARATOR)] if row else [])
        now = d.results()
        if now not in allowed and not (row is None and d.well_formed(now) and now != at_start):
            raise Failure(f"keyboard moves in the calendar gave {now}, neither the start's "
                          f"{at_start} nor the example's date's")

    def untick_summer_time(self):
        d = self.d
        if not d.summer_ticked():
            return
        self.focus(SUMMER_TIME)
        d.keys("space")
        d.wait_for(f"{SUMMER_TIME!r} unticked with Space", lambda: (not d.summer_ticked(), None))

    def use(self):
        d = self.d
        started = now_in_zone()
        d.open_window()
        log(f"inputs found by name: {', '.join(d.controls.inputs)}")
        # The first thing heard of the results is the Sun's position for now.
        at_start = check_first_result(d, self.pinned, started)
        start_clock = datetime.time.fromisoformat(d.picker_text())
        log("results found through their captions: " + ", ".join(
            f"{caption} {result!r}" for caption, result in zip(CAPTIONS, at_start)))
        # The degree and minute marks are drawn as letters but read as the units they stand for.
        marks = [name(node) for node in descendants(d.frame)
                 if node.getRole() == pyatspi.ROLE_LABEL and name(node).strip() in ("o", "'")]
        if marks:
            raise Failure(f"labels read as the letters they are drawn with: {marks}")

        self.pick_date(EXAMPLE_DATE)
        self.check_keyboard_date(at_start, start_clock, d.summer_ticked())
        self.untick_summer_time()
        # The focus puts the picker on its first section.
        self.focus(PICKER)
        d.type_clock(*EXAMPLE_TIME)
        for field_name, field, text in zip(FIELDS, d.controls.fields, EXAMPLE_PLACE):
            self.focus(field_name)
            d.replace_text(field, text)
        if d.summer_ticked():
            raise Failure(f"{SUMMER_TIME!r} is ticked")
        d.expect_results("the example", TABLE.results(EXAMPLE_DATE, EXAMPLE_CLOCK, False,
                                                      EXAMPLE_PLACE, SEPARATOR))
        log("the example: " + ", ".join(f"{caption} {name(result)}"
                                        for caption, result in zip(CAPTIONS, d.controls.results)))
        d.program.check_running()


def main():
    parser = argument_parser(__doc__)
    args = parser.parse_args()
    if args.failure_picture is None:
        suffix = "" if args.scale == 1 else f"-at-scale-{args.scale:g}"
        args.failure_picture = os.path.abspath(f"screen-reader-failure{suffix}.png")
    return drive(args, lambda driver: ScreenReader(driver, args.pin_clock).use())


if __name__ == "__main__":
    sys.exit(main())
