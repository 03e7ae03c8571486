# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Real X input through xdotool (events of the XTEST extension) and what only the X server
knows: the program's windows, their places and pop-up menus, its answers to a window manager's
ping, and the window's closing as a window manager's close button asks for it."""

import datetime
import subprocess
import time

import Xlib.X
import Xlib.display
import Xlib.protocol.event

from accessible_window import Controls, box, name, text
from program_process import REPORT_SECONDS, Failure, deadline, log, seconds_left

# Two clicks closer in time than Qt's double-click interval (400 ms) would turn the second into
# a double click, which the calendar ignores on purpose.
CLICK_SPACING_SECONDS = 0.6


class XInput:
    """A part of window_driver's Driver: the window on an X display, driven with real input.
    Uses the driver's program, scale, window, origin and last_click."""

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
            while time.monotonic() < deadline():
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
    def screen_point(self, node, dx=None):
        """A point of the node on the screen, in device pixels: its middle, or dx logical
        pixels in from its left edge at half its height."""
        node_box, scale = box(node), self.scale
        x = node_box.x * scale + (node_box.width * scale // 2 if dx is None else dx * scale)
        return int(x), int(node_box.y * scale + node_box.height * scale // 2)

    def to_screen(self, x, y):
        """A point of the client area, in logical pixels, on the screen in device pixels."""
        return self.origin[0] + round(x * self.scale), self.origin[1] + round(y * self.scale)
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


def save_picture(path):
    subprocess.run(["import", "-window", "root", path], capture_output=True,
                   timeout=REPORT_SECONDS / 2)

