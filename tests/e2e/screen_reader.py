#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Uses Tarvelin's window as a screen reader user would, through AT-SPI and the keyboard alone.

Runs inside private_display.sh's X server and D-Bus session. The controls are found on the bus
by accessible name and role, as every driver finds them (accessible_window.py): each input must be
there exactly once under its Polish name and with its role, and each result is found through
the caption that labels it. No mouse is used: the documented example is put in with the keyboard
(the calendar paged and stepped with its keys, the summer-time box unticked with Space should
the start have ticked it, the time and the four fields typed, each control given the focus
through AT-SPI) and both results are read back and compared with expected_results.tsv; with
--pin-clock the start's results are a row of it too. Then what the mouse does, through AT-SPI
alone: the month arrows pressed, days' cells selected, months pressed in the month menu, the
picker's value set, stepped and its text set, each a recalculation; the calendar's parts and the
groups named, its columns headed by the days' names; and a field's text set through the bus
answered at once, the error box opening after. A picture of the screen at the
moment of a failure is saved as --failure-picture says, by default as screen-reader-failure.png
(screen-reader-failure-at-scale-N.png) in the working folder.
"""

import datetime
import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_driver import (CALENDAR, CAPTIONS, EXAMPLE_CLOCK, EXAMPLE_DATE,  # noqa: E402
                           EXAMPLE_PLACE, EXAMPLE_TIME, FIELDS, MONTHS, PICKER, POLISH, SEPARATOR,
                           SUMMER_TIME, TABLE, Failure, argument_parser, check_first_result,
                           descendants, drive, has_state, log, name, now_in_zone)

# The groups, named as their captions without the blanks at their ends.
GROUPS = ("Data i czas", "Współrzędne lokalizacji", "Położenie słońca")
# The calendar's column headers: the days of the week in full, from Monday.
DAY_NAMES = (["poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"]
             if POLISH else
             ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"])


def expect_selected_date(d, date):
    d.wait_for(f"the calendar selects {date}",
               lambda: (d.find_selected_date() == date, d.find_selected_date()))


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

    def check_keyboard_date(self, clock, summer):
        """Keyboard moves in the calendar recalculate with the date they select."""
        self.d.expect("the example's date stepped to with the keys", EXAMPLE_DATE, clock, summer,
                      EXAMPLE_PLACE)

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
        self.check_keyboard_date(start_clock, d.summer_ticked())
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
        self.check_names()
        self.use_calendar()
        self.use_picker()
        self.check_bad_text_answered_at_once()
        d.program.check_running()

    # ---- what the mouse can do, through the accessibility interface alone ----

    def expect(self, what, date, clock):
        self.d.expect(what, date, clock, False, EXAMPLE_PLACE)

    def check_names(self):
        """The calendar's parts and the groups have names, without the captions' blanks; the
        day table's columns are headed by the days' full names."""
        d = self.d
        calendar_parts = {name(node): node.getRole() for node in descendants(d.controls.calendar)}
        for part, role in (("Rok", pyatspi.ROLE_SPIN_BUTTON), ("Dni miesiąca", pyatspi.ROLE_TABLE),
                           ("Miesiąc i rok", None)):
            if part not in calendar_parts or (role and calendar_parts[part] != role):
                raise Failure(f"the calendar has no {part!r}: {sorted(calendar_parts)}")
        groups = [name(node) for node in descendants(d.frame)
                  if node.getRole() == pyatspi.ROLE_PANEL and name(node)]
        if sorted(groups) != sorted(GROUPS) :
            raise Failure(f"the groups read {groups}, not {GROUPS}")
        headers = [name(d.controls.day_table.getColumnHeader(column)) for column in range(7)]
        if headers != DAY_NAMES:
            raise Failure(f"the days of the week read {headers}, not {DAY_NAMES}")
        first = d.controls.day_table.getAccessibleAt(0, 0)
        if not first.description.startswith("Poprzedni miesiąc"):
            raise Failure(f"the page's first day, {name(first)!r}, of October, says "
                          f"{first.description!r}")
        log(f"the day table's columns: {', '.join(headers)}")

    def use_calendar(self):
        """The month arrows pressed, a day's cell selected, a month picked from the month menu:
        each recalculates."""
        d = self.d
        december = EXAMPLE_DATE.replace(month=12)
        d.do_action(d.controls.next_month, "Press")
        expect_selected_date(d, december)
        self.expect("'Następny miesiąc' pressed", december, EXAMPLE_CLOCK)
        d.do_action(d.controls.previous_month, "Press")
        expect_selected_date(d, EXAMPLE_DATE)
        self.expect("'Poprzedni miesiąc' pressed", EXAMPLE_DATE, EXAMPLE_CLOCK)
        next_day = EXAMPLE_DATE.replace(day=EXAMPLE_DATE.day + 1)
        d.do_action(d.day_cell(next_day.day), "Toggle")
        expect_selected_date(d, next_day)
        self.expect("the next day's cell selected", next_day, EXAMPLE_CLOCK)
        d.do_action(d.day_cell(EXAMPLE_DATE.day), "Toggle")
        self.expect("the example's day's cell selected", EXAMPLE_DATE, EXAMPLE_CLOCK)
        (menu,) = list(d.controls.month_button)
        months = [name(item) for item in menu]
        if months != list(MONTHS):
            raise Failure(f"the month menu holds {months}")
        d.do_action(menu[1], "Press")
        february = EXAMPLE_DATE.replace(month=2)
        expect_selected_date(d, february)
        self.expect("February pressed in the month menu", february, EXAMPLE_CLOCK)
        d.do_action(menu[10], "Press")
        self.expect("November pressed in the month menu", EXAMPLE_DATE, EXAMPLE_CLOCK)

    def use_picker(self):
        """The picker's value set, its Increase and Decrease, its text set: each recalculates."""
        d = self.d
        picker = d.controls.picker
        value = picker.queryValue()
        if (value.minimumValue, value.maximumValue, value.currentValue) != (0, 86399, 43200):
            raise Failure(f"the picker's value is {value.currentValue} in "
                          f"[{value.minimumValue}, {value.maximumValue}], not 43200 (12:00)")
        value.currentValue = 13 * 3600
        self.expect("the picker's value set to 13:00", EXAMPLE_DATE, datetime.time(13))
        # The steps are the section's where the caret is: here the hours'.
        picker.queryText().setCaretOffset(0)
        d.do_action(picker, "Increase")
        self.expect("the picker's Increase", EXAMPLE_DATE, datetime.time(14))
        d.do_action(picker, "Decrease")
        self.expect("the picker's Decrease", EXAMPLE_DATE, datetime.time(13))
        picker.queryEditableText().setTextContents("12:00:00")
        self.expect("the picker's text set", EXAMPLE_DATE, EXAMPLE_CLOCK)

    def check_bad_text_answered_at_once(self):
        """A field's text that is no number, set through the bus: the call is answered at
        once, and then the box opens."""
        d = self.d
        field = d.controls.fields[1]
        started = time.monotonic()
        field.queryEditableText().setTextContents("")
        answered = time.monotonic() - started
        if answered > 1:
            raise Failure(f"setting a field's text took {answered:.1f} s to be answered")
        log(f"an emptied field's text set through the bus, answered in {answered:.2f} s")
        place = list(EXAMPLE_PLACE)
        place[1] = ""
        d.expect_error_box("the field emptied through the bus", TABLE.error_for(place))
        field.queryEditableText().setTextContents(EXAMPLE_PLACE[1])
        self.expect("the field set back", EXAMPLE_DATE, EXAMPLE_CLOCK)


def main():
    parser = argument_parser(__doc__)
    args = parser.parse_args()
    if args.failure_picture is None:
        suffix = "" if args.scale == 1 else f"-at-scale-{args.scale:g}"
        args.failure_picture = os.path.abspath(f"screen-reader-failure{suffix}.png")
    return drive(args, lambda driver: ScreenReader(driver, args.pin_clock).use())


if __name__ == "__main__":
    sys.exit(main())
