# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The checks every driver makes against expected_results.tsv, its common options and its failure
report: the results of the inputs a driver set waited for, the table's texts where the inputs
are a row of it, else a result's form that no other inputs showed; the start on the program's
clock; the error box's text; the program's normal end."""

import argparse
import datetime
import os
import subprocess

import pyatspi

from accessible_window import SEPARATOR, name
from program_process import (DEFAULT_TIME_LIMIT, REPORT_SECONDS, TIME_LIMIT_VARIABLE, ZONE,
                             Failure, describe_process, log, now_in_zone, parse_pin,
                             seconds_left, set_time_limit, wait_until)
from results_table import Table, well_formed
from x_input import save_picture


# The documented example: 50.16 N, 19.01 E, 2009-11-05 at 12:00, no summer time; its texts are
# the table's.
EXAMPLE_PLACE = ("50", "16", "19", "1")
EXAMPLE_DATE = datetime.date(2009, 11, 5)
EXAMPLE_TIME = (12, 0)
EXAMPLE_CLOCK = datetime.time(*EXAMPLE_TIME)

TABLE = Table()


def check_start_clock(d, pinned, started):
    """The calendar and the picker start on the program's clock: the pinned time exactly, or
    the time in Poland between the driver's start and now. Returns the date and time shown."""
    shown = d.selected_date()
    text = d.picker_text()
    try:
        clock = datetime.datetime.strptime(text, "%H:%M:%S").time()
    except ValueError:
        raise Failure(f"the time picker starts at {text!r}, not at hh:mm:ss") from None
    start = datetime.datetime.combine(shown, clock)
    if pinned is not None:
        if start != pinned:
            raise Failure(f"the window starts at {start}, not at the pinned {pinned}")
    elif not started - datetime.timedelta(seconds=1) <= start <= now_in_zone():
        raise Failure(f"the window starts at {start}, not at the time in Poland, between "
                      f"{started:%Y-%m-%d %H:%M:%S} and now")
    return shown, clock


def check_first_result(d, pinned, started):
    """The window opens with the Sun's position for what it shows: the calendar's date, the
    picker's time, the default place, the summer-time box as it starts. Where that is a row of
    the table (a pinned clock) the results are that row's; on the real clock they have the form
    of a result. Returns the results."""
    date, clock = check_start_clock(d, pinned, started)
    summer = d.summer_ticked()
    d.last = None  # the first results need only have a result's form
    return d.expect(f"start-up: {date} {clock}, summer time "
                    f"{'ticked' if summer else 'unticked'}", date, clock, summer, EXAMPLE_PLACE)


class Checks:
    """A part of window_driver's Driver: waits for what the program shows and checks it. Uses
    the driver's program, seen and last."""

    def wait_for(self, what, probe):
        """Polls probe() until it returns (True, value) and returns value, as long as the
        program runs and the test's time lasts. The program's replies to AT-SPI may lag the X
        events sent to it, so every check polls instead of sleeping a fixed time."""
        return wait_until(what, probe, self.program.check_running)

    # ---- the results ----

    def well_formed(self, texts):
        return all(well_formed(text, SEPARATOR) for text in texts)

    def expect_results(self, what, texts):
        """Waits for the results to read texts."""
        texts = tuple(texts)
        return self.wait_for(f"{what}: the results read {texts}",
                             lambda: (self.results() == texts, self.results()))

    def expect(self, what, date, clock, summer, place):
        """Waits for the results of these inputs, which the driver has just set: the table's
        row; or else the texts these inputs showed before; or else new texts of a result's form,
        which no other inputs showed (every driver's step moves the Sun's place by more than a
        hundredth of a degree). Returns them."""
        key = (date, clock.replace(second=0), summer, tuple(place))
        row = TABLE.find(date, clock, summer, place)
        if row is not None:
            texts = self.expect_results(f"{what} ({row.note})",
                                        TABLE.results(*row.key(), SEPARATOR))
        elif key in self.seen:
            texts = self.expect_results(f"{what}, as before for the same inputs", self.seen[key])
        else:
            texts = self.expect_new_results(what, self.last)
            others = [inputs for inputs, seen in self.seen.items() if seen == texts]
            if others:
                raise Failure(f"{what}: the results {texts} are those of other inputs, "
                              f"{others[0]}")
        self.seen[key] = self.last = texts
        log(f"{what}: {texts[0]} {texts[1]}{' (a row of the table)' if row else ''}")
        return texts

    def expect_new_results(self, what, before):
        """Waits for the results to change from before, to texts of a result's form; returns
        them. For inputs the table has no row for: what a test can know without the answer."""
        def changed():
            now = self.results()
            return (before is None or now != tuple(before)) and self.well_formed(now), now
        return self.wait_for(f"{what}: the results change from {before} to a result's form",
                             changed)

    def expect_same_results(self, what, before):
        """Once the program has handled every event sent to it, the results still read before."""
        self.settle()
        if self.results() != tuple(before):
            raise Failure(f"{what}: the results changed from {tuple(before)} to {self.results()}")
    def expect_error_box(self, what, message):
        """Waits for the one error box, captioned Tarvelin, saying message (the box may open a
        moment after the event that failed), and closes it with its OK button."""
        def shown():
            boxes = self.message_boxes()
            return len(boxes) == 1 and len(boxes[0][2]) == 1, boxes
        caption, texts, (ok,) = self.wait_for(f"{what}: an error box", shown)[0]
        if caption != "Tarvelin" or texts != [message]:
            raise Failure(f"{what}: the error box is captioned {caption!r} and says {texts}, "
                          f"not 'Tarvelin' and {message!r}")
        if name(ok) != "OK":
            raise Failure(f"{what}: the error box's button reads {name(ok)!r}, not 'OK'")
        log(f"{what}: the box {caption!r} says {message!r}")
        self.click(ok)
        self.wait_for(f"{what}: the error box closes", lambda: (not self.message_boxes(), None))
        # With no window manager nobody hands the keyboard back to the main window.
        self.xdotool("windowfocus", self.window)
    def expect_exit(self, cause):
        """Waits for the program to end after the cause named, and fails unless it ends by itself
        with exit code 0."""
        try:
            # A sanitizer build checks for leaks at exit, which takes a while of its own.
            code = self.program.process.wait(timeout=seconds_left())
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end before the test's time ran out, after "
                          f"{cause}") from None
        if code != 0:
            raise Failure(f"the program ended with exit code {code} after {cause}")
        log(f"after {cause} the program ended with exit code 0")

# ---- the options, the run and its report ----

def argument_parser(description):
    """A parser with the options of every script that starts the program and drives it."""
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="the tarvelin executable")
    parser.add_argument("--app-argument", action="append", default=[], dest="app_arguments",
                        help="an argument for the program, as --app-argument=ARG; repeatable")
    parser.add_argument("--scale", type=float, default=1,
                        help="the program's QT_SCALE_FACTOR (default 1)")
    parser.add_argument("--failure-picture", help="where to save the screen when the test fails")
    parser.add_argument("--bus-launcher", default="/usr/libexec/at-spi-bus-launcher")
    parser.add_argument("--log", default=os.path.join(os.environ.get("XDG_RUNTIME_DIR", "."),
                                                      "tarvelin.log"),
                        help="where the program's own output goes")
    add_time_options(parser)
    return parser


def add_time_options(parser):
    parser.add_argument("--time-limit", type=float,
                        help=f"the seconds the whole run may take, every wait included "
                        f"(default: ${TIME_LIMIT_VARIABLE}, else {DEFAULT_TIME_LIMIT:.0f})")
    parser.add_argument("--pin-clock", type=parse_pin, metavar="'YYYY-MM-DD HH:MM:SS'",
                        help=f"run the program on a clock frozen at this time in {ZONE}")


def apply_time_options(args):
    """Takes the time limit the options give, and bounds the accessibility bus's calls by it."""
    if args.time_limit is not None:
        set_time_limit(args.time_limit)
    bound_bus_calls(seconds_left())


def bound_bus_calls(seconds):
    milliseconds = max(int(seconds * 1000), 1000)
    pyatspi.setTimeout(milliseconds, milliseconds)


def report_failure(error, program, driver, failure_picture, save=save_picture,
                   clean_output=str.strip):
    """Logs a failure with what the screen showed (saved by save) and what the program wrote
    (as clean_output leaves it); returns 1."""
    log(f"FAILED: {error}")
    bound_bus_calls(REPORT_SECONDS / 4)  # the report fits in the margin kept for it
    if program.process.poll() is None:
        log(f"windows: {driver.describe_windows()}")
        if driver.window is None:
            # The program runs but no window of it was found: what the display holds (an X
            # display: a Wayland driver has none), and where the program is.
            if os.environ.get("DISPLAY"):
                log(f"the display's windows: {driver.describe_screen()}")
            log(f"the program's threads:\n{describe_process(program.process.pid)}")
        dialogs = driver.describe_dialogs()
        if dialogs:
            log(f"message box: {dialogs}")
        if failure_picture:
            save(failure_picture)
            log(f"the screen is saved in {failure_picture}")
    output = clean_output(program.output())
    if output:
        log("the program's output:\n" + output)
    return 1

