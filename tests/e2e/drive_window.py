#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Drives Tarvelin's window with real X input events and reads its results back through AT-SPI.

Runs inside private_display.sh's X server and D-Bus session. Without --picture it is the
end-to-end test; with --picture it types the documented example and grabs the window with the
title bar a window manager (openbox) puts on it, at the scale factor --scale gives, in the
locale it runs in. Every control is found on the accessibility bus by its accessible
name and role, and clicked where its extents there put it.

The test makes the whole input known before it compares a result: the time is typed into the
time picker after a click on its hour, the date is picked on the calendar (its page turned every
way there is, the selection going with it; its month reached with the calendar's keyboard, the
day clicked; its day moved with the keys and years typed into its year's field, each a change
that recalculates), the place is typed into the four fields, the summer-time box is ticked by the
mouse and through its accessible action, a field is emptied. Wherever the inputs are a row of
expected_results.tsv the results must be that row's texts, and an error box its text; between
rows, where the start's date decides the inputs, they must change with every input that moves
the Sun and keep a result's form, and the same inputs must show the same texts again. With
--pin-clock the start itself is a row. The result labels are read as a screen reader reads
them: a label's text is its accessible name. At the end the test closes the window and expects
the program to exit normally, with code 0.
"""

import contextlib
import datetime
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from results_table import error_text  # noqa: E402
from window_driver import (EXAMPLE_CLOCK, EXAMPLE_DATE, EXAMPLE_PLACE,  # noqa: E402
                           EXAMPLE_TIME, SEPARATOR, TABLE, Failure, argument_parser,
                           check_first_result, drive, log, now_in_zone, seconds_left)
from window_manager_ready import NotReady, wait_until_managing  # noqa: E402

# Another place (Warsaw), typed first: every field then changes the results, on the way there and
# on the way back.
OTHER_PLACE = ("52", "23", "21", "5")
# The field emptied, and the seconds typed that change nothing.
EMPTIED = 1
SECONDS = 37


def type_time(d, hour, minute, second=0):
    # A click on the hour selects it, and the digits typed then replace it.
    d.click(d.controls.picker, dx=8)
    return d.type_clock(hour, minute, second)


def pick_day(d, day):
    d.click(d.day_cell(day))


def next_month(date):
    """The same day of the next month (the days used here are in every month)."""
    return (date.replace(day=1) + datetime.timedelta(days=31)).replace(day=date.day)


def expect_selected(d, what, date):
    d.wait_for(f"{what}: the calendar selects {date}",
               lambda: (d.find_selected_date() == date, d.find_selected_date()))


def example_texts():
    return TABLE.results(EXAMPLE_DATE, EXAMPLE_CLOCK, False, EXAMPLE_PLACE, SEPARATOR)


class WindowTest:
    """The end-to-end test: the window used with the mouse and the keyboard."""

    def __init__(self, driver, pinned):
        self.d = driver
        self.pinned = pinned

    def expect_keyboard_date(self, what, date, clock):
        """A date the keyboard selected: the window recalculates with it as with any other
        change of the date."""
        d = self.d
        expect_selected(d, what, date)
        return d.expect(what, date, clock, False, EXAMPLE_PLACE)

    def move_with_keys(self, date):
        """The calendar has the keyboard: each key that moves the selection recalculates with
        the date it selects, from the one before. Returns the date selected at the end."""
        last_day = (date.replace(day=28) + datetime.timedelta(days=4)).replace(day=1) - \
            datetime.timedelta(days=1)
        moves = [("Right", date + datetime.timedelta(days=1)),
                 ("Down", date + datetime.timedelta(days=8)),
                 ("ctrl+End", last_day),
                 ("Home", date.replace(day=1)),
                 ("Next", next_month(date.replace(day=1))),
                 ("Prior", date.replace(day=1))]
        for key, selected in moves:
            self.d.keys(key)
            self.expect_keyboard_date(f"{key} in the calendar", selected, EXAMPLE_CLOCK)
        return moves[-1][1]

    def type_year(self, year, finish, date):
        """A year typed into the calendar's year field, ended by a key: the page turns to it
        and the window recalculates with the date it then selects."""
        d = self.d
        d.click(d.controls.year_button)
        d.type_text(str(year))
        d.keys(finish)
        selected = date.replace(year=year)
        self.expect_keyboard_date(f"{year} typed into the year and {finish}", selected,
                                  EXAMPLE_CLOCK)
        return selected

    # ---- the steps ----

    def start_unticked(self, date, clock):
        """The start may tick summer time (when it is in force): the example has it unticked."""
        d = self.d
        if not d.summer_ticked():
            return
        d.click(d.controls.summer)
        d.wait_for("the summer-time box is unticked", lambda: (not d.summer_ticked(), None))
        self.d.expect("summer time unticked at the start", date, clock, False, EXAMPLE_PLACE)

    def type_place(self, what, date, place, previous):
        """Types the place field by field; each field recalculates on its own."""
        d = self.d
        now = list(previous)
        for index, (field, text) in enumerate(zip(d.controls.fields, place)):
            now[index] = text
            d.click(field)
            d.replace_text(field, text)
            self.d.expect(f"{what}, typed {text!r}", date, EXAMPLE_CLOCK, False, now)
        return tuple(now)

    def turn_pages(self, date):
        """Turns the calendar's page every way there is. The selected date goes with the page
        to the same day of the new month; a page turned with the mouse recalculates, one
        turned with the keyboard may. Returns the date then selected and the results."""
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
            self.d.expect(what, selected, EXAMPLE_CLOCK, False, EXAMPLE_PLACE)
        # A click on the year opens its field: a click on the calendar that moves no date.
        d.click(d.controls.year_button)
        d.expect_same_results("the year clicked", self.d.last)
        # A year after the example's, so that the keyboard pages back to it in a few steps;
        # typed into the year's field, and Enter.
        year = EXAMPLE_DATE.year + (1 if selected.year != EXAMPLE_DATE.year + 1 else 2)
        d.type_text(str(year))
        d.keys("Return")
        selected = selected.replace(year=year)
        self.expect_keyboard_date(f"{year} typed into the year and Enter", selected,
                                  EXAMPLE_CLOCK)
        return selected

    def check_keyboard(self, example):
        """From the example: keys that move the day, then years typed into the year's field and
        ended by Tab and by Enter; each recalculates, and the example comes back."""
        d = self.d
        pick_day(d, EXAMPLE_DATE.day)  # the click gives the calendar the keyboard
        d.expect_results("the example's day clicked again", example)
        self.move_with_keys(EXAMPLE_DATE)
        pick_day(d, EXAMPLE_DATE.day)
        d.expect_results("back on the example's day", example)
        self.type_year(1600, "Tab", EXAMPLE_DATE)
        pick_day(d, EXAMPLE_DATE.day)  # the calendar takes the keyboard back
        self.type_year(EXAMPLE_DATE.year, "Return", EXAMPLE_DATE.replace(year=1600))
        d.expect_results("the example's year typed back", example)

    def check_summer_time(self, example):
        """Summer time: the clock is two hours ahead of UT instead of one, so the same clock
        time is an hour earlier in UT; unticking gives the example back. By the mouse, then
        through the box's accessible action, as a screen reader ticks it."""
        d = self.d
        for how, toggle in (("clicked", lambda: d.click(d.controls.summer)),
                            ("toggled by its action", lambda: d.do_action(d.controls.summer,
                                                                          "Toggle"))):
            for ticked in (True, False):
                toggle()
                state = "ticked" if ticked else "unticked"
                d.wait_for(f"the summer-time box is {state}",
                           lambda: (d.summer_ticked() == ticked, None))
                texts = self.d.expect(f"summer time {state}, {how}", EXAMPLE_DATE, EXAMPLE_CLOCK,
                                    ticked, EXAMPLE_PLACE)
                if ticked and texts == example:
                    raise Failure(f"summer time ticked leaves the results at {texts}")

    def check_emptied_field(self, example):
        """An emptied field opens the error box the table gives; the results stay."""
        d = self.d
        field = d.controls.fields[EMPTIED]
        place = list(EXAMPLE_PLACE)
        place[EMPTIED] = ""
        d.click(field)
        d.keys("ctrl+a", "BackSpace")
        d.expect_error_box("a field emptied", TABLE.error_for(place))
        d.expect_same_results("the error box closed", example)
        d.click(field)
        d.replace_text(field, EXAMPLE_PLACE[EMPTIED])
        d.expect_results("the field typed back", example)

    def check_field_text_shown_as_text(self, example):
        """Texts set into a field whole, as a paste or a screen reader sets them: markup, an
        image, a table that would be 3000 pixels wide, a long text. The box says each as the
        characters it is, on one line (the long one shortened in the middle), within two thirds
        of the screen's width; the results stay."""
        d = self.d
        field = d.controls.fields[0]
        screen_width = d.visible_screen_width()
        for pasted in ("<b>5</b>", "<img src='/usr/share/pixmaps/debian-logo.png'>",
                       "<table width=3000><tr><td>5</td></tr></table>", "9" * 400):
            field.queryEditableText().setTextContents(pasted)
            # The first field fails, whatever it holds, with the box's one message: whole, or
            # where it is wider than fits, its beginning and its end around "…".
            whole = error_text(pasted)
            box = d.wait_for(f"{pasted[:20]!r} set: an error box", lambda: (
                len(d.message_boxes()) == 1, d.message_boxes()))[0]
            texts = box[1]
            shown = texts[0] if len(texts) == 1 else None
            if shown != whole and not (shown and "…" in shown and
                                       whole.startswith(shown.split("…")[0]) and
                                       whole.endswith(shown.split("…")[-1])):
                raise Failure(f"{pasted[:20]!r} set: the box says {texts}, not {whole!r} or "
                              f"its beginning and end")
            if len(pasted) == 400 and shown == whole:
                raise Failure("400 characters set: the box shows them all")
            x, y, width, height = d.error_box_extents()
            if width > screen_width * 2 // 3:
                raise Failure(f"{pasted[:20]!r} set: the box is {width} px wide on a screen of "
                              f"{screen_width}")
            log(f"{pasted[:20]!r} set: the box, {width}x{height}, says {texts[0][:60]!r}")
            d.click(box[2][0])
            d.wait_for("the error box closes", lambda: (not d.message_boxes(), None))
            d.expect_same_results("the error box closed", example)
        field.queryEditableText().setTextContents(EXAMPLE_PLACE[0])
        d.expect_results("the field set back", example)

    def result_right_edges(self):
        return [left + width for left, _, width, _ in map(self.d.extents, self.d.controls.results)]

    def run(self):
        d = self.d
        started = now_in_zone()
        d.open_window()
        check_first_result(d, self.pinned, started)
        today, start_clock = d.selected_date(), datetime.time.fromisoformat(d.picker_text())
        # The results keep their right edge and grow to the left.
        edges = self.result_right_edges()
        self.start_unticked(today, start_clock)

        # The time first: from here on the clock is known, the date still the start's.
        type_time(d, *EXAMPLE_TIME)
        if (start_clock.hour, start_clock.minute) == EXAMPLE_TIME:
            d.expect_same_results("the start's time typed", self.d.last)
        else:
            self.d.expect("time typed", today, EXAMPLE_CLOCK, False, EXAMPLE_PLACE)

        # A click on another day of the shown month recalculates with that day.
        day = 5 if today.day != 5 else 6
        pick_day(d, day)
        clicked = today.replace(day=day)
        self.d.expect(f"day {clicked} clicked", clicked, EXAMPLE_CLOCK, False, EXAMPLE_PLACE)

        # The page carries the selection. Then a click on the selected day gives the calendar
        # the keyboard.
        paged = self.turn_pages(clicked)
        pick_day(d, day)
        self.d.expect(f"day {paged} clicked", paged, EXAMPLE_CLOCK, False, EXAMPLE_PLACE)

        # Paged back with the keyboard to the example's month, and its day clicked.
        d.page_to(EXAMPLE_DATE)
        self.expect_keyboard_date("paged back to the example's month",
                                  EXAMPLE_DATE.replace(day=day), EXAMPLE_CLOCK)
        pick_day(d, EXAMPLE_DATE.day)
        example = self.d.expect("the example's day clicked", EXAMPLE_DATE, EXAMPLE_CLOCK, False,
                              EXAMPLE_PLACE)
        if example != example_texts():
            raise Failure(f"the example reads {example}, not {example_texts()}")

        # The picker's seconds change nothing.
        type_time(d, *EXAMPLE_TIME, SECONDS)
        self.d.expect(f"{SECONDS} seconds typed", EXAMPLE_DATE,
                    EXAMPLE_CLOCK.replace(second=SECONDS), False, EXAMPLE_PLACE)
        type_time(d, *EXAMPLE_TIME)
        d.expect_same_results("the seconds typed back", example)

        # Typing: first another place, then the example's again, each field on its own.
        place = self.type_place("another place", EXAMPLE_DATE, OTHER_PLACE, EXAMPLE_PLACE)
        self.type_place("the example's place", EXAMPLE_DATE, EXAMPLE_PLACE, place)

        self.check_keyboard(example)
        self.check_summer_time(example)
        self.check_emptied_field(example)
        self.check_field_text_shown_as_text(example)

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
        # Not merely announced: a window mapped before the manager handles requests stays
        # unmapped for good.
        try:
            wait_until_managing(time.monotonic() + seconds_left(),
                                lambda: manager.poll() is None)
        except NotReady as error:
            raise Failure(str(error)) from None
        yield
    finally:
        manager.terminate()
        manager.wait()


def pose(d, picture):
    """Shows the documented example and grabs the window, with its frame, into picture."""
    d.open_window(framed=True)
    d.xdotool("windowactivate", "--sync", d.window)  # its title bar drawn as the active one's
    if d.summer_ticked():  # the start ticks it while summer time is in force
        d.click(d.controls.summer)
        d.wait_for("the summer-time box is unticked", lambda: (not d.summer_ticked(), None))
    type_time(d, *EXAMPLE_TIME)
    pick_day(d, 10)  # any day: the click gives the calendar the keyboard
    d.page_to(EXAMPLE_DATE)
    pick_day(d, EXAMPLE_DATE.day)
    d.expect_results("the example", example_texts())  # in the regional decimal separator
    d.xdotool("mousemove", 0, 0)  # no hover mark on the calendar
    d.settle()  # the calendar has repainted without it
    result = subprocess.run(["import", "-frame", "-window", d.window, "-strip",
                             "-define", "png:exclude-chunks=date,time", picture],
                            capture_output=True, text=True, timeout=max(seconds_left(), 1))
    if result.returncode != 0:
        raise Failure(f"import could not grab the window: {result.stderr.strip()}")
    d.program.check_running()
    log(f"the window is saved in {picture}")


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--picture", help="grab the window showing the example into this PNG "
                        "instead of running the test")
    args = parser.parse_args()

    if args.picture:
        with window_manager():
            return drive(args, lambda driver: pose(driver, args.picture), success="done")
    return drive(args, lambda driver: WindowTest(driver, args.pin_clock).run())


if __name__ == "__main__":
    sys.exit(main())
