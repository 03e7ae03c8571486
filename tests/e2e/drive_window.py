#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Drives Tarvelin's window with real X input events and reads its results back through AT-SPI.

Runs inside private_display.sh's X server and D-Bus session. Without --picture it runs the
end-to-end scenarios (--scenario NAME, repeatable; all of them without it), each on a program
of its own, each reported on its own: a failure ends its scenario and no other. With --picture
it types the documented example and grabs the window with the title bar a window manager
(openbox) puts on it, at the scale factor --scale gives, in the locale it runs in. Every control
is found on the accessibility bus by its accessible name and role, and clicked where its extents
there put it.

Every scenario opens the window (centred, at the scale factor's size, its results those of the
start: a row of expected_results.tsv with --pin-clock, a result's form on the real clock), makes
the whole input known before it compares a result, and ends alike: the results kept their right
edge, no other window is open, and the window closed as a window manager closes it ends the
program normally, with code 0, without a word about the arguments it does not know. Wherever
the inputs are a row of the table the results must be that row's texts, and an error box its
text; between rows, where the start's date decides the inputs, they must change with every input
that moves the Sun and keep a result's form, and the same inputs must show the same texts again.
The result labels are read as a screen reader reads them: a label's text is its accessible name.
A scenario is a function scenario_NAME below; tests/e2e/CMakeLists.txt makes a test of each.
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
                           EXAMPLE_TIME, SEPARATOR, TABLE, AccessibilityBus, Failure,
                           argument_parser, check_first_result, drive, log, now_in_zone,
                           restart_time_limit, seconds_left, set_time_limit)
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

    # ---- what every scenario does first and last ----

    def open(self):
        """Opens the window on its first results; the results keep their right edge from here
        on and grow to the left."""
        d = self.d
        started = now_in_zone()
        d.open_window()
        check_first_result(d, self.pinned, started)
        self.edges = self.result_right_edges()

    def reach_example(self, turn_pages=False):
        """Puts in the documented example from the start, the time first: from there on the
        clock is known, the date still the start's. A day clicked, then (turn_pages) the page
        turned every way there is, and the example's month reached with the keyboard. Returns
        the example's texts, the table's."""
        d = self.d
        today, start_clock = d.selected_date(), datetime.time.fromisoformat(d.picker_text())
        self.start_unticked(today, start_clock)
        type_time(d, *EXAMPLE_TIME)
        if (start_clock.hour, start_clock.minute) == EXAMPLE_TIME:
            d.expect_same_results("the start's time typed", d.last)
        else:
            d.expect("time typed", today, EXAMPLE_CLOCK, False, EXAMPLE_PLACE)

        # A click on another day of the shown month recalculates with that day, and gives the
        # calendar the keyboard.
        day = 5 if today.day != 5 else 6
        pick_day(d, day)
        clicked = today.replace(day=day)
        d.expect(f"day {clicked} clicked", clicked, EXAMPLE_CLOCK, False, EXAMPLE_PLACE)

        if turn_pages:
            # The page carries the selection. Then a click on the selected day gives the
            # calendar the keyboard.
            paged = self.turn_pages(clicked)
            pick_day(d, day)
            d.expect(f"day {paged} clicked", paged, EXAMPLE_CLOCK, False, EXAMPLE_PLACE)

        # Paged back with the keyboard to the example's month, and its day clicked.
        d.page_to(EXAMPLE_DATE)
        self.expect_keyboard_date("paged back to the example's month",
                                  EXAMPLE_DATE.replace(day=day), EXAMPLE_CLOCK)
        pick_day(d, EXAMPLE_DATE.day)
        example = d.expect("the example's day clicked", EXAMPLE_DATE, EXAMPLE_CLOCK, False,
                           EXAMPLE_PLACE)
        if example != example_texts():
            raise Failure(f"the example reads {example}, not {example_texts()}")
        return example

    def close(self):
        """The end of every scenario: the results where they were, the window alone, and the
        program's normal end at the window's closing, silent on its arguments."""
        d = self.d
        if self.result_right_edges() != self.edges:
            raise Failure(f"the results {d.results()} end at x={self.result_right_edges()}; "
                          f"at the start they ended at x={self.edges}")
        windows = d.visible_windows()
        if windows != [d.window]:
            raise Failure(f"other windows are open: {d.describe_windows()}")
        d.program.check_running()
        d.close_window()
        # Arguments the program does not know are ignored without a word.
        said = [argument for argument in d.program.arguments if argument in d.program.output()]
        if said:
            raise Failure(f"the program wrote about its arguments {said}")


# ---- the scenarios: each starts from a window just opened, and ends as close() says ----

def scenario_calendar(t):
    """The date picked on the calendar: a day clicked, the page turned with both arrows and the
    month menu (the selection going along), a click on the year that changes nothing, a year
    typed, the example's month reached with the keyboard and its day clicked."""
    t.reach_example(turn_pages=True)


def scenario_seconds(t):
    """The picker's seconds change nothing."""
    d = t.d
    example = t.reach_example()
    type_time(d, *EXAMPLE_TIME, SECONDS)
    d.expect(f"{SECONDS} seconds typed", EXAMPLE_DATE, EXAMPLE_CLOCK.replace(second=SECONDS),
             False, EXAMPLE_PLACE)
    type_time(d, *EXAMPLE_TIME)
    d.expect_same_results("the seconds typed back", example)


def scenario_place(t):
    """Typing: first another place, then the example's again, each field on its own."""
    t.reach_example()
    place = t.type_place("another place", EXAMPLE_DATE, OTHER_PLACE, EXAMPLE_PLACE)
    t.type_place("the example's place", EXAMPLE_DATE, EXAMPLE_PLACE, place)


def scenario_calendar_keyboard(t):
    """The calendar's keys that move the day, and years typed into its year's field and ended
    by Tab and by Enter: each recalculates, and the example comes back."""
    t.check_keyboard(t.reach_example())


def scenario_summer_time(t):
    """The summer-time box ticked and unticked by the mouse and through its accessible action:
    ticked, the results move; unticked, the example's come back."""
    t.check_summer_time(t.reach_example())


def scenario_emptied_field(t):
    """An emptied field opens the error box the table gives; the results stay."""
    t.check_emptied_field(t.reach_example())


def scenario_text_set_whole(t):
    """Texts set into a field whole, as a paste or a screen reader sets them (markup, an image,
    a wide table, a long text), said by the error box as the characters they are, on one line
    within two thirds of the screen; the results stay."""
    t.check_field_text_shown_as_text(t.reach_example())


SCENARIOS = {name[len("scenario_"):]: function for name, function in globals().items()
             if name.startswith("scenario_")}


def run_scenario(driver, pinned, scenario):
    test = WindowTest(driver, pinned)
    test.open()
    scenario(test)
    test.close()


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


def picture_for(path, scenario, several):
    """Where a scenario's failure picture goes: the path given, or beside it under the
    scenario's name when several scenarios run."""
    if not path or not several:
        return path
    stem, extension = os.path.splitext(path)
    return f"{stem}-{scenario}{extension}"


def run_scenarios(args):
    """Runs each scenario named on a program of its own, all on one accessibility bus, each with
    the whole time limit, and reports each; 1 if any failed."""
    names = args.scenarios or list(SCENARIOS)
    picture = args.failure_picture
    if args.time_limit is not None:
        set_time_limit(args.time_limit)
        args.time_limit = None
    bus = AccessibilityBus(args.bus_launcher, args.log + ".bus")
    failed = []
    try:
        for scenario in names:
            restart_time_limit()
            log(f"scenario {scenario}: {' '.join(SCENARIOS[scenario].__doc__.split())}")
            args.failure_picture = picture_for(picture, scenario, len(names) > 1)
            if drive(args, lambda d: run_scenario(d, args.pin_clock, SCENARIOS[scenario]),
                     success=f"scenario {scenario}: passed", bus=bus):
                failed.append(scenario)
    finally:
        bus.stop()
    if len(names) > 1:
        log(f"{len(names) - len(failed)} of {len(names)} scenarios passed"
            f"{'; failed: ' + ', '.join(failed) if failed else ''}")
    return 1 if failed else 0


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--scenario", action="append", dest="scenarios", choices=SCENARIOS,
                        help="run this scenario (repeatable; default: every one)")
    parser.add_argument("--picture", help="grab the window showing the example into this PNG "
                        "instead of running the test")
    args = parser.parse_args()
    if not os.access(args.app, os.X_OK):
        log(f"FAILED: no executable at {args.app}")
        return 1

    if args.picture:
        with window_manager():
            return drive(args, lambda driver: pose(driver, args.picture), success="done")
    return run_scenarios(args)


if __name__ == "__main__":
    sys.exit(main())
