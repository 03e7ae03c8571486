#!/usr/bin/python3
"""Drives Tarvelin's window with real X input events and reads its results back through AT-SPI.

Runs inside private_display.sh's X server and D-Bus session. With --expected it is the
end-to-end test; with --picture it types the documented example and grabs the window, at the
scale factor --scale gives (the controls' places below are logical pixels, scaled to the screen).

The test makes the whole input known before it compares a result exactly: the time is typed
into the time picker, the date is picked on the calendar (its month reached with the calendar's
keyboard, the day clicked), the place is typed into the four fields. Every expected text comes from expected_texts, which runs
the window's own recalculation; the documented example is also checked against its fixed texts.
The result labels are read as a screen reader reads them: a label's text is its accessible name.
At the end the test closes the window and expects the program to exit normally, with code 0.
"""

import argparse
import datetime
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi
import Xlib.X
import Xlib.display
import Xlib.protocol.event

WAIT_SECONDS = 15.0
# A sanitizer build checks for leaks at exit, which takes a few seconds of its own.
EXIT_SECONDS = 30.0
POLL_SECONDS = 0.05
# Two clicks closer in time than Qt's double-click interval (400 ms) would turn the second into
# a double click, which the calendar ignores on purpose.
CLICK_SPACING_SECONDS = 0.6

WINDOW_SIZE = (458, 266)
# Controls as (left, top, width, height) in the window's client area.
EDIT10 = (32, 64, 33, 21)
EDIT11 = (104, 64, 33, 21)
EDIT12 = (32, 120, 33, 21)
EDIT13 = (104, 120, 33, 21)
FIELDS = (EDIT10, EDIT11, EDIT12, EDIT13)
MONTH_CALENDAR1 = (232, 48, 191, 154)
DATE_TIME_PICKER1 = (248, 216, 56, 21)
CHECK_BOX1 = (336, 224, 73, 17)
GROUP_BOX3 = (16, 184, 185, 65)
RESULT_RIGHT_EDGE = 120  # Label11 and Label12 keep their right edge here and grow to the left

# The documented example: 50.16 N, 19.01 E, 2009-11-05 at 12:00, no summer time.
EXAMPLE_PLACE = ("50", "16", "19", "1")
EXAMPLE_DATE = datetime.date(2009, 11, 5)
EXAMPLE_TIME = (12, 0)
EXAMPLE_TEXTS = ("23.67", "188.52")
# Another place (Warsaw), typed first: every field then changes the results, on the way there and
# on the way back.
OTHER_PLACE = ("52", "23", "21", "5")

# The calendar names its months in the C locale the test runs in.
MONTHS = ("January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December")
NUMBER = re.compile(r"^ *-?[0-9]+\.[0-9]{2}$|^0$")


class Failure(Exception):
    pass


START = time.monotonic()


def log(message):
    print(f"e2e [{time.monotonic() - START:5.1f} s] {message}", flush=True)


def inside(rect, x, y, slack=2):
    left, top, width, height = rect
    return (left - slack <= x <= left + width + slack
            and top - slack <= y <= top + height + slack)


class Program:
    """The program under test and the accessibility bus it talks to."""

    def __init__(self, app, bus_launcher, log_path):
        self._log = open(log_path, "w")
        self._bus = subprocess.Popen([bus_launcher, "--launch-immediately"],
                                     stdout=self._log, stderr=subprocess.STDOUT)
        self.process = subprocess.Popen([app], stdout=self._log, stderr=subprocess.STDOUT)
        self.log_path = log_path

    def check_running(self):
        code = self.process.poll()
        if code is not None:
            raise Failure(f"the program ended by itself with exit code {code}")

    def stop(self):
        for process in (self.process, self._bus):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._log.close()

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()


class Driver:
    def __init__(self, program, expected_tool, scale=1):
        self.program = program
        self.expected_tool = expected_tool
        self.scale = scale  # device pixels per logical pixel
        self.atspi_unit = 1  # device pixels per unit of AT-SPI's coordinates
        self.last_click = -CLICK_SPACING_SECONDS
        self.window = None  # X window id
        self.origin = (0, 0)  # screen position of the client area
        self.frame = None  # the window's accessible object
        self.labels = None  # Label11 and Label12

    # ---- waiting ----

    def wait_for(self, what, probe, timeout=WAIT_SECONDS):
        """Polls probe() until it returns (True, value) and returns value; fails after timeout
        with the last value seen. The program's replies to AT-SPI may lag the X events sent to
        it, so every check polls instead of sleeping a fixed time."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            self.program.check_running()
            try:
                ok, last = probe()
            except Exception as error:  # an object not yet on the bus, a reply that timed out
                ok, last = False, f"{type(error).__name__}: {error}"
            if ok:
                return last
            if time.monotonic() > deadline:
                raise Failure(f"waited {timeout:.0f} s for: {what}; last seen {last!r}")
            time.sleep(POLL_SECONDS)

    # ---- X input through xdotool: real events from the XTEST extension ----

    @staticmethod
    def xdotool(*args):
        result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                                timeout=30)
        if result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout

    def visible_windows(self):
        out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                              str(self.program.process.pid), "--name", "."],
                             capture_output=True, text=True, timeout=30).stdout
        return out.split()

    def main_window(self):
        windows = self.visible_windows()
        if len(windows) == 1 and self.window_title(windows[0]) == "Tarvelin":
            return True, windows[0]
        return False, windows

    def window_title(self, window):
        return self.xdotool("getwindowname", window).strip()

    def geometry(self, window):
        fields = dict(line.split("=", 1)
                      for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return (int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"]))

    def click_at(self, x, y, count=1):
        pause = self.last_click + CLICK_SPACING_SECONDS - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        # No --sync: it waits for a motion that never comes when the pointer is there already.
        # The server takes the motion and the clicks in order anyway.
        self.xdotool("mousemove", x, y, "click", "--repeat", count, "--delay", 80, 1)
        self.last_click = time.monotonic()

    def click_control(self, rect, dx=None, count=1):
        """Clicks a control given by its place in the client area, at its middle or dx pixels
        in from its left edge."""
        left, top, width, height = rect
        self.click_at(self.origin[0] + round((left + (width // 2 if dx is None else dx))
                                             * self.scale),
                      self.origin[1] + round((top + height // 2) * self.scale), count)

    def keys(self, *keys):
        self.xdotool("key", "--delay", 15, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, text)

    # ---- the accessibility tree ----

    @staticmethod
    def descendants(root):
        stack = [root]
        while stack:
            node = stack.pop()
            yield node
            for i in reversed(range(node.childCount)):
                child = node.getChildAtIndex(i)
                if child is not None:
                    stack.append(child)

    def extents(self, node):
        """The node's (left, top, width, height) in the client area, in logical pixels."""
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        unit, scale = self.atspi_unit, self.scale
        return ((box.x * unit - self.origin[0]) / scale, (box.y * unit - self.origin[1]) / scale,
                box.width * unit / scale, box.height * unit / scale)

    def screen_centre(self, node):
        """The node's centre on the screen, in device pixels."""
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        unit = self.atspi_unit
        return (int(box.x * unit + box.width * unit // 2),
                int(box.y * unit + box.height * unit // 2))

    def nodes_in(self, rect, role):
        found = []
        for node in self.descendants(self.frame):
            if node.getRole() != role:
                continue
            left, top, width, height = self.extents(node)
            if width > 0 and inside(rect, left, top) and inside(rect, left + width, top + height):
                found.append(node)
        return found

    @staticmethod
    def name(node):
        node.clear_cache()  # names are read fresh, never from the bridge's cache
        return node.name

    def find_frame(self):
        pid = self.program.process.pid
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.get_process_id() != pid:
                continue
            for j in range(app.childCount):
                frame = app.getChildAtIndex(j)
                if frame is not None and frame.name == "Tarvelin" and frame.childCount > 0:
                    return True, frame
        return False, f"{desktop.childCount} applications on the bus, none of them ours yet"

    def find_result_labels(self):
        numbers = [node for node in self.nodes_in(GROUP_BOX3, pyatspi.ROLE_LABEL)
                   if NUMBER.match(self.name(node))]
        numbers.sort(key=lambda node: self.extents(node)[1])
        return len(numbers) == 2, numbers or "no label showing a number in the results box"

    def results(self):
        return tuple(self.name(label) for label in self.labels)

    def only_node(self, rect, role, what):
        nodes = self.nodes_in(rect, role)
        if len(nodes) != 1:
            raise Failure(f"expected one {what} at {rect}, found {len(nodes)}")
        return nodes[0]

    def field_text(self, rect):
        text = self.only_node(rect, pyatspi.ROLE_TEXT, "edit field").queryText()
        return text.getText(0, text.characterCount)

    def picker_text(self):
        picker = self.only_node(DATE_TIME_PICKER1, pyatspi.ROLE_SPIN_BUTTON, "time picker")
        text = picker.queryText()
        return text.getText(0, text.characterCount)

    def check_box_ticked(self):
        box = self.only_node(CHECK_BOX1, pyatspi.ROLE_CHECK_BOX, "check box")
        box.clear_cache()
        return box.getState().contains(pyatspi.STATE_CHECKED)

    # ---- the calendar ----

    def day_grid(self):
        """The calendar's day table: a row of day names, then six rows of weeks."""
        for node in self.nodes_in(MONTH_CALENDAR1, pyatspi.ROLE_TABLE):
            try:
                table = node.queryTable()
            except NotImplementedError:
                continue
            if table.nRows >= 7 and table.nColumns == 7:
                return table
        raise Failure("no table of days inside the calendar")

    def shown_month(self):
        """(year, month) from the calendar's navigation bar."""
        year = month = None
        for button in self.nodes_in(MONTH_CALENDAR1, pyatspi.ROLE_PUSH_BUTTON):
            name = self.name(button).strip()
            if name in MONTHS:
                month = MONTHS.index(name) + 1
            elif re.fullmatch(r"[0-9]{4}", name):
                year = int(name)
        if year is None or month is None:
            raise Failure("the calendar's navigation bar shows no month and year")
        return year, month

    def week_cells(self):
        grid = self.day_grid()
        for row in range(grid.nRows - 6, grid.nRows):
            for column in range(grid.nColumns):
                yield grid.getAccessibleAt(row, column)

    def selected_date(self):
        year, month = self.shown_month()
        selected = [cell for cell in self.week_cells()
                    if cell.getState().contains(pyatspi.STATE_SELECTED)]
        if len(selected) != 1:
            raise Failure(f"the calendar shows {len(selected)} selected days, not one")
        return datetime.date(year, month, int(self.name(selected[0])))

    def day_cell(self, day):
        """The cell of the given day of the shown month. Days up to 21 come first in reading
        order: the weeks before the 1st show at most the last seven days of the month before."""
        assert day <= 21
        for cell in self.week_cells():
            if self.name(cell).strip() == str(day):
                return cell
        raise Failure(f"no cell for day {day} on the calendar")

    # ---- expected texts ----

    def expected(self, date, hour, minute, place, summer=False):
        args = [date.year, date.month, date.day, hour, minute, *place, int(summer)]
        result = subprocess.run([self.expected_tool, *map(str, args)], capture_output=True,
                                text=True, timeout=30)
        if result.returncode != 0:
            raise Failure(f"expected_texts {args} failed: {result.stderr.strip()}")
        altitude, azimuth = result.stdout.split("\n")[:2]
        return altitude, azimuth

    def expect_results(self, what, texts):
        self.wait_for(f"{what}: the results read {texts}",
                      lambda: (self.results() == tuple(texts), self.results()))
        log(f"{what}: {texts[0]} {texts[1]}")

    # ---- the steps ----

    def open_window(self):
        self.window = self.wait_for("the window titled Tarvelin is shown", self.main_window)
        left, top, width, height = self.geometry(self.window)
        want = tuple(round(side * self.scale) for side in WINDOW_SIZE)
        if (width, height) != want:
            raise Failure(f"the window is {width}x{height}, not {want[0]}x{want[1]}")
        screen_width, screen_height = map(int, self.xdotool("getdisplaygeometry").split())
        centre = ((screen_width - width) // 2, (screen_height - height) // 2)
        if abs(left - centre[0]) > 1 or abs(top - centre[1]) > 1:
            raise Failure(f"the window is at {left},{top}, not centred at {centre[0]},{centre[1]}")
        self.origin = (left, top)
        # With no window manager nobody gives the window the input focus: the keys typed later
        # must reach it wherever the pointer is.
        self.xdotool("windowfocus", self.window)
        self.frame = self.wait_for("the window is on the accessibility bus", self.find_frame)
        # Qt's bridge gives logical coordinates on the bus even when it scales the window.
        frame_box = self.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.atspi_unit = width / frame_box.width
        self.labels = self.wait_for("the two result labels are on the bus",
                                    self.find_result_labels)
        log(f"window {self.window} at {left},{top}, {width}x{height}")

    def check_start_up(self, started):
        if self.results() != ("0", "0"):
            raise Failure(f"before any input the results read {self.results()}, not ('0', '0')")
        shown = self.selected_date()
        if not started.date() <= shown <= datetime.date.today():
            raise Failure(f"the calendar starts on {shown}, not on today")
        clock = self.picker_text()
        minutes = int(clock[0:2]) * 60 + int(clock[3:5])
        now = datetime.datetime.now()
        drift = (now.hour * 60 + now.minute - minutes) % (24 * 60)
        if drift > 2 and drift < 24 * 60 - 1:
            raise Failure(f"the time picker starts at {clock!r}, not at the current time")
        log(f"start-up: {shown}, {clock!r}, results {self.results()}")
        return shown

    def type_time(self, hour, minute):
        # A double click on the hour selects its digits, which the typing then replaces (after a
        # single click, whether a digit is taken depends on how the focus came). The picker
        # moves on to the next section once one is full: six digits give h, m and s.
        self.click_control(DATE_TIME_PICKER1, dx=8, count=2)
        self.type_text(f"{hour:02}{minute:02}00")
        want = f"{hour:02}:{minute:02}:00"
        self.wait_for(f"the time picker shows {want}",
                      lambda: (self.picker_text().startswith(want), self.picker_text()))

    def pick_day(self, day):
        self.click_at(*self.screen_centre(self.day_cell(day)))

    def page_to(self, target):
        """Pages the calendar with its keyboard to the target's month: keyboard moves change
        the selected date but must not recalculate."""
        year, month = self.shown_month()
        months_back = (year * 12 + month) - (target.year * 12 + target.month)
        if months_back < 0:
            raise Failure(f"the calendar shows {year}-{month:02}, before {target}")
        if months_back:
            self.keys(*["Prior"] * months_back)
        want = (target.year, target.month)
        self.wait_for(f"the calendar shows {want}",
                      lambda: (self.shown_month() == want, self.shown_month()))

    def type_field(self, rect, text):
        self.click_control(rect)
        self.keys("ctrl+a")
        self.type_text(text)
        self.wait_for(f"the field at {rect[:2]} holds {text!r}",
                      lambda: (self.field_text(rect) == text, self.field_text(rect)))

    def type_place(self, what, date, place, previous):
        """Types the place field by field; each field recalculates on its own."""
        now = list(previous)
        for index, (rect, text) in enumerate(zip(FIELDS, place)):
            before = self.results()
            now[index] = text
            texts = self.expected(date, *EXAMPLE_TIME, now)
            if texts == before:
                raise Failure(f"typing {text!r} would not change the results: it proves nothing")
            self.type_field(rect, text)
            self.expect_results(f"{what}, typed {text!r}", texts)
        return tuple(now)

    def check_result_edges(self):
        for label in self.labels:
            left, _, width, _ = self.extents(label)
            if abs(left + width - RESULT_RIGHT_EDGE) > 1:
                raise Failure(f"the result {self.name(label)!r} ends at x={left + width}, "
                              f"not at {RESULT_RIGHT_EDGE}")

    def run(self):
        started = datetime.datetime.now()
        self.open_window()
        today = self.check_start_up(started)

        # The time first: from here on the clock is known, the date still today's.
        self.type_time(*EXAMPLE_TIME)
        self.expect_results("time typed", self.expected(today, *EXAMPLE_TIME, EXAMPLE_PLACE))

        # A click on another day of the shown month recalculates with that day.
        day = 5 if today.day != 5 else 6
        self.pick_day(day)
        clicked = today.replace(day=day)
        before_paging = self.expected(clicked, *EXAMPLE_TIME, EXAMPLE_PLACE)
        self.expect_results(f"day {clicked} clicked", before_paging)

        # Paging with the keyboard leaves the results alone: once the calendar shows the target
        # month, every key has been handled, so the labels can be compared at once.
        self.page_to(EXAMPLE_DATE)
        if self.results() != before_paging:
            raise Failure(f"keyboard moves in the calendar changed the results to "
                          f"{self.results()}")
        if self.expected(EXAMPLE_DATE, *EXAMPLE_TIME, EXAMPLE_PLACE) != EXAMPLE_TEXTS:
            raise Failure("expected_texts disagrees with the documented example")
        self.pick_day(EXAMPLE_DATE.day)
        self.expect_results("the example's day clicked", EXAMPLE_TEXTS)

        # Typing: first another place, then the example's again, each field on its own.
        place = self.type_place("another place", EXAMPLE_DATE, OTHER_PLACE, EXAMPLE_PLACE)
        self.type_place("the example's place", EXAMPLE_DATE, EXAMPLE_PLACE, place)
        self.expect_results("the example typed back", EXAMPLE_TEXTS)

        # Summer time: the clock is two hours ahead of UT instead of one, so the same clock time
        # is one hour earlier in UT; unticking gives the example back.
        summer = self.expected(EXAMPLE_DATE, *EXAMPLE_TIME, EXAMPLE_PLACE, summer=True)
        one_hour_earlier = self.expected(EXAMPLE_DATE, EXAMPLE_TIME[0] - 1, EXAMPLE_TIME[1],
                                         EXAMPLE_PLACE)
        if summer != one_hour_earlier or summer == EXAMPLE_TEXTS:
            raise Failure(f"expected_texts gives {summer} for summer time, {one_hour_earlier} "
                          f"for an hour earlier and {EXAMPLE_TEXTS} for the example")
        self.click_control(CHECK_BOX1)
        self.wait_for("the summer-time box is ticked", lambda: (self.check_box_ticked(), None))
        self.expect_results("summer time ticked", summer)
        self.click_control(CHECK_BOX1)
        self.wait_for("the summer-time box is unticked",
                      lambda: (not self.check_box_ticked(), None))
        self.expect_results("summer time unticked", EXAMPLE_TEXTS)

        self.check_result_edges()
        windows = self.visible_windows()
        if windows != [self.window]:
            raise Failure(f"other windows are open: {self.describe_windows()}")

    def close_window(self):
        """Closes the window as a window manager's close button does, with WM_DELETE_WINDOW, and
        expects the program to end by itself with exit code 0: only a normal exit runs the
        checks a sanitizer build makes at exit, such as LeakSanitizer's."""
        x = Xlib.display.Display()
        window = x.create_resource_object("window", int(self.window))
        message = Xlib.protocol.event.ClientMessage(
            window=window, client_type=x.intern_atom("WM_PROTOCOLS"),
            data=(32, [x.intern_atom("WM_DELETE_WINDOW"), Xlib.X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=Xlib.X.NoEventMask)
        # A round trip, not a flush: a request flushed just before the connection closes is at
        # times dropped, and the window then never hears of its closing.
        x.sync()
        x.close()
        try:
            code = self.program.process.wait(timeout=EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {EXIT_SECONDS:.0f} s of its window "
                          f"being closed")
        if code != 0:
            raise Failure(f"the program ended with exit code {code} when its window was closed")
        log("the window closed and the program ended with exit code 0")

    def pose(self, picture):
        """Shows the documented example and grabs the window into picture."""
        self.open_window()
        self.type_time(*EXAMPLE_TIME)
        self.pick_day(10)  # any day: the click gives the calendar the keyboard
        self.page_to(EXAMPLE_DATE)
        self.pick_day(EXAMPLE_DATE.day)
        self.expect_results("the example", EXAMPLE_TEXTS)
        self.xdotool("mousemove", 0, 0)  # no hover mark on the calendar
        time.sleep(0.3)  # let the calendar repaint without it
        result = subprocess.run(["import", "-window", self.window, "-strip",
                                 "-define", "png:exclude-chunks=date,time", picture],
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise Failure(f"import could not grab the window: {result.stderr.strip()}")
        log(f"the window is saved in {picture}")

    def describe_windows(self):
        try:
            return ", ".join(f"{w} {self.window_title(w)!r}" for w in self.visible_windows())
        except Failure as error:
            return str(error)

    def describe_dialogs(self):
        """The texts of any message box the program shows, as a screen reader would read it."""
        texts = []
        try:
            for app in pyatspi.Registry.getDesktop(0):
                if app is None or app.get_process_id() != self.program.process.pid:
                    continue
                for top in app:
                    if top is None or top.getRole() not in (pyatspi.ROLE_ALERT,
                                                            pyatspi.ROLE_DIALOG):
                        continue
                    texts += [node.name for node in self.descendants(top) if node.name]
        except Exception as error:
            texts.append(f"(the bus did not answer: {error})")
        return texts


def save_picture(path):
    subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=30)


def add_program_arguments(parser):
    """The options of every script that starts the program and drives it."""
    parser.add_argument("--app", required=True, help="the tarvelin executable")
    parser.add_argument("--failure-picture", help="where to save the screen when the test fails")
    parser.add_argument("--bus-launcher", default="/usr/libexec/at-spi-bus-launcher")
    parser.add_argument("--log", default=os.path.join(os.environ.get("XDG_RUNTIME_DIR", "."),
                                                      "tarvelin.log"),
                        help="where the program's own output goes")


def report_failure(error, program, driver, failure_picture):
    """Logs a failure with what the screen showed and what the program wrote; returns 1."""
    log(f"FAILED: {error}")
    if program.process.poll() is None:
        log(f"windows: {driver.describe_windows()}")
        dialogs = driver.describe_dialogs()
        if dialogs:
            log(f"message box: {dialogs}")
        if failure_picture:
            save_picture(failure_picture)
            log(f"the screen is saved in {failure_picture}")
    output = program.output().strip()
    if output:
        log("the program's output:\n" + output)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    add_program_arguments(parser)
    task = parser.add_mutually_exclusive_group(required=True)
    task.add_argument("--expected", help="run the test, with this expected_texts executable")
    task.add_argument("--picture", help="grab the window showing the example into this PNG")
    parser.add_argument("--scale", type=float, default=1,
                        help="the program's QT_SCALE_FACTOR (for --picture)")
    args = parser.parse_args()

    if args.scale != 1:
        os.environ["QT_SCALE_FACTOR"] = f"{args.scale:g}"
    program = Program(args.app, args.bus_launcher, args.log)
    driver = Driver(program, args.expected, args.scale)
    try:
        if args.picture:
            driver.pose(args.picture)
        else:
            driver.run()
        program.check_running()
        if args.expected:
            driver.close_window()
        log("passed" if args.expected else "done")
        return 0
    except Failure as error:
        return report_failure(error, program, driver, args.failure_picture)
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(main())
