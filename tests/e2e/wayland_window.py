#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Tarvelin's window on native Wayland, end to end, on Qt's Wayland platform and weston.

run_wayland_e2e.sh runs it in a D-Bus session and a runtime folder of its own; every weston, X
server and program it starts is stopped at the end. Two parts, each a run of its own (--part):

- Under weston's headless backend, which has no keyboard or pointer, the window is driven and
  read through AT-SPI alone: it starts with the results expected_results.tsv gives for its
  pinned clock (--pin-clock), another place typed into the four fields changes them field by
  field and the example's place gives that row's again; a field that is not a whole number
  opens the error box with the table's text, owned by the main window though no window is active
  there; its OK closes it and the window goes on. Weston's kiosk shell full-screens the window
  and keeps it so: the window asks once to leave full screen, and keeps its size.
- In a weston nested in a private Xvfb, with real keys and clicks: once an error box is closed,
  the field has the keyboard again and the first key typed there counts; the frame's edge
  dragged, the title bar and weston's own key bindings maximise, full-screen, minimise, move
  and open the window menu, and after each the program runs on, recalculates, and its window
  is back at its size and place with its controls where they were; its close button ends the
  program with exit code 0.

The compositor's side is read from the program's Wayland traffic: whether weston maximised the
window, whether the program asked to leave that state, whether a box was given its parent.
"""

import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wayland_session import (Driver, NestedScreen, Protocol,  # noqa: E402
                             RuntimeFolder, Xvfb, headless_weston, message_boxes,
                             nested_weston, program_environment, set_text_elsewhere,
                             stop, title_button, without_protocol, OUTPUT_SIZE)
from results_table import error_text  # noqa: E402
from window_driver import (EXAMPLE_PLACE, FIELDS, TABLE, Failure, Program,  # noqa: E402
                           add_time_options, apply_time_options, check_first_result,
                           descendants, has_state, log, name, now_in_zone, report_failure)

import pyatspi  # noqa: E402
import window_driver  # noqa: E402
from gi.repository import GLib  # noqa: E402

# The window's one size, as its layout gives it.
WINDOW_SIZE = (458, 266)
# Another place (Warsaw) first: every field then changes the results on the way back.
OTHER_PLACE = ("52", "23", "21", "5")
NOT_A_NUMBER = "5x"


class WaylandTest:
    """What both parts share: the window's inputs as it shows them and its results."""

    def __init__(self, driver, pinned):
        self.d = driver
        self.pinned = pinned
        self.place = list(EXAMPLE_PLACE)  # the four fields' texts as they stand
        self.start = None  # the date and time the window shows

    def check_start(self):
        started = now_in_zone()
        self.d.open_window()
        check_first_result(self.d, self.pinned, started)
        self.start = (self.d.selected_date(), self.d.picker_clock())

    def expect_results(self, what):
        """The results for the fields as they stand, on the start's date and time."""
        return self.d.expect(what, *self.start, self.d.summer_ticked(), self.place)

    def set_field(self, index, new_text, what=None):
        """Sets a field's text through AT-SPI, as an assistive tool does, and waits for the
        results it gives."""
        self.d.controls.fields[index].queryEditableText().setTextContents(new_text)
        self.place[index] = new_text
        return self.expect_results(what or f"{FIELDS[index]!r} set to {new_text!r}")

    def type_example_place(self):
        for index, new_text in enumerate(OTHER_PLACE):
            self.set_field(index, new_text)
        for index, new_text in enumerate(EXAMPLE_PLACE):
            texts = self.set_field(index, new_text)
        return texts

    def protocol(self):
        return Protocol(self.d.program.output())

    def check_size(self):
        frame = window_driver.box(self.d.frame)
        if (frame.width, frame.height) != WINDOW_SIZE:
            raise Failure(f"the window is {frame.width}x{frame.height}, not "
                          f"{WINDOW_SIZE[0]}x{WINDOW_SIZE[1]}")

    def the_box(self):
        boxes = message_boxes(self.d.program.process.pid)
        return len(boxes) == 1, boxes

    def check_box(self, box, failing_place):
        message = TABLE.error_for(failing_place)
        caption = name(box)
        texts = [name(node) for node in descendants(box)
                 if node.getRole() == pyatspi.ROLE_LABEL and name(node)]
        if caption != "Tarvelin" or texts != [message]:
            raise Failure(f"the error box is captioned {caption!r} and says {texts}, not "
                          f"'Tarvelin' and {message!r}")
        log(f"error box {caption!r}: {message!r}")

    def check_box_owned(self):
        """The box is a window of the main window's (xdg_toplevel.set_parent), which the
        compositor may keep over it."""
        def owned():
            protocol = self.protocol()
            toplevels = protocol.toplevels()
            main, boxes = toplevels[0], toplevels[1:]
            return any((box, main) in protocol.parents() for box in boxes), protocol.parents()
        self.d.wait_for("the error box's parent is the main window", owned)

    def wait_box_closed(self):
        self.d.wait_for("the error box closed", lambda: (not self.the_box()[1], None))


class HeadlessTest(WaylandTest):
    """No keyboard, no pointer, and so no active window: AT-SPI alone."""

    def run(self):
        d = self.d
        self.check_start()
        before = self.type_example_place()

        failing = [NOT_A_NUMBER, *self.place[1:]]
        setter = set_text_elsewhere(d.program.process.pid, FIELDS[0], NOT_A_NUMBER)
        try:
            box = d.wait_for("an error box", self.the_box)[0]
            self.check_box(box, failing)
            self.check_box_owned()
            ok = [node for node in descendants(box) if name(node) == "OK"][0]
            try:
                ok.queryAction().doAction(0)
            except GLib.GError:
                pass  # the box went away before it answered
            self.wait_box_closed()
            d.wait_for("the text set", lambda: (setter.poll() is not None, None))
        finally:
            stop(setter)
        if d.results() != before:
            raise Failure(f"the error changed the results from {before} to {d.results()}")
        self.set_field(0, EXAMPLE_PLACE[0], "the field set back after the box")
        self.full_screen_kept()

    def full_screen_kept(self):
        """The window asks once to leave full screen; weston answers with full screen again,
        and the window asks no more, at its size."""
        def answered():
            protocol = self.protocol()
            asked = protocol.find("request", "xdg_toplevel.unset_fullscreen")
            return bool(asked) and protocol.find("event", "xdg_toplevel.configure")[-1] > \
                asked[0], len(asked)
        self.d.wait_for("weston answers the request to leave full screen", answered)
        self.set_field(0, OTHER_PLACE[0], "a field changed after the answer")  # a round trip
        asked = self.protocol().count("request", "xdg_toplevel.unset_fullscreen")
        if asked != 1:
            raise Failure(f"the window asked {asked} times to leave full screen")
        self.check_size()
        log("full screen: asked once to leave it, and kept its size")


class NestedTest(WaylandTest):
    """Real keys and clicks, from the Xvfb weston runs in."""

    def __init__(self, driver, pinned, screen):
        super().__init__(driver, pinned)
        self.screen = screen
        self.window = None  # where the window is on the output, with Qt's frame
        self.title_height = None  # the height of Qt's title bar

    def find_window(self):
        """Waits for the window on the output and learns the frame Qt puts round it: as wide
        at the sides as at the bottom, and the title bar on top."""
        width, height = self.d.frame_box.width, self.d.frame_box.height

        def framed():
            window = self.screen.window_box()
            return bool(window and window[2] > width and window[3] > height), window
        self.window = self.d.wait_for("the window is on weston's output", framed)
        side = (self.window[2] - width) // 2
        self.title_height = self.window[3] - height - side
        log(f"window on the output at {self.window}, with a title bar {self.title_height} "
            f"high")

    def click_button(self, button):
        self.screen.click(*title_button(self.window, button, self.title_height))

    def click_title(self, button=1, count=1):
        """Clicks the title bar left of its buttons."""
        left, top, width, _ = self.window
        self.screen.click(left + width // 3, top + self.title_height // 2, button, count)

    def drag_right_edge(self):
        left, top, width, height = self.window
        x, y = left + width - 1, top + height // 2
        resizes = self.protocol().count("request", "xdg_toplevel.resize")
        self.screen.press(x, y)
        # Weston follows the pointer once the frame has asked it to resize the window and it
        # has taken the pointer from the window for that.
        self.d.wait_for("weston takes the pointer to resize the window",
                        lambda: (self.resize_grabbed(resizes), None))
        seen = len(self.protocol().sizes())
        self.screen.release_at(x + 80, y + 20)
        self.d.wait_for("weston offers a wider size, and the window takes its own back",
                        lambda: self.took_own_size_after_wider(seen))

    def resize_grabbed(self, resizes):
        protocol = self.protocol()
        asked = protocol.find("request", "xdg_toplevel.resize")
        return len(asked) > resizes and any(
            i > asked[-1] for i in protocol.find("event", "wl_pointer.leave"))

    def took_own_size_after_wider(self, seen):
        sizes = self.protocol().sizes()[seen:]
        wider = [i for i, (kind, w, _) in enumerate(sizes) if kind == "offered" and
                 w > self.window[2]]
        taken = [size[1:] for size in sizes[wider[0]:] if size[0] == "taken"] if wider else []
        return bool(taken) and taken[-1] == tuple(self.window[2:]), sizes[-4:]

    def back_in_place(self, layout):
        self.d.wait_for(f"the window back at {self.window}",
                        lambda: (self.screen.window_box() == self.window,
                                 self.screen.window_box()))
        now = self.d.layout()
        moved = {control: (place, now[control]) for control, place in layout.items()
                 if now[control] != place}
        if moved:
            raise Failure(f"controls moved (from, to): {moved}")

    def wait_focused(self, index, what):
        field = self.d.controls.fields[index]
        self.d.wait_for(what, lambda: (has_state(field, pyatspi.STATE_FOCUSED), None))

    def open_box_by_keys(self, index):
        """Types an x after the text of a field given the keyboard, which opens the error box,
        and waits until the box has the keyboard. Returns the box and the field's text before."""
        d = self.d
        if not d.controls.fields[index].queryComponent().grabFocus():
            raise Failure(f"{FIELDS[index]!r} refused the focus")
        self.wait_focused(index, f"{FIELDS[index]!r} has the keyboard")
        start = self.place[index]
        self.screen.type_text("x")
        box = d.wait_for("an error box", self.the_box)[0]
        ok = [node for node in descendants(box) if name(node) == "OK"][0]
        d.wait_for("the box has the keyboard",
                   lambda: (has_state(ok, pyatspi.STATE_FOCUSED), None))
        return box, start

    def close_box_by_keys(self, index, start, what):
        """Closes the box with Return; once the field has the keyboard again, BackSpace takes
        the x back and the results are those of before."""
        d = self.d
        self.screen.keys("Return")
        self.wait_box_closed()
        closed = time.monotonic()
        # Weston holds the keyboard back from every window while the box fades out.
        self.wait_focused(index, "the field has the keyboard again")
        log(f"the box closed; the field had the keyboard again {time.monotonic() - closed:.1f} "
            f"s later")
        self.screen.keys("BackSpace")
        d.wait_for(f"BackSpace took the x back: {FIELDS[index]!r} reads {start!r}",
                   lambda: (d.field_text(index) == start, d.field_text(index)))
        self.expect_results(what)

    def keys_after_box(self):
        """A box opened and closed with the keyboard; the focus goes back to the field and the
        first key typed there counts."""
        index = 1
        box, start = self.open_box_by_keys(index)
        self.check_box(box, [*self.place[:index], start + "x", *self.place[index + 1:]])
        self.check_box_owned()
        self.close_box_by_keys(index, start, "after the box")

    def box_text_changed(self, box, field_text, index):
        """Sets the field's text through AT-SPI while the box is open; the box says the new
        failure and fits itself to it."""
        d = self.d
        d.controls.fields[index].queryEditableText().setTextContents(field_text)
        message = error_text(field_text)  # the first field the rules reject
        d.wait_for(f"the open box says {message!r}",
                   lambda: (lambda texts: (texts == [message], texts))(
                       [name(node) for node in descendants(box)
                        if node.getRole() == pyatspi.ROLE_LABEL and name(node)]))

    def box_left_enlarged(self):
        """Whether the box's surface has acknowledged a configure that came after its last
        request to leave a maximised state."""
        protocol = self.protocol()
        box = protocol.toplevels()[-1]
        surfaces = [target for direction, target, message, arguments in protocol.messages
                    if direction == "request" and message == "get_toplevel" and
                    f"new id {box}" in arguments]
        asked = protocol.find("request", "xdg_toplevel.unset_maximized")
        acks = [i for i in protocol.find("request", "xdg_surface.ack_configure")
                if protocol.messages[i][1] in surfaces]
        return bool(asked and acks and acks[-1] > asked[-1]), None

    def box_survives_enlarging(self):
        """The error box, maximised by weston's key while it has the keyboard: it asks to leave
        the state, as the main window does, and the program runs on (a box that kept its size
        in a maximised state was a protocol error that ended the program); the box still
        closes with Return. Weston's full-screen key leaves a window with a parent alone. The box
        is first fitted to a longer text, which fixes its size anew."""
        d, index = self.d, 1
        box, start = self.open_box_by_keys(index)
        self.box_text_changed(box, start + "x" * 12, index)
        request = "xdg_toplevel.unset_maximized"
        before = self.protocol().count("request", request)
        self.screen.keys("super+shift+m")
        d.wait_for(f"weston's maximise key on the box: the program sends {request}",
                   lambda: (self.protocol().count("request", request) > before, None))
        d.program.check_running()
        if not self.the_box()[0]:
            raise Failure("weston's maximise key on the box: the box is gone")
        log("weston's maximise key on the box: it asked to leave the state, the program runs on")
        # The box refits to the shorter text once it has left the state, as weston's answer
        # says: a box that shrank while maximised would be the same error.
        d.wait_for("the box took weston's answer to its request", self.box_left_enlarged)
        self.box_text_changed(box, start + "x", index)
        self.close_box_by_keys(index, start, "after the maximised box")

    def title_bar_actions(self):
        """Each action, what the program must send weston after it, and whether weston gives
        the window the whole output first. The edge goes first: weston goes on offering the
        dragged size with every configure until the window is maximised and back, and a
        configure that comes with a click (weston activates the window) would move the title
        bar's buttons away under the pointer for a moment."""
        actions = (
            ("the right edge dragged", self.drag_right_edge, "resize", False),
            ("weston's maximise key", lambda: self.screen.keys("super+shift+m"),
             "unset_maximized", True),
            ("weston's full-screen key", lambda: self.screen.keys("super+shift+f"),
             "unset_fullscreen", True),
            ("the maximise button", lambda: self.click_button("maximise"), "unset_maximized",
             True),
            ("a double click on the title", lambda: self.click_title(count=2), "move", False),
            ("the window menu", lambda: self.click_title(button=3), "show_window_menu", False),
        )
        layout = self.d.layout()
        for what, act, answer, enlarged in actions:
            try:
                self.title_bar_action(act, answer, enlarged, layout)
            except Failure as error:
                raise Failure(f"{what}: {error}") from None
            log(f"{what}: the program runs on, its window at its size and place")

    def title_bar_action(self, act, answer, enlarged, layout):
        """Acts; the answer is the xdg_toplevel request the program must send for it."""
        d = self.d
        answer = f"xdg_toplevel.{answer}"
        output = f"{OUTPUT_SIZE[0]}, {OUTPUT_SIZE[1]},"

        def enlargements():
            return self.protocol().count("event", "xdg_toplevel.configure", output)
        before = self.protocol().count("request", answer), enlargements()
        act()
        if enlarged:
            d.wait_for("weston gives the window the whole output",
                       lambda: (enlargements() > before[1], None))
        # A recalculation repaints the window, which a surface of the wrong size would not
        # survive.
        index = 3
        self.set_field(index, "2" if self.place[index] != "2" else "1", "a field changed")
        d.wait_for(f"the program sends {answer}",
                   lambda: (self.protocol().count("request", answer) > before[0], None))
        self.back_in_place(layout)

    def minimise_and_back(self):
        d, layout = self.d, self.d.layout()
        self.click_button("minimise")
        d.wait_for("minimised: the window leaves the output",
                   lambda: (self.screen.window_box() is None, self.screen.window_box()))
        self.screen.keys("super+Tab")  # weston's window switcher
        try:
            self.back_in_place(layout)
        except Failure as error:
            raise Failure(f"minimised and brought back: {error}") from None
        log("minimised and brought back: the window at its size and place")

    def close(self):
        self.click_button("close")
        self.d.expect_exit("a click on its close button")

    def run(self):
        self.check_start()
        self.check_size()
        self.find_window()
        self.keys_after_box()
        self.box_survives_enlarging()
        self.title_bar_actions()
        self.minimise_and_back()
        self.close()


def report(error, program, driver, screen=None, picture=None):
    """The shared failure report, with the Wayland traffic left out of the output but for its
    end; the screen is saved only where there is one of our own to save."""
    save = screen.save_picture if screen else None
    return report_failure(error, program, driver, picture if save else None, save=save,
                          clean_output=lambda output: without_protocol(output).strip())


def headless_part(args, runtime):
    weston = headless_weston(runtime)
    log("headless weston is up")
    program = Program(args.app, args.bus_launcher, runtime.file("headless.log"),
                      env=program_environment(runtime, weston, args.pin_clock))
    driver = Driver(program)
    try:
        HeadlessTest(driver, args.pin_clock).run()
        return 0
    except Failure as error:
        return report(error, program, driver)
    finally:
        program.stop()
        weston.stop()


def nested_part(args, runtime):
    xvfb = Xvfb(runtime)
    weston = screen = program = None
    try:
        weston = nested_weston(runtime, xvfb.display)
        screen = NestedScreen(xvfb.display)
        log(f"weston is up in Xvfb {xvfb.display}")
        program = Program(args.app, args.bus_launcher, runtime.file("nested.log"),
                          env=program_environment(runtime, weston, args.pin_clock))
        driver = Driver(program)
        try:
            NestedTest(driver, args.pin_clock, screen).run()
            return 0
        except Failure as error:
            return report(error, program, driver, screen, args.failure_picture)
    finally:
        if screen:
            screen.close()
        for part in (program, weston, xvfb):
            if part:
                part.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="the tarvelin executable")
    parser.add_argument("--part", choices=("headless", "nested"), required=True,
                        help="which weston to run the program in")
    parser.add_argument("--failure-picture", help="where to save the nested weston's screen "
                        "when that part fails")
    parser.add_argument("--bus-launcher", default="/usr/libexec/at-spi-bus-launcher")
    add_time_options(parser)
    args = parser.parse_args()
    apply_time_options(args)
    for tool in ("weston", "Xvfb", "xdotool", args.bus_launcher):
        if not shutil.which(tool):
            log(f"FAILED: {tool} is missing: run scripts/install-deps.sh")
            return 1
    if args.failure_picture and os.path.exists(args.failure_picture):
        os.remove(args.failure_picture)  # a picture from an earlier run would mislead
    part = {"headless": headless_part, "nested": nested_part}[args.part]
    try:
        runtime = RuntimeFolder()
        if part(args, runtime) != 0:
            return 1
    except Failure as error:  # before the program started: no weston, no X server
        log(f"FAILED: {error}")
        return 1
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
