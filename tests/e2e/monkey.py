#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""A monkey test of Tarvelin's real window: thousands of random X input events from a fixed
seed, each followed by a check that the program still answers and shows nothing it should not.

Runs inside private_display.sh's X server and D-Bus session. The events are real ones, made by
the X server's XTEST extension: clicks and double clicks on every control, spin arrows held down
long enough to repeat, and keys (digits, signs, "$", letters, blanks, Backspace, Delete, Tab,
Enter, Space, Up, Down, Page Up, Page Down, Escape); now and then the summer-time box is toggled
through its accessible action, as a screen reader does, and every so often the inputs are steered
back to a row of expected_results.tsv through real input (the fields typed, the year typed, the
month picked, the box clicked, the time typed, then the day clicked). The controls are found
on the accessibility bus by name and role (accessible_window.py), and a click lands where a
control's extents there put it.
After every event the test waits until the program has handled it, then reads the controls and
the results back through AT-SPI and checks:

- the window opens with results of a result's form, the table's where it starts on a row of it
  (run_monkey.sh pins the clock);
- the program is alive and answers a window-manager ping;
- at most one error box is open; it opens when a recalculation meets a field that the fields'
  documented rules reject, and says the table's text for the first such field; it is closed by
  the test, and closing it changes no input;
- the results are the texts they showed before the event, or new ones of a result's form after
  a recalculation; a changed field, a toggled box and a date the mouse moved (a click on a day,
  a page turned with the arrows, the month menu or a click that ends the year's editing) always
  recalculate; the same inputs always show the same texts; inputs that are a row of the table
  show that row's texts, and after each steering they must;
- a key typed into a field arrives there: inserted, deleted or stepped as the key says, and
  nothing else changes a field but its spin arrows.
"""

import datetime
import os
import random
import re
import sys
import time

import pyatspi
from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from results_table import error_text, well_formed  # noqa: E402
from window_driver import (CLICK_SPACING_SECONDS, EXAMPLE_PLACE, SEPARATOR,  # noqa: E402
                           TABLE, Failure, argument_parser, descendants, drive, has_state, log, name,
                           seconds_left, text)

# Events that should leave the calendar alone are followed by reading its date this often.
CALENDAR_CHECK_EVERY = 20
# The inputs are steered to a row of the table every so many random events; the steering's
# last event is a click on the row's day.
STEER_EVERY = 100
STEERED_DAY = ("calendar days", "the row's")
# Qt's double-click interval: a press this soon after another may be the second of a double
# click, which the calendar does not take as a click.
DOUBLE_CLICK_SECONDS = 0.4
PRESSES = ("click", "double click", "hold", "screen click")
# Held arrows: beyond the auto-repeat delay (300 ms), so that they repeat. (How long a user holds
# a button is part of the input, not a wait for the program.)
HOLD_SECONDS = (0.35, 0.7)

FIELD_NAMES = ("Edit10", "Edit11", "Edit12", "Edit13")
# The spin ranges of the four fields' up-down controls.
SPIN_RANGES = ((0, 90), (0, 99), (-180, 180), (0, 99))

# Keys and their weights: mostly digits, enough deletions to bring a field back to a number.
KEYS = ([(digit, 5) for digit in "0123456789"] +
        [(sign, 2) for sign in "-+$ x"] + [(letter, 1) for letter in "aAbcdefFXz"] +
        [("BackSpace", 10), ("Delete", 5), ("Tab", 3), ("Return", 2), ("space", 2), ("Up", 3),
         ("Down", 3), ("Prior", 2), ("Next", 2)])
CALENDAR_KEYS = ("BackSpace", "Delete", "Tab", "Return", "Up", "Down", "Prior", "Next",
                 "Escape")
TIME = re.compile(r"^([0-9]{2}):([0-9]{2}):([0-9]{2})$")
LOOSE_TIME = re.compile(r"^ *([0-9]{1,2}) *:([0-9]{1,2}):([0-9]{1,2})$")
DECIMAL = re.compile(r"^-?[0-9]+$")
INT32 = (-2**31, 2**31 - 1)
# A field's text as the fields' documented rules read it: leading blanks, a sign, then decimal
# digits, or a prefix and hexadecimal digits.
WHOLE_NUMBER = re.compile(r" *([+-]?)(?:(\$|0[xX]|[xX])([0-9a-fA-F]+)|([0-9]+))")


def whole_number(field_text):
    """The whole number a field's text stands for, or None where the rules reject it: a decimal
    number within 32 bits, or at most eight significant hexadecimal digits, which are a 32-bit
    pattern (negated modulo 2^32 after a minus)."""
    match = WHOLE_NUMBER.fullmatch(field_text)
    if match is None:
        return None
    sign, prefix, hexadecimal, decimal = match.groups()
    if prefix:
        if len(hexadecimal.lstrip("0")) > 8:
            return None
        pattern = int(hexadecimal, 16)
        if sign == "-":
            pattern = -pattern % 2**32
        return pattern - 2**32 if pattern >= 2**31 else pattern
    value = -int(decimal) if sign == "-" else int(decimal)
    return value if INT32[0] <= value <= INT32[1] else None


def first_rejected(fields):
    """The first field text, Edit10 to Edit13, that the rules reject (the order the recalculation
    reads them in), or None."""
    return next((field for field in fields if whole_number(field) is None), None)


def check_rules_against_table():
    """The rules above name the table's failing field in every error row, and accept every
    field of its result rows: the table was reviewed against the same rules."""
    for row in TABLE.rows:
        rejected = first_rejected(row.fields)
        if (row.error is None) != (rejected is None) or \
                (row.error and row.error != error_text(rejected)):
            raise Failure(f"the fields' rules disagree with the table's row {row}")


def time_of(match):
    """The time a matched h, m and s give, or None when they give none."""
    hour, minute, second = map(int, match.groups())
    if hour < 24 and minute < 60 and second < 60:
        return datetime.time(hour, minute, second)
    return None


def clamp(value, bounds):
    return max(bounds[0], min(bounds[1], value))


def inside(rect, x, y):
    left, top, width, height = rect
    return left <= x <= left + width and top <= y <= top + height


# Where a click may land on a control, from its (left, top, width, height).
def whole(rect):
    return rect


def inset(rect, by=2):
    """The control less a border of by pixels all round."""
    left, top, width, height = rect
    return (left + by, top + by, width - 2 * by, height - 2 * by)


def picker_text_area(rect):
    """The picker's text, clear of its frame and of its arrows at the right."""
    left, top, width, height = rect
    return (left + 2, top + 3, width - 16, height - 6)


def picker_arrow(up):
    """The picker's up or down arrow: 10 by 8 pixels, 13 in from its right edge, above or below
    its middle, where the style draws them inside its frame."""
    def area(rect):
        left, top, width, height = rect
        return (left + width - 13, top + 2 if up else top + height // 2, 10, 8)
    return area


def one_range_replaced(before, after, inserted):
    """True when after is before with one contiguous range (maybe empty) replaced by inserted."""
    if len(after) < len(inserted):
        return False
    for start in range(len(after) - len(inserted) + 1):
        if after[start:start + len(inserted)] != inserted:
            continue
        head, tail = after[:start], after[start + len(inserted):]
        if before.startswith(head) and before.endswith(tail) and \
                len(head) + len(tail) <= len(before):
            return True
    return False


class XInput:
    """Real input events through XTEST, and the X-level view of the program's windows."""

    def __init__(self, pid, main_window):
        self.display = display.Display()
        self.pid = pid
        self.root = self.display.screen().root
        self.main = self.display.create_resource_object("window", main_window)
        # The program answers a ping by sending it to the root window.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.atoms = {atom: self.display.intern_atom(atom)
                      for atom in ("WM_PROTOCOLS", "_NET_WM_PING", "_NET_WM_PID")}
        self.serial = 0
        self.shift = self.display.keysym_to_keycode(XK.XK_Shift_L)

    def sync(self):
        self.display.sync()

    def move(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)

    def button(self, down):
        xtest.fake_input(self.display, X.ButtonPress if down else X.ButtonRelease, 1)
        self.sync()

    def click(self, x, y):
        self.move(x, y)
        self.button(True)
        self.button(False)

    def key(self, name):
        keysym = XK.string_to_keysym(name) if len(name) > 1 else ord(name)
        code = self.display.keysym_to_keycode(keysym)
        if not code:
            raise Failure(f"no key code for {name!r}")
        shifted = self.display.keycode_to_keysym(code, 0) != keysym
        if shifted:
            xtest.fake_input(self.display, X.KeyPress, self.shift)
        xtest.fake_input(self.display, X.KeyPress, code)
        xtest.fake_input(self.display, X.KeyRelease, code)
        if shifted:
            xtest.fake_input(self.display, X.KeyRelease, self.shift)
        self.sync()

    def focus_main(self):
        self.main.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.sync()

    def ping(self, timeout, check_running):
        """A window-manager ping: the program answers it from its event loop, after every event
        the server sent it before. False when no answer came within timeout; check_running
        raises meanwhile if the program has ended."""
        self.serial += 1
        event = protocol.event.ClientMessage(
            window=self.main, client_type=self.atoms["WM_PROTOCOLS"],
            data=(32, [self.atoms["_NET_WM_PING"], self.serial, self.main.id, 0, 0]))
        self.main.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.display.pending_events():
                reply = self.display.next_event()
                if reply.type == X.ClientMessage and reply.data[1][1] == self.serial:
                    return True
            check_running()
            time.sleep(0.0002)
        return False

    def mapped_windows(self, popups):
        """The program's mapped top-level windows other than the main one: its pop-ups (the
        calendar's month menu), or the others."""
        found = []
        for child in self.root.query_tree().children:
            if child.id == self.main.id:
                continue
            attributes = child.get_attributes()
            if attributes.map_state != X.IsViewable or bool(attributes.override_redirect) != popups:
                continue
            pid = child.get_full_property(self.atoms["_NET_WM_PID"], X.AnyPropertyType)
            if pid and pid.value and pid.value[0] == self.pid:
                found.append(child)
        return found

    def other_windows(self):
        return self.mapped_windows(popups=False)

    def popup_open(self):
        return bool(self.mapped_windows(popups=True))

    def screen_rect(self, window):
        """(left, top, width, height) of a top-level window on the screen."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    @staticmethod
    def title(window):
        title = window.get_wm_name()
        return title.decode("utf-8", "replace") if isinstance(title, bytes) else (title or "")


class State:
    """What the controls and the results show, as read through AT-SPI."""

    def __init__(self, fields, focused, clock_text, summer, date, labels):
        self.fields = fields          # the four field texts
        self.focused = focused        # the name of the focused control, or None
        self.clock_text = clock_text  # the picker's text
        self.summer = summer
        self.date = date
        self.labels = labels

    def inputs(self):
        return (self.fields, self.clock_text, self.summer, self.date)

    def with_labels(self, labels):
        return State(self.fields, self.focused, self.clock_text, self.summer, self.date, labels)

    def __repr__(self):
        return (f"fields {self.fields}, time {self.clock_text!r}, summer {self.summer}, "
                f"date {self.date}, focus {self.focused}, results {self.labels}")


class Monkey:
    def __init__(self, driver, seed, events):
        self.driver = driver
        self.random = random.Random(seed)
        self.events = events
        self.boxes = 0
        self.recalculated = 0  # checks after a certain recalculation
        self.rows = 0  # checks against a row of the table
        self.last_clock = None  # the last time the picker showed in full: its value
        self.date = None
        self.seen = {}  # the results each set of inputs showed, by their values
        self.last_box = None  # the text of the last error box
        # When the program had handled the last event that pressed a button, and whether the
        # event being checked pressed one surely too late to make a double click with it: the
        # X server stamps a press no earlier than it is sent, and the last one no later than
        # the program's answer to the ping after it.
        self.press_handled = -DOUBLE_CLICK_SECONDS
        self.lone_press = False

    # ---- set-up ----

    def start(self):
        d = self.driver
        d.open_window()
        self.x = XInput(d.program.process.pid, int(d.window))
        c = d.controls
        # The places the checks need; none of these controls moves.
        self.calendar_rect = d.extents(c.calendar)
        self.arrow_rects = [tuple(map(d.extents, arrows)) for arrows in c.arrows]
        # Where a click may land, with its weight. The places are read from the bus at each
        # click: the month's button, for one, is as wide as the month's name.
        self.targets = [(4, ("field", i), field, whole) for i, field in enumerate(c.fields)]
        self.targets += [(3, ("arrow", i, up), c.arrows[i][0 if up else 1], whole)
                         for i in range(4) for up in (True, False)]
        self.targets += [(8, ("calendar days",), c.days, whole),
                         (2, ("previous month",), c.previous_month, inset),
                         (2, ("next month",), c.next_month, inset),
                         (1, ("month name",), c.month_button, inset),
                         (1, ("year",), c.year_button, inset),
                         (4, ("picker",), c.picker, picker_text_area),
                         (3, ("picker arrow", True), c.picker, picker_arrow(True)),
                         (3, ("picker arrow", False), c.picker, picker_arrow(False)),
                         (4, ("check box",), c.summer, whole),
                         (3, ("anywhere",), d.frame, whole)]
        self.app = d.frame.parent
        self.date = d.selected_date()
        log(f"monkey: {self.events} events")

    # ---- waiting until the program has handled what it was sent ----

    def settle(self):
        """Returns once the program has handled every event sent so far. The ping is answered
        when the program reads it, after the input events before it; the round trips through
        AT-SPI after it are answered from the program's event loop once those events have
        been delivered."""
        self.x.sync()
        for _ in range(2):
            if not self.x.ping(seconds_left(), self.driver.program.check_running):
                raise Failure("the program did not answer a ping before the test's time ran out")
            name(self.driver.controls.results[0])

    def open_boxes(self):
        boxes = self.x.other_windows()
        if len(boxes) > 1:
            raise Failure(f"{len(boxes)} error boxes are open at once: "
                          f"{[self.x.title(b) for b in boxes]}")
        return boxes

    # ---- reading the window through AT-SPI ----

    def read_date(self):
        """The calendar's selected date; while the shown month does not show it, the one read
        last."""
        self.date = self.driver.find_selected_date() or self.date
        return self.date

    def read(self, calendar=True):
        """The state of the window; the calendar's date only with calendar, else as read last."""
        d = self.driver
        c = d.controls
        fields = tuple(map(text, c.fields))
        focused = None
        for control, node in zip(FIELD_NAMES + ("picker", "check box", "Button1", "calendar"),
                                 c.fields + [c.picker, c.summer, c.button1, c.days]):
            if has_state(node, pyatspi.STATE_FOCUSED):
                focused = control
        return State(fields, focused, text(c.picker), d.summer_ticked(),
                     self.read_date() if calendar else self.date, d.results())

    def clocks(self, clock_text):
        """The times the program may be computing with. The picker's time is its text when that
        is a complete time; while a section is half typed the picker keeps its last complete
        time, and a looser reading of the text is allowed too."""
        match = TIME.match(clock_text)
        clock = time_of(match) if match else None
        if clock is not None:
            self.last_clock = clock
            return [clock]
        loose = LOOSE_TIME.match(clock_text)
        clock = time_of(loose) if loose else None
        return [self.last_clock] + ([clock] if clock is not None else [])

    def keys_of(self, state):
        """The inputs the program may be computing with, as values: one set a time the picker
        may stand for; None when a field is rejected."""
        if first_rejected(state.fields) is not None:
            return None
        values = tuple(map(whole_number, state.fields))
        return [(state.date, clock.hour, clock.minute, state.summer, values)
                for clock in self.clocks(state.clock_text)]

    def row_of(self, state):
        """The table's row for the state's inputs, where the picker shows one time in full."""
        match = TIME.match(state.clock_text)
        clock = time_of(match) if match else None
        if clock is None:
            return None
        return TABLE.find(state.date, clock, state.summer, state.fields)

    # ---- the events ----

    def screen(self, x, y):
        return self.driver.to_screen(x, y)

    def point_in(self, rect):
        left, top, width, height = rect
        return (left + self.random.randrange(width), top + self.random.randrange(height))

    def place_of(self, node, area):
        return area(self.driver.extents(node))

    def pick_target(self):
        weights = [target[0] for target in self.targets]
        _, what, node, area = self.random.choices(self.targets, weights)[0]
        return what, self.place_of(node, area)

    def next_event(self, before):
        """One random event as (kind, what, argument)."""
        roll = self.random.random()
        if roll < 0.01:
            return ("toggle", ("check box",), None)
        if roll < 0.45:
            what, rect = self.pick_target()
            return ("click", what, self.point_in(rect))
        if roll < 0.47:
            what, rect = self.pick_target()
            return ("double click", what, self.point_in(rect))
        if roll < 0.49:
            up = self.random.random() < 0.5
            if self.random.random() < 0.3:
                what = ("picker arrow", up)
                rect = self.place_of(self.driver.controls.picker, picker_arrow(up))
            else:
                field = self.random.randrange(4)
                what, rect = ("arrow", field, up), self.arrow_rects[field][0 if up else 1]
            return ("hold", what, (self.point_in(rect), self.random.uniform(*HOLD_SECONDS)))
        keys, weights = zip(*KEYS)
        key = self.random.choices(keys, weights)[0]
        if before.focused in ("calendar", None) and (len(key) == 1 or key == "space"):
            # A printable key in the day grid starts typing a date, which the calendar takes
            # on Enter or by itself once typing pauses: that is tried on its own, now and then.
            # (With no control of ours focused, the day grid may be what holds the focus.)
            if self.random.random() < 0.95:
                return ("key", self.random.choice(CALENDAR_KEYS), None)
            digits = "".join(self.random.choice("0123456789")
                             for _ in range(self.random.randrange(1, 9)))
            return ("date typed", digits, None)
        return ("key", key, None)

    def send(self, event):
        kind, what, argument = event
        if kind in PRESSES:
            if what == STEERED_DAY:  # it must be a click of its own
                pause = self.press_handled + CLICK_SPACING_SECONDS - time.monotonic()
                if pause > 0:
                    time.sleep(pause)
            self.lone_press = time.monotonic() - self.press_handled >= DOUBLE_CLICK_SECONDS
        if kind == "click":
            self.x.click(*self.screen(*argument))
        elif kind == "screen click":  # a point on the screen: a pop-up's
            self.x.click(*argument)
        elif kind == "double click":
            self.x.click(*self.screen(*argument))
            self.x.click(*self.screen(*argument))
        elif kind == "hold":
            (x, y), seconds = argument
            self.x.move(*self.screen(x, y))
            self.x.button(True)
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:  # a box may open meanwhile: never two
                self.settle()
                self.open_boxes()
                time.sleep(0.05)
            self.x.button(False)
        elif kind == "toggle":
            # The box is clicked a moment after the action has been answered.
            d = self.driver
            ticked = d.summer_ticked()
            d.do_action(d.controls.summer, "Toggle")
            d.wait_for("the summer-time box toggles", lambda: (d.summer_ticked() != ticked, None))
        elif kind == "date typed":
            # The calendar takes the date typed on Enter, and drops it on Escape. (It takes it
            # by itself too once typing pauses, but nothing a test can read shows when.)
            for key in what:
                self.x.key(key)
            self.x.key(self.random.choice(("Return", "Escape")))
        else:
            self.x.key(what)

    def touches_calendar(self, event, before, popup):
        """Whether the event may change the calendar's date: reading it takes long. With the
        month menu open (popup) any click may pick a month; with the year's field open (it holds
        the focus, none of the controls read does) any press ends its editing and turns the
        page."""
        kind, _, argument = event
        if popup or before.focused in ("calendar", None) or kind == "screen click":
            return kind != "toggle"
        if kind in ("click", "double click", "hold"):
            point = argument[0] if kind == "hold" else argument
            return inside(self.calendar_rect, *point)
        return kind == "date typed"

    # ---- the checks ----

    def check_results(self, event, before, after, box_seen):
        """The results are the texts they showed before the event, or new ones of a result's
        form after a recalculation; the same inputs show the same texts, and a row of the
        table its texts.

        One event may run several recalculations: a held arrow one a step, a double click two.
        The results then come from the last one that succeeded. A step only writes a whole
        number into its own field (or moves the time, which cannot fail), so within one event
        either the first recalculation fails, its box ends the repeat and the results stay as
        before, or every one succeeds and the last one ran with what the controls hold now.
        A changed field or check box always recalculates, and so does a date the mouse moved:
        a click that moves it (on a day, an arrow, the month menu, or anywhere while the year is
        edited) is a click on the calendar, or a page it turned. Other events may recalculate
        or not (the keyboard moving the date, say)."""
        previous = before.labels
        if box_seen:
            if after.labels != previous:
                raise Failure(f"after a failure the results changed from {previous} to "
                              f"{after.labels}")
            return
        keys = self.keys_of(after)
        # A press that may be the second of a double click moves the date but is no click.
        by_mouse = event[0] in PRESSES and self.lone_press
        recalculated = (before.fields != after.fields or before.summer != after.summer or
                        (by_mouse and before.date != after.date))
        if recalculated:
            self.recalculated += 1
            if keys is None:
                raise Failure(f"the fields changed to {after.fields}, which the rules reject "
                              f"({first_rejected(after.fields)!r}), and no error box was shown")
        if after.labels == previous and not recalculated:
            return
        if keys is None:
            raise Failure(f"the results changed from {previous} to {after.labels} with a field "
                          f"the rules reject ({first_rejected(after.fields)!r}) and no box")
        if not all(well_formed(label, SEPARATOR) for label in after.labels):
            raise Failure(f"the results read {after.labels}, not texts of a result's form")
        known = {self.seen[key] for key in keys if key in self.seen}
        if known and after.labels not in known:
            raise Failure(f"the results read {after.labels}; the same inputs showed "
                          f"{sorted(known)} before")
        row = self.row_of(after)
        if row is not None:
            self.rows += 1
            texts = TABLE.results(*row.key(), SEPARATOR)
            if after.labels != texts:
                raise Failure(f"the results read {after.labels}, not {texts} of the table's "
                              f"row {row}")
        if len(keys) == 1:
            self.seen[keys[0]] = after.labels

    def check_fields(self, event, before, after):
        """Only a key typed into a field or its spin arrows change a field's text, and a key
        arrives there."""
        kind, what, _ = event
        changed = {i for i in range(4) if before.fields[i] != after.fields[i]}
        stepped = direction = None
        if kind in ("click", "double click", "hold"):
            point = event[2][0] if kind == "hold" else event[2]
            for field, arrows in enumerate(self.arrow_rects):
                for arrow, step in zip(arrows, (+1, -1)):
                    if inside(arrow, *point):
                        stepped, direction = field, step
        focused = FIELD_NAMES.index(before.focused) if before.focused in FIELD_NAMES else None
        if kind == "key" and focused is not None:
            old, new = before.fields[focused], after.fields[focused]
            if len(what) == 1 or what == "space":
                typed = " " if what == "space" else what
                ok = one_range_replaced(old, new, typed)
            elif what in ("BackSpace", "Delete"):
                ok = one_range_replaced(old, new, "")
            elif what in ("Up", "Down"):
                ok = self.stepped_ok(focused, old, new, +1 if what == "Up" else -1, 1)
            else:
                ok = new == old
            if not ok:
                raise Failure(f"the key {what!r} typed into {FIELD_NAMES[focused]} turned "
                              f"{old!r} into {new!r}")
            changed.discard(focused)
        if stepped is not None:
            old, new = before.fields[stepped], after.fields[stepped]
            steps = {"click": 1, "double click": 2}.get(kind)
            if new != old and not self.stepped_ok(stepped, old, new, direction, steps):
                raise Failure(f"a spin arrow of {FIELD_NAMES[stepped]} turned {old!r} into "
                              f"{new!r}")
            changed.discard(stepped)
        if changed:
            raise Failure(f"{kind} {what} changed {[FIELD_NAMES[i] for i in sorted(changed)]}: "
                          f"{before.fields} became {after.fields}")

    @staticmethod
    def stepped_ok(field, old, new, direction, steps):
        """A spin step writes a whole number in the spin range. From a plain decimal number it
        moves by one a step towards the range's end (steps None: any number of steps)."""
        bounds = SPIN_RANGES[field]
        if not DECIMAL.match(new) or not bounds[0] <= int(new) <= bounds[1]:
            return False
        if not DECIMAL.match(old) or not INT32[0] <= int(old) <= INT32[1]:
            return True
        start = clamp(int(old), bounds)
        if steps is None:
            return (int(new) - start) * direction >= 0
        return int(new) == clamp(start + direction * steps, bounds) or \
            (steps == 2 and int(new) == clamp(start + direction, bounds))

    # ---- error boxes ----

    def handle_box(self, box, before):
        """Checks an open error box against the recalculation, tries the main window while it
        is open, closes it and checks that closing it changed nothing."""
        title = self.x.title(box)
        if title != "Tarvelin":
            raise Failure(f"an error box is captioned {title!r}")
        # A modal box takes the focus once it is mapped, a moment after it shows; the control
        # that loses it may still write out its text then (a half-typed time becomes whole).
        # The window as the box left it is what must hold while the box stays open.
        during = self.driver.wait_for(
            "the error box takes the focus from the main window",
            lambda: (lambda state: (state.focused is None, state))(self.read()))
        message, ok_button = self.box_contents()
        rejected = first_rejected(during.fields)
        if rejected is None or message != error_text(rejected):
            raise Failure(f"the error box says {message!r}; the rules name "
                          f"{rejected!r} in {during.fields}")
        if any(row.fields == during.fields for row in TABLE.error_rows()) and \
                message != TABLE.error_for(during.fields):
            raise Failure(f"the error box says {message!r}, not the table's "
                          f"{TABLE.error_for(during.fields)!r}")
        self.last_box = message
        if during.labels != before.labels:
            raise Failure(f"the results changed from {before.labels} to {during.labels} while "
                          f"the box for a failure is open")
        # The main window takes no input while the box is open.
        covered = self.x.screen_rect(box)
        for _ in range(self.random.randrange(3)):
            what, rect = self.pick_target()
            point = self.screen(*self.point_in(rect))
            if inside(covered, *point):
                continue  # that would be a click on the box
            self.x.click(*point)
            self.settle()
            if len(self.open_boxes()) != 1:
                raise Failure(f"a click on {what} closed the error box")
        blocked = self.read()
        if blocked.inputs() != during.inputs() or blocked.labels != during.labels:
            raise Failure(f"the main window took input while the box was open: {during} "
                          f"became {blocked}")
        self.close_box(box, ok_button)
        self.press_handled = time.monotonic()  # the clicks on the window and on the box
        self.boxes += 1
        closed = self.read()
        if closed.inputs() != during.inputs() or closed.labels != during.labels:
            raise Failure(f"closing the error box changed the window: {during} became {closed}")
        return closed

    def box_contents(self):
        """The message and the OK button of the open error box, as a screen reader finds them."""
        deadline = time.monotonic() + seconds_left()
        while True:
            for top in self.app:
                if top is None or top.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    continue
                if not has_state(top, pyatspi.STATE_VISIBLE):
                    continue
                message = [n.name for n in descendants(top)
                           if n.getRole() == pyatspi.ROLE_LABEL and n.name]
                buttons = [n for n in descendants(top) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
                if len(message) == 1 and len(buttons) == 1 and buttons[0].name == "OK":
                    return message[0], buttons[0]
                raise Failure(f"the error box holds the texts {message} and the buttons "
                              f"{[b.name for b in buttons]}")
            if time.monotonic() > deadline:
                raise Failure("an error box is open but never showed on the accessibility bus")
            time.sleep(0.02)

    def close_box(self, box, ok_button):
        how = self.random.choice(("click", "click", "Return", "space", "Escape"))
        if how == "click":
            self.x.click(*self.driver.screen_point(ok_button))
        else:
            box.set_input_focus(X.RevertToParent, X.CurrentTime)
            self.x.key(how)
        deadline = time.monotonic() + seconds_left()
        while True:
            self.settle()
            if not self.open_boxes():
                break
            if time.monotonic() > deadline:
                raise Failure(f"the error box did not close on {how} before the test's time "
                              f"ran out")
            time.sleep(0.02)
        # Without a window manager nobody hands the focus back to the main window but the
        # program itself; keys would otherwise go to whatever is under the pointer.
        self.x.focus_main()
        self.settle()

    # ---- the run ----

    @staticmethod
    def box_due(event, before, after):
        """Whether the event just sent must open an error box: it changed a field or the box,
        or was the steering's last click on a day, each of which recalculates, and a field is
        one the rules reject."""
        recalculates = (after.fields != before.fields or after.summer != before.summer or
                        event[1] == STEERED_DAY)
        return recalculates and first_rejected(after.fields) is not None

    def step(self, number, event, before):
        """Sends one event, waits until the program has handled it and checks the window; returns
        the state after it."""
        try:
            popup = self.x.popup_open()
            self.send(event)
            self.settle()
            if event[0] in PRESSES:
                self.press_handled = time.monotonic()
            calendar = self.touches_calendar(event, before, popup)
            boxes = self.open_boxes()
            if not boxes:
                after = self.read(calendar)
                if self.box_due(event, before, after):
                    # The box may open a moment after the handler that failed has returned.
                    boxes = self.driver.wait_for(
                        "the error box for the field the rules reject",
                        lambda: (bool(self.open_boxes()), self.open_boxes()))
            box_seen = bool(boxes)
            if boxes:
                after = self.handle_box(boxes[0], before)
            if not calendar and number % CALENDAR_CHECK_EVERY == 0:
                if self.read_date() != after.date:
                    raise Failure(f"the calendar's date changed by itself to {self.date}")
            self.check_fields(event, before, after)
            self.check_results(event, before, after, box_seen)
        except Failure as error:
            raise Failure(f"event {number} ({event[0]} {event[1]}): {error}\n"
                          f"  before: {before}") from None
        return after

    # ---- steering to a row of the table ----

    def centre(self, node, dx=None):
        left, top, width, height = self.driver.extents(node)
        return (left + (width // 2 if dx is None else dx), top + height // 2)

    def click_on(self, what, node, dx=None):
        return ("click", what, self.centre(node, dx))

    def type_into_field(self, index, new_text, state):
        """The events that replace a field's text: a click, End, BackSpace for every character,
        then the new text key by key. Returns the state they leave."""
        if state.fields[index] == new_text:
            return state
        state = yield self.click_on(("field", index), self.driver.controls.fields[index])
        state = yield ("key", "End", None)
        for _ in range(len(state.fields[index])):
            state = yield ("key", "BackSpace", None)
        for character in new_text:
            state = yield ("key", character, None)
        return state

    def month_day_cell(self, day):
        """The cell of the given day of the shown month: the grid's first row may show the end
        of the month before, its last two the start of the month after."""
        d = self.driver
        cells = d.week_cells()
        for row, column in cells:
            week = row - cells[0][0]
            if (week == 0 and day > 20) or (week >= 4 and day < 15):
                continue
            cell = d.controls.day_table.getAccessibleAt(row, column)
            if name(cell).strip() == str(day):
                return cell
        raise Failure(f"no cell for day {day} on the calendar")

    def steering(self, row, state):
        """Yields the events that bring the inputs to the row's, through real input, each
        given the state the one before left; an error row's failing fields come last, after the
        example's place."""
        c = self.driver.controls
        if self.x.popup_open():
            state = yield ("key", "Escape", None)  # the month menu
        # A click on a field first: it ends any editing of the year.
        state = yield self.click_on(("field", 0), c.fields[0])
        place = row.fields if row.error is None else EXAMPLE_PLACE
        for index in range(4):
            state = yield from self.type_into_field(index, place[index], state)
        if state.date.year != row.date.year:
            state = yield self.click_on(("year",), c.year_button)
            for digit in str(row.date.year):
                state = yield ("key", digit, None)
            state = yield ("key", "Return", None)
        if state.date.month != row.date.month:
            state = yield self.click_on(("month name",), c.month_button)
            menus = self.x.mapped_windows(popups=True)
            if len(menus) != 1:
                raise Failure(f"{len(menus)} menus are open after a click on the month's name")
            left, top, width, height = self.x.screen_rect(menus[0])
            state = yield ("screen click", ("month menu", row.date.month),
                           (left + width // 2, top + height * (2 * row.date.month - 1) // 24))
        if state.summer != row.summer:
            state = yield self.click_on(("check box",), c.summer)
        if state.clock_text != row.clock.strftime("%H:%M:%S"):
            state = yield self.click_on(("picker",), c.picker, dx=8)  # its hour
            for digit in row.clock.strftime("%H%M%S"):
                state = yield ("key", digit, None)
        for index in range(4):
            state = yield from self.type_into_field(index, row.fields[index], state)
        # Last a click on the row's day, which recalculates whether it moves the date or not.
        self.last_box = None
        yield self.click_on(STEERED_DAY, self.month_day_cell(row.date.day))

    def steer_to(self, row, number, before):
        """Steers the inputs to a row of the table, checking every event on the way as any
        other, and then the row: its results, or its error box."""
        steps = self.steering(row, before)
        event = next(steps)
        while True:
            before = self.step(number, event, before)
            try:
                event = steps.send(before)
            except StopIteration:
                break
        inputs = (before.date, before.clock_text, before.summer, before.fields)
        wanted = (row.date, row.clock.strftime("%H:%M:%S"), row.summer, row.fields)
        if inputs != wanted:
            raise Failure(f"steered to the row {row}, the inputs read {inputs}")
        shown = before.labels if row.error is None else self.last_box
        wanted = TABLE.results(*row.key(), SEPARATOR) if row.error is None else row.error
        if shown != wanted:
            raise Failure(f"steered to the row {row}, the window shows {shown!r}")
        self.rows += 1
        log(f"steered to the row on line {row.line} ({row.note}): {shown}")
        return before

    # ---- the run ----

    def run(self):
        check_rules_against_table()
        self.start()
        self.x.focus_main()
        self.settle()
        before = self.read()
        # The window opens with results; the table's where the start is a row of it.
        self.check_results(("start", (), None), before.with_labels(None), before, False)
        started = time.monotonic()
        spent = {}
        for number in range(1, self.events + 1):
            if number % STEER_EVERY == 0:
                steering_started = time.monotonic()
                before = self.steer_to(self.random.choice(TABLE.rows), number, before)
                count, seconds = spent.get("steering", (0, 0.0))
                spent["steering"] = (count + 1, seconds + time.monotonic() - steering_started)
            event = self.next_event(before)
            event_started = time.monotonic()
            before = self.step(number, event, before)
            count, seconds = spent.get(event[0], (0, 0.0))
            spent[event[0]] = (count + 1, seconds + time.monotonic() - event_started)
            if number % 500 == 0:
                log(f"{number} events, {self.boxes} error boxes, {self.recalculated} checks "
                    f"after a recalculation, {self.rows} against the table, "
                    f"{time.monotonic() - started:.0f} s")
        log(f"done: {self.events} events, {self.boxes} error boxes closed, "
            f"{self.recalculated} results checked after a recalculation, {self.rows} against "
            f"the table, {time.monotonic() - started:.1f} s; last {before}")
        log("events: " + ", ".join(f"{kind} {count} in {seconds:.1f} s"
                                   for kind, (count, seconds) in sorted(spent.items())))
        # Closing the window ends the program, and cleanly.
        self.driver.close_window()


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--events", type=int, default=1000, help="how many events to send")
    parser.add_argument("--seed", type=int, default=1, help="the seed of the random events")
    args = parser.parse_args()

    log(f"seed {args.seed}")
    return drive(args, lambda driver: Monkey(driver, args.seed, args.events).run())


if __name__ == "__main__":
    sys.exit(main())
