# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""What every driver of Tarvelin's real window shares: the program started with an
accessibility bus of its own, on a clock that may be pinned, its window and controls found on
the bus by accessible name and role as a screen reader finds them, real X input through xdotool,
waits for events bounded by the test's own time limit, the answers from expected_results.tsv
(results_table.py), the common options and the failure report.

The drivers run inside private_display.sh's X server and D-Bus session. No driver knows where a
control lies: a click takes the control's place from its extents on the bus.
"""

import argparse
import datetime
import glob
import os
import re
import signal
import subprocess
import time
import zoneinfo

import pyatspi
import Xlib.X
import Xlib.display
import Xlib.protocol.event

from results_table import Table, well_formed

# Every wait is for an event (the window shown, a label changed, the box open, the program
# ended) and is bounded by the whole test's time limit alone: ctest's TIMEOUT for the test,
# which CMake passes on in this variable (or --time-limit), less a margin kept for the failure
# report. A script that poses the window without either gets the default.
TIME_LIMIT_VARIABLE = "TARVELIN_E2E_SECONDS"
DEFAULT_TIME_LIMIT = 300.0
REPORT_SECONDS = 15.0
POLL_SECONDS = 0.05
# Two clicks closer in time than Qt's double-click interval (400 ms) would turn the second into
# a double click, which the calendar ignores on purpose.
CLICK_SPACING_SECONDS = 0.6

# The four fields, Edit10 to Edit13, by their accessible names; each has an up-down control
# named after it, with two arrows.
FIELDS = ("Szerokość geograficzna, stopnie",
               "Szerokość geograficzna, setne części stopnia",
               "Długość geograficzna, stopnie",
               "Długość geograficzna, setne części stopnia")
ARROW_NAMES = ("Zwiększ", "Zmniejsz")
CALENDAR = "Data"
PICKER = "Godzina"
SUMMER_TIME = "Czas letni"
BUTTON1 = "Oblicz"
# The results are found through the captions that label them; each reads as the number shown
# followed by its unit.
CAPTIONS = ("Wysokość", "Azymut")
DEGREES = ("stopni", "stopnia")
# The calendar's month arrows.
PREVIOUS_MONTH = "Poprzedni miesiąc"
NEXT_MONTH = "Następny miesiąc"


def spinner_name(field_name):
    return f"Pokrętło: {field_name[0].lower()}{field_name[1:]}"


# Every input by its accessible name, with the role it must have.
INPUTS = {
    **{field: pyatspi.ROLE_TEXT for field in FIELDS},
    **{spinner_name(field): pyatspi.ROLE_FILLER for field in FIELDS},
    CALENDAR: pyatspi.ROLE_TABLE,
    PICKER: pyatspi.ROLE_SPIN_BUTTON,
    SUMMER_TIME: pyatspi.ROLE_CHECK_BOX,
    BUTTON1: pyatspi.ROLE_PUSH_BUTTON,
}

# The locale the drivers and the program run in: C, as private_display.sh sets it, or Polish,
# as scripts/screenshot.sh shows the window to its users. The calendar names its months in it.
POLISH = os.environ.get("LC_ALL", "").startswith("pl_PL")
MONTHS = (("styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień",
           "wrzesień", "październik", "listopad", "grudzień") if POLISH else
          ("January", "February", "March", "April", "May", "June", "July", "August",
           "September", "October", "November", "December"))

# The regional decimal separator the results show.
SEPARATOR = "," if POLISH else "."

# The documented example: 50.16 N, 19.01 E, 2009-11-05 at 12:00, no summer time; its texts are
# the table's.
EXAMPLE_PLACE = ("50", "16", "19", "1")
EXAMPLE_DATE = datetime.date(2009, 11, 5)
EXAMPLE_TIME = (12, 0)
EXAMPLE_CLOCK = datetime.time(*EXAMPLE_TIME)

# The program's clock is Polish time, whatever zone the machine's clock is set to: the program
# runs here in zones far from Poland's, a pinned clock in one whose date is another one for
# hours of the day, the real clock in one that keeps summer time on other dates. A pinned clock
# (--pin-clock) is a time in Poland, frozen for the whole run by libfaketime (which reads it in
# the program's own zone); the monotonic clock, which Qt's timers and the accessibility bus's
# timeouts run on, is left alone.
ZONE = "Europe/Warsaw"
PINNED_MACHINE_ZONE = "Pacific/Kiritimati"
MACHINE_ZONE = "America/New_York"
PIN_FORMAT = "%Y-%m-%d %H:%M:%S"
FAKETIME_LIBRARIES = "/usr/lib/*/faketime/libfaketime.so.1"

TABLE = Table()


class Failure(Exception):
    pass


START = time.monotonic()
_deadline = None


def set_time_limit(seconds):
    """Bounds every wait from here on by the test's time limit, counted from the driver's start,
    less a margin for the failure report."""
    global _deadline
    _deadline = START + seconds - min(REPORT_SECONDS, seconds / 4)


def seconds_left():
    return max(0.0, _deadline - time.monotonic())


set_time_limit(float(os.environ.get(TIME_LIMIT_VARIABLE) or DEFAULT_TIME_LIMIT))


def log(message):
    print(f"e2e [{time.monotonic() - START:5.1f} s] {message}", flush=True)


def parse_pin(text):
    try:
        return datetime.datetime.strptime(text, PIN_FORMAT)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a time as {PIN_FORMAT}: {text!r}") from None


def program_environment(pinned=None, base=None):
    """The program's environment: the test's own (or base), on a machine clock set to another
    zone than Poland's, its clock frozen at the datetime pinned (in Poland) when one is
    given."""
    env = dict(os.environ if base is None else base)
    env["TZ"] = MACHINE_ZONE if pinned is None else PINNED_MACHINE_ZONE
    if pinned is None:
        return env
    libraries = glob.glob(FAKETIME_LIBRARIES)
    if not libraries:
        raise Failure("libfaketime is missing: run scripts/install-deps.sh (faketime)")
    env.update(LD_PRELOAD=" ".join(filter(None, (env.get("LD_PRELOAD"), libraries[0]))),
               FAKETIME=machine_time(pinned).strftime(PIN_FORMAT),
               FAKETIME_DONT_FAKE_MONOTONIC="1")
    # A sanitizer build wants its run-time first among the libraries; libfaketime replaces no
    # function it watches.
    env["ASAN_OPTIONS"] = ":".join(filter(None, (env.get("ASAN_OPTIONS"),
                                                 "verify_asan_link_order=0")))
    return env


def machine_time(in_poland):
    """The time the program's machine clock shows when it is in_poland in Poland."""
    return in_poland.replace(tzinfo=zoneinfo.ZoneInfo(ZONE)).astimezone(
        zoneinfo.ZoneInfo(PINNED_MACHINE_ZONE)).replace(tzinfo=None)


def now_in_zone():
    return datetime.datetime.now(zoneinfo.ZoneInfo(ZONE)).replace(tzinfo=None)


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


# ---- the accessibility tree ----

def descendants(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        for i in reversed(range(node.childCount)):
            child = node.getChildAtIndex(i)
            if child is not None:
                stack.append(child)


def name(node):
    node.clear_cache()  # names are read fresh, never from the bridge's cache
    return node.name


def has_state(node, state):
    node.clear_cache()  # states too
    return node.getState().contains(state)


def text(node):
    content = node.queryText()
    return content.getText(0, content.characterCount)


def box(node):
    """The node's extents as the bridge gives them: in logical pixels of the screen."""
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def relation_targets(node, relation_type):
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == relation_type:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def shown_number(result):
    """The number a result shows, from its accessible name: the number, then its unit."""
    number, _, unit = result.rpartition(" ")
    if unit not in DEGREES or not number:
        raise Failure(f"the result reads {result!r}, not a number followed by its unit {DEGREES}")
    return number


def only(nodes, what):
    if len(nodes) != 1:
        raise Failure(f"{len(nodes)} objects are {what}, not one")
    return nodes[0]


class Controls:
    """The window's controls, found in one walk of its accessibility tree: every input exactly
    once under its name and with its role, each result through the caption that labels it, the
    calendar's parts inside it by role and name."""

    def __init__(self, frame):
        self.by_name = {}
        for node in descendants(frame):
            self.by_name.setdefault(name(node), []).append(node)
        self.inputs = {}
        for input_name, role in INPUTS.items():
            node = only(self.by_name.get(input_name, []), f"named {input_name!r}")
            if node.getRole() != role:
                raise Failure(f"{input_name!r} is a {node.getRoleName()}, not a "
                              f"{role.value_nick}")
            self.inputs[input_name] = node
        self.fields = [self.inputs[field] for field in FIELDS]
        self.arrows = [self.arrows_of(spinner_name(field)) for field in FIELDS]
        self.calendar = self.inputs[CALENDAR]
        self.picker = self.inputs[PICKER]
        self.summer = self.inputs[SUMMER_TIME]
        self.button1 = self.inputs[BUTTON1]
        self.results = [self.result_of(caption) for caption in CAPTIONS]
        self.find_calendar_parts()

    def arrows_of(self, spinner):
        """The up-down control's (up, down) arrows."""
        children = list(self.inputs[spinner])
        arrows = [(name(child), child.getRole()) for child in children]
        if arrows != [(arrow, pyatspi.ROLE_PUSH_BUTTON) for arrow in ARROW_NAMES]:
            raise Failure(f"the arrows of {spinner!r} read {arrows}")
        return tuple(children)

    def result_of(self, caption_name):
        """The label the caption labels, which is labelled by the caption in turn."""
        caption = only([node for node in self.by_name.get(caption_name, [])
                        if node.getRole() == pyatspi.ROLE_LABEL],
                       f"labels reading {caption_name!r}")
        labelled = relation_targets(caption, pyatspi.RELATION_LABEL_FOR)
        if len(labelled) != 1 or labelled[0].getRole() != pyatspi.ROLE_LABEL:
            raise Failure(f"{caption_name!r} labels {[name(n) for n in labelled]}, not one "
                          f"result")
        result = labelled[0]
        labels = relation_targets(result, pyatspi.RELATION_LABELLED_BY)
        if caption_name not in [name(node) for node in labels]:
            raise Failure(f"the result {name(result)!r} is labelled by "
                          f"{[name(n) for n in labels]}, not by {caption_name!r}")
        return result

    def find_calendar_parts(self):
        """The navigation bar's buttons, each by its name: the month arrows, the month and
        the year; and the day table."""
        buttons = [node for node in descendants(self.calendar)
                   if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        self.month_button = only([b for b in buttons if name(b).strip() in MONTHS],
                                 "month buttons in the calendar")
        self.year_button = only([b for b in buttons if re.fullmatch(r"[0-9]+", name(b).strip())],
                                "year buttons in the calendar")
        self.previous_month, self.next_month = (
            only([b for b in buttons if name(b) == arrow], f"buttons named {arrow!r}")
            for arrow in (PREVIOUS_MONTH, NEXT_MONTH))
        if box(self.previous_month).x >= box(self.next_month).x:
            raise Failure(f"{PREVIOUS_MONTH!r} lies right of {NEXT_MONTH!r}")
        tables = []
        for node in descendants(self.calendar):
            try:
                table = node.queryTable()
            except NotImplementedError:
                continue
            if table.nColumns == 7 and table.nRows == 6:
                tables.append((node, table))
        # Six rows of weeks under the days of the week as column headers.
        self.days, self.day_table = only(tables, "tables of days in the calendar")
        headers = [self.day_table.getColumnHeader(column) for column in range(7)]
        roles = {header.getRole() if header else None for header in headers}
        if roles != {pyatspi.ROLE_TABLE_COLUMN_HEADER}:
            raise Failure(f"the day table's column headers are {[name(h) for h in headers]}")


# ---- the program and the recalculation ----

class Program:
    """The program under test and the accessibility bus it talks to."""

    def __init__(self, app, bus_launcher, log_path, arguments=(), env=None):
        # The bus logs apart: its daemon names the program's command line when the program
        # activates a service, which is not the program speaking. The bus keeps the test's own
        # environment; the program may be given another (env).
        self._bus_log = open(log_path + ".bus", "w")
        self._log = open(log_path, "w")
        self._bus = subprocess.Popen([bus_launcher, "--launch-immediately"],
                                     stdout=self._bus_log, stderr=subprocess.STDOUT)
        self.process = subprocess.Popen([app, *arguments], env=env, stdout=self._log,
                                        stderr=subprocess.STDOUT)
        self.arguments = list(arguments)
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
        self._bus_log.close()

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()


# ---- the window, driven ----

class Driver:
    def __init__(self, program, scale=1):
        self.program = program
        self.scale = scale  # device pixels per logical pixel
        self.last_click = -CLICK_SPACING_SECONDS
        self.window = None  # X window id
        self.origin = (0, 0)  # screen position of the client area, in device pixels
        self.frame = None  # the window's accessible object
        self.frame_box = None  # its extents on the bus
        self.controls = None
        self.selected_cell = None  # where the calendar's selected day was last seen
        self.seen = {}  # the results shown for inputs the table has no row for
        self.last = None  # the results as last checked

    # ---- waiting ----

    def wait_for(self, what, probe):
        """Polls probe() until it returns (True, value) and returns value; fails with the last
        value seen once the test's time runs out. The program's replies to AT-SPI may lag the
        X events sent to it, so every check polls instead of sleeping a fixed time."""
        deadline = _deadline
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
                raise Failure(f"waited until the test's time ran out for: {what}; last seen "
                              f"{last!r}")
            time.sleep(POLL_SECONDS)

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

    def settle(self):
        """Returns once the program has handled every X event sent to it so far and what those
        events queued: it answers a window manager's ping from its event loop, after the events
        before it, and a second ping after the first has been answered comes after what the
        first one's turn of the loop queued."""
        for _ in range(2):
            self.wait_for("the program answers a ping", lambda: (self.ping(), None))

    def ping(self):
        """Sends the window a _NET_WM_PING and waits for the answer, which the program sends to
        the root window; False when the program has not answered before the time runs out."""
        x = Xlib.display.Display()
        try:
            root = x.screen().root
            root.change_attributes(event_mask=Xlib.X.SubstructureNotifyMask |
                                   Xlib.X.StructureNotifyMask)
            window = x.create_resource_object("window", int(self.window))
            self.serial = getattr(self, "serial", 0) + 1
            protocols, ping = x.intern_atom("WM_PROTOCOLS"), x.intern_atom("_NET_WM_PING")
            window.send_event(Xlib.protocol.event.ClientMessage(
                window=window, client_type=protocols,
                data=(32, [ping, self.serial, window.id, 0, 0])),
                event_mask=Xlib.X.NoEventMask)
            x.flush()
            while time.monotonic() < _deadline:
                while x.pending_events():
                    reply = x.next_event()
                    if reply.type == Xlib.X.ClientMessage and reply.data[1][1] == self.serial:
                        return True
                self.program.check_running()
                time.sleep(0.002)
            return False
        finally:
            x.close()

    # ---- X input through xdotool: real events from the XTEST extension ----

    @staticmethod
    def xdotool(*args):
        result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                                timeout=max(seconds_left(), 1))
        if result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout

    def visible_screen_width(self):
        """The X screen's width, in device pixels."""
        x = Xlib.display.Display()
        try:
            return x.screen().width_in_pixels
        finally:
            x.close()

    def visible_windows(self):
        out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                              str(self.program.process.pid), "--name", "."],
                             capture_output=True, text=True,
                             timeout=max(seconds_left(), 1)).stdout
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

    def click(self, node, dx=None, count=1):
        """Clicks a control at its middle, or dx logical pixels in from its left edge."""
        self.click_at(*self.screen_point(node, dx), count)

    def keys(self, *keys):
        self.xdotool("key", "--delay", 15, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, text)

    # ---- places: the bus's logical pixels against the screen's device pixels ----

    def extents(self, node):
        """The node's (left, top, width, height) in the client area, in logical pixels."""
        node_box, frame = box(node), self.frame_box
        return (node_box.x - frame.x, node_box.y - frame.y, node_box.width, node_box.height)

    def screen_point(self, node, dx=None):
        """A point of the node on the screen, in device pixels: its middle, or dx logical
        pixels in from its left edge at half its height."""
        node_box, scale = box(node), self.scale
        x = node_box.x * scale + (node_box.width * scale // 2 if dx is None else dx * scale)
        return int(x), int(node_box.y * scale + node_box.height * scale // 2)

    def to_screen(self, x, y):
        """A point of the client area, in logical pixels, on the screen in device pixels."""
        return self.origin[0] + round(x * self.scale), self.origin[1] + round(y * self.scale)

    # ---- the window and its controls ----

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

    def open_window(self, framed=False):
        """Waits for the window, checks that it is centred and scaled, gives it the keyboard
        and finds its controls. A window manager's frame is centred with the window inside it
        (centred_under_wm.sh checks that): framed, the window alone is not."""
        self.window = self.wait_for("the window titled Tarvelin is shown", self.main_window)
        left, top, width, height = self.geometry(self.window)
        screen_width, screen_height = map(int, self.xdotool("getdisplaygeometry").split())
        centre = ((screen_width - width) // 2, (screen_height - height) // 2)
        if not framed and (abs(left - centre[0]) > 1 or abs(top - centre[1]) > 1):
            raise Failure(f"the window is at {left},{top}, not centred at {centre[0]},{centre[1]}")
        self.origin = (left, top)
        # With no window manager nobody gives the window the input focus: the keys typed later
        # must reach it wherever the pointer is.
        self.xdotool("windowfocus", self.window)
        self.frame = self.wait_for("the window is on the accessibility bus", self.find_frame)
        self.frame_box = box(self.frame)
        # Qt's bridge gives logical pixels even where it scales the window, so the window is
        # the scale factor times as large on the screen as on the bus.
        logical = (self.frame_box.width, self.frame_box.height)
        if abs(width - logical[0] * self.scale) > 1 or abs(height - logical[1] * self.scale) > 1:
            raise Failure(f"the window is {width}x{height} on the screen and "
                          f"{logical[0]}x{logical[1]} on the accessibility bus: at a scale "
                          f"factor of {self.scale:g} it is not {self.scale:g} times as large")
        self.controls = self.wait_for("the controls are on the bus by name and role",
                                      lambda: (True, Controls(self.frame)))
        log(f"window {self.window} at {left},{top}, {width}x{height}")

    def results(self):
        """The numbers the results show, read from their accessible names."""
        return tuple(shown_number(name(label)) for label in self.controls.results)

    def field_text(self, index):
        return text(self.controls.fields[index])

    def picker_text(self):
        return text(self.controls.picker)

    def picker_clock(self):
        shown = self.picker_text()
        try:
            return datetime.time.fromisoformat(shown)
        except ValueError:
            raise Failure(f"the time picker reads {shown!r}, not hh:mm:ss") from None

    def summer_ticked(self):
        return has_state(self.controls.summer, pyatspi.STATE_CHECKED)

    def do_action(self, node, action_name):
        """Runs the control's accessible action of that name, as a screen reader does."""
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action_name not in names:
            raise Failure(f"{name(node)!r} offers the actions {names}, not {action_name!r}")
        if not actions.doAction(names.index(action_name)):
            raise Failure(f"{name(node)!r} refused its action {action_name!r}")

    def replace_text(self, node, new_text):
        """Replaces the whole text of the control that has the keyboard focus."""
        self.keys("ctrl+a")
        self.type_text(new_text)
        self.wait_for(f"{name(node)!r} holds {new_text!r}",
                      lambda: (text(node) == new_text, text(node)))

    def type_clock(self, hour, minute, second=0):
        """Types a time into the time picker, which has the focus on its hours. The picker
        moves on to the next section once one is full: six digits give h, m and s. Returns the
        time typed."""
        self.type_text(f"{hour:02}{minute:02}{second:02}")
        want = f"{hour:02}:{minute:02}:{second:02}"
        self.wait_for(f"the time picker shows {want}",
                      lambda: (self.picker_text().startswith(want), self.picker_text()))
        return datetime.time(hour, minute, second)

    # ---- the error box ----

    def message_boxes(self):
        """The program's message boxes on the bus, as a screen reader finds them: (caption,
        texts, OK button) of each shown alert or dialog."""
        boxes = []
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != self.program.process.pid:
                continue
            app.clear_cache()
            for top in app:
                if top is None or top.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    continue
                if not has_state(top, pyatspi.STATE_VISIBLE):
                    continue
                nodes = list(descendants(top))
                texts = [name(n) for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and name(n)]
                buttons = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
                boxes.append((name(top), texts, buttons))
        return boxes

    def error_box_extents(self):
        """(x, y, width, height) of the one open error box on the screen, in device pixels."""
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != self.program.process.pid:
                continue
            for top in app:
                if top is not None and top.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    extents = top.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    return extents.x, extents.y, extents.width, extents.height
        raise Failure("no error box is open")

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

    def popups(self):
        """The program's open pop-up windows (menus) as (left, top, width, height) on the
        screen, in device pixels. A pop-up is on no accessibility bus: only the X server knows
        where it is."""
        x = Xlib.display.Display()
        try:
            pid_atom = x.intern_atom("_NET_WM_PID")
            found = []
            for child in x.screen().root.query_tree().children:
                attributes = child.get_attributes()
                if attributes.map_state != Xlib.X.IsViewable or not attributes.override_redirect:
                    continue
                pid = child.get_full_property(pid_atom, Xlib.X.AnyPropertyType)
                if pid and pid.value and pid.value[0] == self.program.process.pid:
                    geometry = child.get_geometry()
                    found.append((geometry.x, geometry.y, geometry.width, geometry.height))
            return found
        finally:
            x.close()

    # ---- the calendar, read as its cells and navigation bar announce it ----

    def shown_month(self):
        """(year, month) from the calendar's navigation bar."""
        month = name(self.controls.month_button).strip()
        year = name(self.controls.year_button).strip()
        if month not in MONTHS or not year.isdigit():
            raise Failure(f"the calendar's navigation bar shows {month!r} {year!r}")
        return int(year), MONTHS.index(month) + 1

    def week_cells(self):
        """(row, column) of the six rows of weeks in the day table."""
        return [(row, column) for row in range(6) for column in range(7)]

    def find_selected_date(self):
        """The calendar's selected date, or None when the shown month does not show it (the
        page carries the selection, so only while the two are read apart). The days of the
        months before and after that the grid shows count as theirs."""
        year, month = self.shown_month()
        table = self.controls.day_table
        weeks = self.week_cells()
        hint = [self.selected_cell] if self.selected_cell else []
        for row, column in hint + weeks:
            cell = table.getAccessibleAt(row, column)
            if cell is None or not has_state(cell, pyatspi.STATE_SELECTED):
                continue
            self.selected_cell = (row, column)
            day = int(name(cell))
            shown = datetime.date(year, month, 1)
            week = row - weeks[0][0]
            if week == 0 and day > 20:  # the last days of the month before
                shown = (shown - datetime.timedelta(days=1)).replace(day=1)
            elif week >= 4 and day < 15:  # the first days of the month after
                shown = (shown + datetime.timedelta(days=31)).replace(day=1)
            return shown.replace(day=day)
        return None

    def selected_date(self):
        date = self.find_selected_date()
        if date is None:
            raise Failure(f"the calendar shows {self.shown_month()} with no day selected")
        return date

    def page_to(self, target):
        """Pages the calendar, which has the keyboard, to the target's month: keyboard moves
        change the selected date but must not recalculate."""
        year, month = self.shown_month()
        months_back = (year * 12 + month) - (target.year * 12 + target.month)
        if months_back < 0:
            raise Failure(f"the calendar shows {year}-{month:02}, before {target}")
        if months_back:
            self.keys(*["Prior"] * months_back)
        want = (target.year, target.month)
        self.wait_for(f"the calendar shows {want}",
                      lambda: (self.shown_month() == want, self.shown_month()))

    def pick_month(self, month):
        """Picks a month from the calendar's month menu with the mouse: a click on the
        month's name opens the menu, a click on the middle of one of its twelve items, which
        share its height, picks that month."""
        self.click(self.controls.month_button)
        menu = self.wait_for("the month menu is open", lambda: (len(self.popups()) == 1,
                                                               self.popups()))[0]
        left, top, width, height = menu
        self.click_at(left + width // 2, top + height * (2 * month - 1) // 24)
        self.wait_for("the month menu is closed", lambda: (not self.popups(), self.popups()))

    def day_cell(self, day):
        """The cell of the given day of the shown month. Days up to 21 come first in reading
        order: the weeks before the 1st show at most the last seven days of the month before."""
        assert day <= 21
        for row, column in self.week_cells():
            cell = self.controls.day_table.getAccessibleAt(row, column)
            if name(cell).strip() == str(day):
                return cell
        raise Failure(f"no cell for day {day} on the calendar")

    # ---- the end ----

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
        self.expect_exit("the window's closing")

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

    # ---- what a failure report shows ----

    def describe_windows(self):
        try:
            return ", ".join(f"{w} {self.window_title(w)!r}" for w in self.visible_windows())
        except Failure as error:
            return str(error)

    @staticmethod
    def describe_screen():
        """Every top-level window on the display, whoever it belongs to: its name, the process
        it says it is (_NET_WM_PID) and whether it is mapped."""
        try:
            display = Xlib.display.Display()
            try:
                pid_atom = display.intern_atom("_NET_WM_PID")
                lines = []
                for window in display.screen().root.query_tree().children:
                    name = window.get_wm_name()
                    pid = window.get_full_property(pid_atom, Xlib.X.AnyPropertyType)
                    if not name and pid is None:
                        continue
                    state = ("unmapped", "unviewable", "viewable")[
                        window.get_attributes().map_state]
                    lines.append(f"{window.id:#x} {name!r} pid "
                                 f"{pid.value[0] if pid is not None else None} {state}")
                return "; ".join(lines) or "none"
            finally:
                display.close()
        except Exception as error:  # the report must not fail on a lost display
            return f"(the display did not answer: {type(error).__name__}: {error})"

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
                    texts += [node.name for node in descendants(top) if node.name]
        except Exception as error:
            texts.append(f"(the bus did not answer: {error})")
        return texts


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


def save_picture(path):
    subprocess.run(["import", "-window", "root", path], capture_output=True,
                   timeout=REPORT_SECONDS / 2)


def describe_process(pid):
    """Where each thread of a running process waits, as the kernel tells it: its state, the
    kernel function it sleeps in and the system call it is in (number first), then what its
    descriptors are. No debugger is needed, so that a program stuck on a machine without one
    still says where."""
    lines = []
    for task in sorted(glob.glob(f"/proc/{pid}/task/*"), key=lambda t: int(t.rsplit("/", 1)[1])):
        def read(name):
            try:
                with open(f"{task}/{name}", errors="replace") as f:
                    return f.read().strip()
            except OSError as error:
                return f"({error.strerror})"
        stat = read("stat")
        state = stat.rsplit(")", 1)[1].split()[0] if ")" in stat else "?"
        syscall = read("syscall").split()
        lines.append(f"  thread {task.rsplit('/', 1)[1]} {read('comm')!r} state {state} "
                     f"in {read('wchan') or '-'}, system call {' '.join(syscall[:3])}")
    descriptors = []
    for fd in sorted(glob.glob(f"/proc/{pid}/fd/*"), key=lambda f: int(f.rsplit("/", 1)[1])):
        try:
            descriptors.append(f"{fd.rsplit('/', 1)[1]}={os.readlink(fd)}")
        except OSError:
            pass
    lines.append("  descriptors: " + " ".join(descriptors))
    return "\n".join(lines)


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


def drive(args, task, success="passed"):
    """Starts the program as the common options say and hands a driver to task; returns 0 when
    task returns, 1 with a failure report when it fails. The program is stopped either way."""
    if args.failure_picture and os.path.exists(args.failure_picture):
        os.remove(args.failure_picture)  # a picture from an earlier run would mislead
    apply_time_options(args)
    if args.scale != 1:
        os.environ["QT_SCALE_FACTOR"] = f"{args.scale:g}"
    try:
        env = program_environment(args.pin_clock)
    except Failure as error:
        log(f"FAILED: {error}")
        return 1
    program = Program(args.app, args.bus_launcher, args.log, args.app_arguments, env)
    driver = Driver(program, args.scale)
    try:
        task(driver)
        log(success)
        return 0
    except Failure as error:
        return report_failure(error, program, driver, args.failure_picture)
    finally:
        program.stop()
