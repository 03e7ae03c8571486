#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Drives Tarvelin's window with real X input events and reads its results back through AT-SPI.

Runs inside private_display.sh's X server and D-Bus session. With --expected it is the
end-to-end test; with --picture it types the documented example and grabs the window with the
title bar a window manager (openbox) puts on it, at the scale factor --scale gives, in the
locale it runs in. Every control is found on the accessibility bus by its accessible
name and role, and clicked where its extents there put it.

The test makes the whole input known before it compares a result exactly: the time is typed
into the time picker after a click on its hour, the date is picked on the calendar (its page
turned every way there is, the selection going with it; its month reached with the calendar's
keyboard, the day clicked), the place is typed into the four fields, the summer-time box is
ticked by the mouse and through its accessible action. Every expected text comes
from expected_texts, which runs the window's own recalculation; the documented example is also
checked against its fixed texts. The result labels are read as a screen reader reads them: a
label's text is its accessible name. At the end the test closes the window and expects the
program to exit normally, with code 0.
"""

import contextlib
import datetime
import os
import subprocess
import sys
import time

import Xlib.X
import Xlib.display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_driver import (EXAMPLE_DATE, EXAMPLE_PLACE, EXAMPLE_TEXTS,  # noqa: E402
                           EXAMPLE_TIME, POLISH, Expected, Failure, argument_parser,
                           check_first_result, drive, log)

# Another place (Warsaw), typed first: every field then changes the results, on the way there and
# on the way back.
OTHER_PLACE = ("52", "23", "21", "5")


def type_time(d, hour, minute):
    # A click on the hour selects it, and the digits typed then replace it.
    d.click(d.controls.picker, dx=8)
    d.type_clock(hour, minute)


def pick_day(d, day):
    d.click(d.day_cell(day))


def next_month(date):
    """The same day of the next month (the days used here are in every month)."""
    return (date.replace(day=1) + datetime.timedelta(days=31)).replace(day=date.day)


def expect_selected(d, what, date):
    d.wait_for(f"{what}: the calendar selects {date}",
               lambda: (d.find_selected_date() == date, d.find_selected_date()))


def expect_results(d, what, texts):
    d.wait_for(f"{what}: the results read {texts}",
               lambda: (d.results() == tuple(texts), d.results()))
    log(f"{what}: {texts[0]} {texts[1]}")


class WindowTest:
    """The end-to-end test: the window used with the mouse and the keyboard."""

    def __init__(self, driver, recalculation):
        self.d = driver
        self.recalculation = recalculation

    def expected(self, date, hour, minute, place, summer=False):
        verdict, texts = self.recalculation(date, datetime.time(hour, minute), place, summer)
        if verdict != "ok":
            raise Failure(f"the recalculation fails for {date} {hour}:{minute:02} {place}: "
                          f"{texts}")
        return texts

    # ---- the steps ----

    def check_start_up(self, started):
        d = self.d
        shown = d.selected_date()
        if not started.date() <= shown <= datetime.date.today():
            raise Failure(f"the calendar starts on {shown}, not on today")
        clock = d.picker_text()
        minutes = int(clock[0:2]) * 60 + int(clock[3:5])
        now = datetime.datetime.now()
        drift = (now.hour * 60 + now.minute - minutes) % (24 * 60)
        if drift > 2 and drift < 24 * 60 - 1:
            raise Failure(f"the time picker starts at {clock!r}, not at the current time")
        results = check_first_result(d, self.recalculation)
        log(f"start-up: {shown}, {clock!r}, results {results}")
        return shown

    def type_place(self, what, date, place, previous):
        """Types the place field by field; each field recalculates on its own."""
        d = self.d
        now = list(previous)
        for index, (field, text) in enumerate(zip(d.controls.fields, place)):
            before = d.results()
            now[index] = text
            texts = self.expected(date, *EXAMPLE_TIME, now)
            if texts == before:
                raise Failure(f"typing {text!r} would not change the results: it proves nothing")
            d.click(field)
            d.replace_text(field, text)
            expect_results(d, f"{what}, typed {text!r}", texts)
        return tuple(now)

    def turn_pages(self, date):
        """Turns the calendar's page every way there is. The selected date goes with the page
        to the same day of the new month; a page turned with the mouse recalculates, one
        turned with the keyboard does not. Returns the date then selected."""
        d = self.d
        turns = [("the next-month arrow clicked", lambda: d.click(d.controls.next_month),
                  next_month(date)),
                 ("the previous-month arrow clicked",
                  lambda: d.click(d.controls.previous_month), date)]
        # From the month menu: an item below the calendar, where the click is released
        # outside it.
        month = 11 if date.month != 11 else 10
        turns.append((f"month {month} picked from the menu", lambda: d.pick_month(month),
                      date.replace(month=month)))
        for what, turn, selected in turns:
            turn()
            expect_selected(d, what, selected)
            expect_results(d, what, self.expected(selected, *EXAMPLE_TIME, EXAMPLE_PLACE))
        # The year typed into its field and Enter: the keyboard turns the page, and the
        # results stay those of the date before.
        before = d.results()
        d.click(d.controls.year_button)  # a click on the calendar: the date stays, and so do they
        expect_results(d, "the year clicked", before)
        # A year after the example's, so that the keyboard pages back to it in a few steps.
        year = EXAMPLE_DATE.year + (1 if selected.year != EXAMPLE_DATE.year + 1 else 2)
        d.type_text(str(year))
        d.keys("Return")
        selected = selected.replace(year=year)
        expect_selected(d, f"{year} typed into the year and Enter", selected)
        if d.results() != before:
            raise Failure(f"the year typed changed the results to {d.results()}")
        log(f"{year} typed: the calendar selects {selected}, the results stay {before}")
        return selected

    def result_right_edges(self):
        return [left + width for left, _, width, _ in map(self.d.extents, self.d.controls.results)]

    def run(self):
        d = self.d
        started = datetime.datetime.now()
        d.open_window()
        today = self.check_start_up(started)
        # The results keep their right edge and grow to the left.
        edges = self.result_right_edges()

        # The time first: from here on the clock is known, the date still today's.
        type_time(d, *EXAMPLE_TIME)
        expect_results(d, "time typed", self.expected(today, *EXAMPLE_TIME, EXAMPLE_PLACE))

        # A click on another day of the shown month recalculates with that day.
        day = 5 if today.day != 5 else 6
        pick_day(d, day)
        clicked = today.replace(day=day)
        expect_results(d, f"day {clicked} clicked",
                       self.expected(clicked, *EXAMPLE_TIME, EXAMPLE_PLACE))

        # The page carries the selection. Then a click on a day gives the calendar the keyboard.
        paged = self.turn_pages(clicked)
        pick_day(d, day)
        before_paging = self.expected(paged, *EXAMPLE_TIME, EXAMPLE_PLACE)
        expect_results(d, f"day {paged} clicked", before_paging)

        # Paging with the keyboard leaves the results alone: once the calendar shows the target
        # month, every key has been handled, so the labels can be compared at once.
        d.page_to(EXAMPLE_DATE)
        if d.results() != before_paging:
            raise Failure(f"keyboard moves in the calendar changed the results to {d.results()}")
        if self.expected(EXAMPLE_DATE, *EXAMPLE_TIME, EXAMPLE_PLACE) != EXAMPLE_TEXTS:
            raise Failure("expected_texts disagrees with the documented example")
        pick_day(d, EXAMPLE_DATE.day)
        expect_results(d, "the example's day clicked", EXAMPLE_TEXTS)

        # Typing: first another place, then the example's again, each field on its own.
        place = self.type_place("another place", EXAMPLE_DATE, OTHER_PLACE, EXAMPLE_PLACE)
        self.type_place("the example's place", EXAMPLE_DATE, EXAMPLE_PLACE, place)
        expect_results(d, "the example typed back", EXAMPLE_TEXTS)

        # Summer time: the clock is two hours ahead of UT instead of one, so the same clock time
        # is one hour earlier in UT; unticking gives the example back.
        summer = self.expected(EXAMPLE_DATE, *EXAMPLE_TIME, EXAMPLE_PLACE, summer=True)
        one_hour_earlier = self.expected(EXAMPLE_DATE, EXAMPLE_TIME[0] - 1, EXAMPLE_TIME[1],
                                         EXAMPLE_PLACE)
        if summer != one_hour_earlier or summer == EXAMPLE_TEXTS:
            raise Failure(f"expected_texts gives {summer} for summer time, {one_hour_earlier} "
                          f"for an hour earlier and {EXAMPLE_TEXTS} for the example")
        d.click(d.controls.summer)
        d.wait_for("the summer-time box is ticked", lambda: (d.summer_ticked(), None))
        expect_results(d, "summer time ticked", summer)
        d.click(d.controls.summer)
        d.wait_for("the summer-time box is unticked", lambda: (not d.summer_ticked(), None))
        expect_results(d, "summer time unticked", EXAMPLE_TEXTS)
        # The same through the box's accessible action, as a screen reader ticks it.
        d.do_action(d.controls.summer, "Toggle")
        d.wait_for("the summer-time box is ticked by its action", lambda: (d.summer_ticked(), None))
        expect_results(d, "summer time ticked by its action", summer)
        d.do_action(d.controls.summer, "Toggle")
        d.wait_for("the summer-time box is unticked by its action",
                   lambda: (not d.summer_ticked(), None))
        expect_results(d, "summer time unticked by its action", EXAMPLE_TEXTS)

        if self.result_right_edges() != edges:
            raise Failure(f"the results {d.results()} end at x={self.result_right_edges()}; "
                          f"at the start they ended at x={edges}")
        windows = d.visible_windows()
        if windows != [d.window]:
            raise Failure(f"other windows are open: {d.describe_windows()}")
        d.program.check_running()
        d.close_window()
        # Arguments the program does not know are ignored without a word.
        said = [argument for argument in d.program.arguments if argument in d.program.output()]
        if said:
            raise Failure(f"the program wrote about its arguments {said}")


@contextlib.contextmanager
def window_manager():
    """Openbox on the private display, for the frame and title bar of the window's picture."""
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        x = Xlib.display.Display()
        check = x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        deadline = time.monotonic() + 15
        while x.screen().root.get_full_property(check, Xlib.X.AnyPropertyType) is None:
            if manager.poll() is not None or time.monotonic() > deadline:
                raise Failure("the window manager did not start")
            time.sleep(0.05)
        x.close()
        yield
    finally:
        manager.terminate()
        manager.wait(timeout=10)


def pose(d, picture):
    """Shows the documented example and grabs the window, with its frame, into picture."""
    d.open_window(framed=True)
    d.xdotool("windowactivate", "--sync", d.window)  # its title bar drawn as the active one's
    type_time(d, *EXAMPLE_TIME)
    pick_day(d, 10)  # any day: the click gives the calendar the keyboard
    d.page_to(EXAMPLE_DATE)
    pick_day(d, EXAMPLE_DATE.day)
    # The results in the regional decimal separator.
    shown = tuple(text.replace(".", ",") for text in EXAMPLE_TEXTS) if POLISH else EXAMPLE_TEXTS
    expect_results(d, "the example", shown)
    d.xdotool("mousemove", 0, 0)  # no hover mark on the calendar
    time.sleep(0.3)  # let the calendar repaint without it
    result = subprocess.run(["import", "-frame", "-window", d.window, "-strip",
                             "-define", "png:exclude-chunks=date,time", picture],
                            capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise Failure(f"import could not grab the window: {result.stderr.strip()}")
    d.program.check_running()
    log(f"the window is saved in {picture}")


def main():
    parser = argument_parser(__doc__)
    task = parser.add_mutually_exclusive_group(required=True)
    task.add_argument("--expected", help="run the test, with this expected_texts executable")
    task.add_argument("--picture", help="grab the window showing the example into this PNG")
    args = parser.parse_args()

    if args.picture:
        with window_manager():
            return drive(args, lambda driver: pose(driver, args.picture), success="done")
    with Expected(args.expected) as recalculation:
        return drive(args, lambda driver: WindowTest(driver, recalculation).run())


if __name__ == "__main__":
    sys.exit(main())
