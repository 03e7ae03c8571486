#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Tarvelin's window at its edges, in the real window: X events and AT-SPI, as a user and a
screen reader give them.

Runs inside private_display.sh's X server and D-Bus session. With the documented example put
in: the month button, once a month has been picked from its menu with the mouse, is drawn as it
was before, pixel for pixel; a minute typed as one digit that could take another ("23", then
"5") is computed once Tab commits it; the year's spin button "Rok" takes a screen reader's value
and text; an error box opened by a field emptied through the bus closes as soon as the field
holds a number again, after one failure or many; a field's very long text is shown on one line
in a box of about two thirds of the screen; a NUL pasted into a field, and the text after it,
are quoted whole, the NUL as a blank. The results are rows of expected_results.tsv.
"""

import datetime
import os
import sys
import threading

import pyatspi
import Xlib.X
import Xlib.Xatom
import Xlib.display
import Xlib.protocol.event

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_reader import ScreenReader  # noqa: E402
from window_driver import (EXAMPLE_CLOCK, EXAMPLE_DATE, EXAMPLE_PLACE, EXAMPLE_TIME,  # noqa: E402
                           FIELDS, PICKER, TABLE, Failure, argument_parser, box, descendants,
                           drive, log, name)

# Failures and successes set through the bus one after the other, ending on a success.
PAIRS = 100
LONG_TEXT = "9" * 10000


def pixels(d, node):
    """The screen's pixels under a control, as the X server holds them. The bus gives logical
    pixels, the screen device pixels."""
    extents = box(node)
    area = tuple(round(value * d.scale)
                 for value in (extents.x, extents.y, extents.width, extents.height))
    x = Xlib.display.Display()
    try:
        image = x.screen().root.get_image(*area, Xlib.X.ZPixmap, 0xFFFFFFFF)
        return area, bytes(image.data)
    finally:
        x.close()


class Clipboard(threading.Thread):
    """Owns the X clipboard and gives whoever pastes the bytes it holds as UTF-8 text, NULs and
    all, as one Qt program gives another."""

    def __init__(self, data):
        super().__init__(daemon=True)
        self.data = data
        self.x = Xlib.display.Display()
        atom = self.x.intern_atom
        self.clipboard, self.targets = atom("CLIPBOARD"), atom("TARGETS")
        self.texts = [atom("UTF8_STRING"), atom("text/plain;charset=utf-8")]
        self.window = self.x.screen().root.create_window(0, 0, 1, 1, 0, Xlib.X.CopyFromParent)
        self.window.set_selection_owner(self.clipboard, Xlib.X.CurrentTime)
        self.x.sync()
        if self.x.get_selection_owner(self.clipboard) != self.window:
            raise Failure("the driver could not take the X clipboard")

    def run(self):
        while True:
            event = self.x.next_event()
            if event.type == Xlib.X.SelectionRequest:
                self.answer(event)

    def answer(self, request):
        target = request.property or request.target
        if request.target == self.targets:
            request.requestor.change_property(target, Xlib.Xatom.ATOM, 32,
                                              [self.targets, *self.texts])
        elif request.target in self.texts:
            request.requestor.change_property(target, request.target, 8, self.data)
        else:
            target = Xlib.X.NONE
        request.requestor.send_event(Xlib.protocol.event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=target))
        self.x.flush()


def box_labels(d):
    """(text, height in logical pixels) of each label of the program's open boxes, and the
    boxes' widths on the screen."""
    labels, widths = [], []
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != d.program.process.pid:
            continue
        app.clear_cache()
        for top in app:
            if top is None or top.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                continue
            widths.append(top.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width)
            for node in descendants(top):
                if node.getRole() == pyatspi.ROLE_LABEL and name(node):
                    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    labels.append((name(node), extents.height))
    return labels, widths


class Edges:
    def __init__(self, driver, pinned):
        self.d = driver
        self.reader = ScreenReader(driver, pinned)

    def expect(self, what, date=EXAMPLE_DATE, clock=EXAMPLE_CLOCK, place=EXAMPLE_PLACE):
        row = TABLE.find(date, clock, False, place)
        if row is None:
            raise Failure(f"{what}: expected_results.tsv has no row for {date} {clock} {place}")
        self.d.expect(what, date, clock, False, place)

    def put_in_the_example(self):
        d, reader = self.d, self.reader
        d.open_window()
        reader.pick_date(EXAMPLE_DATE)
        reader.untick_summer_time()
        reader.focus(PICKER)
        d.type_clock(*EXAMPLE_TIME)
        for field_name, field, text in zip(FIELDS, d.controls.fields, EXAMPLE_PLACE):
            reader.focus(field_name)
            d.replace_text(field, text)
        self.expect("the example")

    def check_month_button(self):
        """The month's own month picked from its menu: the button is drawn as before."""
        d = self.d
        button = d.controls.month_button
        # The pointer away from the button, over a group's caption.
        d.xdotool("mousemove", *map(round, d.to_screen(300, 8)))
        d.settle()
        place, before = pixels(d, button)
        d.pick_month(EXAMPLE_DATE.month)
        d.settle()
        _, after = pixels(d, button)
        if after != before:
            differing = sum(a != b for a, b in zip(after, before))
            raise Failure(f"the month button at {place} is drawn otherwise once its menu has "
                          f"closed: {differing} of {len(before)} bytes differ")
        log(f"the month button at {place}: drawn as before its menu opened")
        self.expect("the month picked again")

    def check_half_typed_minute(self):
        """Hours 23, then a 5 in the minutes that could take another digit, then Tab."""
        d, reader = self.d, self.reader
        reader.focus(PICKER)
        d.type_text("23")
        d.wait_for("the picker shows 23:00:00",
                   lambda: (d.picker_text() == "23:00:00", d.picker_text()))
        self.expect("23 typed into the hours", clock=datetime.time(23))
        d.type_text("5")
        d.wait_for("the picker shows the 5 typed",
                   lambda: (d.picker_text().startswith("23:5"), d.picker_text()))
        d.keys("Tab")
        d.wait_for("the picker shows 23:05:00",
                   lambda: (d.picker_text() == "23:05:00", d.picker_text()))
        self.expect("5 typed into the minutes, then Tab", clock=datetime.time(23, 5))
        reader.focus(PICKER)
        d.type_clock(*EXAMPLE_TIME)
        self.expect("12:00 typed again")

    def check_year_through_the_bus(self):
        d = self.d
        (year,) = [node for node in descendants(d.controls.calendar)
                   if name(node) == "Rok" and node.getRole() == pyatspi.ROLE_SPIN_BUTTON]
        year.queryValue().currentValue = 2010
        self.expect("'Rok' given the value 2010", date=EXAMPLE_DATE.replace(year=2010))
        if not year.queryEditableText().setTextContents(str(EXAMPLE_DATE.year)):
            raise Failure("'Rok' refused its text")
        self.expect("'Rok' given the text 2009")

    def check_box_withdrawn(self):
        """A box open for an emptied field closes once the field holds a number again."""
        d = self.d
        field = d.controls.fields[1].queryEditableText()
        place = list(EXAMPLE_PLACE)
        place[1] = ""
        message = TABLE.error_for(place)
        field.setTextContents("")
        d.wait_for("a box for the emptied field",
                   lambda: ([text for text, _ in box_labels(d)[0]] == [message], box_labels(d)))
        self.one_line = box_labels(d)[0][0][1]
        field.setTextContents(EXAMPLE_PLACE[1])
        self.expect("the field set back while its box is open")
        d.wait_for("the box has closed", lambda: (not d.message_boxes(), d.message_boxes()))
        for _ in range(PAIRS):
            field.setTextContents("")
            field.setTextContents(EXAMPLE_PLACE[1])
        d.settle()
        if d.message_boxes():
            raise Failure(f"after {PAIRS} failures each followed by a success a box is open: "
                          f"{d.message_boxes()}")
        self.expect(f"{PAIRS} failures and successes")
        log(f"{PAIRS} failures and successes through the bus: no box left open")

    def check_long_box(self):
        """A field of 10 000 digits: the box says it on one line, shortened in the middle, within
        about two thirds of the screen, wider than the half where a message box would wrap."""
        d = self.d
        field = d.controls.fields[1].queryEditableText()
        field.setTextContents(LONG_TEXT)
        labels, widths = d.wait_for("a box for the long field",
                                    lambda: (bool(box_labels(d)[0]), box_labels(d)))
        ((shown, height),) = labels
        screen = d.visible_screen_width() / d.scale
        # Its beginning and its end around the ellipsis: a narrow screen leaves less of the
        # sentence after it.
        if "…" not in shown or not shown.startswith("'999") or not shown.endswith(" value."):
            raise Failure(f"the long field's box says {shown!r}")
        if height != self.one_line:
            raise Failure(f"the long field's text is {height} px high, a line {self.one_line}")
        if not screen / 2 < widths[0] <= screen * 2 / 3:
            raise Failure(f"the long field's box is {widths[0]} px wide on a screen of {screen}")
        log(f"the long field's box: {widths[0]} px of {screen:g}, one line of {height} px")
        field.setTextContents(EXAMPLE_PLACE[1])
        self.expect("the long field set back")
        d.wait_for("the box has closed", lambda: (not d.message_boxes(), d.message_boxes()))

    def check_nul_pasted(self):
        """A NUL and the text after it, pasted as one Qt program pastes into another: the box
        quotes the field's whole text, the NUL as a blank."""
        d = self.d
        Clipboard("5\0zzz".encode()).start()
        self.reader.focus(FIELDS[0])
        d.keys("ctrl+a", "ctrl+v")
        d.expect_error_box("a NUL pasted", "'5 zzz' is not a valid integer value.")
        self.reader.focus(FIELDS[0])
        d.replace_text(d.controls.fields[0], EXAMPLE_PLACE[0])
        self.expect("the field typed again")

    def use(self):
        self.put_in_the_example()
        self.check_month_button()
        self.check_half_typed_minute()
        self.check_year_through_the_bus()
        self.check_box_withdrawn()
        self.check_long_box()
        self.check_nul_pasted()
        self.d.program.check_running()


def main():
    parser = argument_parser(__doc__)
    args = parser.parse_args()
    if args.failure_picture is None:
        args.failure_picture = os.path.abspath("window-edges-failure.png")
    return drive(args, lambda driver: Edges(driver, args.pin_clock).use())


if __name__ == "__main__":
    sys.exit(main())
