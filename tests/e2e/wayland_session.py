# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""What the Wayland end-to-end test adds to window_driver.py: weston, headless or nested in a
private Xvfb, in the test's runtime folder; the program on Qt's Wayland platform with its
protocol traffic logged; the window found on the nested weston's screen by its colour; real
input through the Xvfb under the nested weston.

Nothing here knows the window's controls: the test finds them on the accessibility bus as every
driver does. On Wayland the bus gives places relative to the window, never on the screen.
"""

import os
import re
import socket
import subprocess
import sys
import time
import types

import pyatspi
import Xlib.X
import Xlib.display
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_driver  # noqa: E402
from window_driver import Failure, log, name  # noqa: E402

# A process this test started and now ends is killed if it has not ended this long after it was
# asked to.
STOP_SECONDS = 5.0
# The nested weston's output, inside an Xvfb screen with room beside it for the pointer.
OUTPUT_SIZE = (1000, 700)
SCREEN_SIZE = (1100, 800)
OUTSIDE_OUTPUT = (1050, 750)
# Fusion's window colour: the window and Qt's frame round it on weston's background.
WINDOW_COLOUR = 0xEFEFEF
BACKGROUND = "0xff204060"
# Qt's own frame on Wayland puts its buttons at the right of its title bar, 18 pixels wide, 5
# apart and 8 from the frame's right edge: close, maximise, minimise.
TITLE_BUTTONS = ("close", "maximise", "minimise")
BUTTON_WIDTH, BUTTON_SPACING, BUTTONS_RIGHT_MARGIN = 18, 5, 8


def stop(process):
    """Ends a process this test started, by its own id."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=STOP_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def poll(what, probe, process_alive):
    """Polls probe() until it is true; fails once the test's time runs out or when
    process_alive() is false."""
    deadline = time.monotonic() + window_driver.seconds_left()
    while not probe():
        if not process_alive():
            raise Failure(f"{what}: the process ended")
        if time.monotonic() > deadline:
            raise Failure(f"waited until the test's time ran out for: {what}")
        time.sleep(window_driver.POLL_SECONDS)


class RuntimeFolder:
    """The private XDG_RUNTIME_DIR run_wayland_e2e.sh makes (weston wants it closed to others),
    for the sockets and the logs."""

    def __init__(self):
        self.path = os.environ.get("XDG_RUNTIME_DIR", "")
        if not os.path.isdir(self.path) or os.stat(self.path).st_mode & 0o077:
            raise Failure("XDG_RUNTIME_DIR is no private folder: run the test through "
                          "run_wayland_e2e.sh")

    def file(self, name):
        return os.path.join(self.path, name)


class Xvfb:
    """A private X server; it picks a free display itself and says so once it accepts clients."""

    def __init__(self, runtime):
        read_end, write_end = os.pipe()
        with open(runtime.file("xvfb.log"), "w") as log_file:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
                 "-screen", "0", f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}x24", "-dpi", "96"],
                pass_fds=(write_end,), stdout=log_file, stderr=subprocess.STDOUT)
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            number = answer.readline().strip()  # the end of file, should Xvfb fail
        if not number.isdigit():
            stop(self.process)
            raise Failure("Xvfb gave no display number")
        self.display = f":{number}"

    def stop(self):
        stop(self.process)


class Weston:
    """weston on a socket of its own, up once the socket takes a connection."""

    def __init__(self, runtime, socket_name, *options, display=None):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
        env["XDG_RUNTIME_DIR"] = runtime.path
        if display:
            env["DISPLAY"] = display
        self.socket = socket_name
        self.path = runtime.file(socket_name)
        self.log_path = runtime.file(f"{socket_name}.log")
        with open(self.log_path, "w") as log_file:
            self.process = subprocess.Popen(
                ["weston", f"--socket={socket_name}", "--idle-time=0", *options], env=env,
                stdout=log_file, stderr=subprocess.STDOUT)
        try:
            poll(f"weston listens on {socket_name}", self.accepts,
                 lambda: self.process.poll() is None)
        except Failure as error:
            self.stop()
            with open(self.log_path, errors="replace") as log_file:
                raise Failure(f"{error}; weston wrote:\n{log_file.read()}") from None

    def accepts(self):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
            try:
                client.connect(self.path)
                return True
            except OSError:
                return False

    def stop(self):
        stop(self.process)


def headless_weston(runtime):
    """weston without a screen, keyboard or pointer, and with its kiosk shell, which
    full-screens every window and keeps it so whatever the window asks."""
    return Weston(runtime, "wayland-headless", "--no-config", "--backend=headless-backend.so",
                  "--shell=kiosk-shell.so", "--width=1024", "--height=768")


def nested_weston(runtime, display):
    """weston in a window of the Xvfb, with its default close animation: the fade during which
    it holds the keyboard back from every window."""
    config = runtime.file("weston.ini")
    with open(config, "w") as ini:
        ini.write(f"[shell]\nbackground-color={BACKGROUND}\npanel-position=none\n"
                  "locking=false\nanimation=none\nstartup-animation=none\n")
    return Weston(runtime, "wayland-nested", f"--config={config}", "--backend=x11-backend.so",
                  "--use-pixman", f"--width={OUTPUT_SIZE[0]}", f"--height={OUTPUT_SIZE[1]}",
                  display=display)


def program_environment(runtime, weston, pinned=None):
    """The program on Qt's Wayland platform alone, its accessibility bridge on, in the C
    locale, nothing from the developer's desktop that moves or scales the widgets, its Wayland
    protocol traffic in its output, and its clock as every driver's (pinned when pinned is
    given)."""
    env = {key: value for key, value in os.environ.items()
           if not key.startswith("QT_") and key not in ("DISPLAY", "LANGUAGE", "NO_AT_BRIDGE")}
    env.update(XDG_RUNTIME_DIR=runtime.path, WAYLAND_DISPLAY=weston.socket,
               QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               LANG="C.UTF-8", LC_ALL="C.UTF-8", WAYLAND_DEBUG="1")
    return window_driver.program_environment(pinned, base=env)


# ---- the protocol, as the program's Wayland traffic shows it ----

PROTOCOL_LINE = re.compile(r"^\[\s*[0-9.]+\] ")
REQUEST = re.compile(r"^\[\s*[0-9.]+\]\s+-> (\w+)@(\d+)\.(\w+)\((.*)\)$")
EVENT = re.compile(r"^\[\s*[0-9.]+\] (\w+)@(\d+)\.(\w+)\((.*)\)$")


class Protocol:
    """The requests the program sent and the events it got, in order, from its output."""

    def __init__(self, output):
        self.messages = []  # (direction, interface@id, message, arguments)
        for line in output.splitlines():
            for direction, pattern in (("request", REQUEST), ("event", EVENT)):
                match = pattern.match(line)
                if match:
                    interface, number, message, arguments = match.groups()
                    self.messages.append((direction, f"{interface}@{number}", message,
                                          arguments))
                    break

    def toplevels(self):
        """The xdg_toplevel objects the program made, in order."""
        return [re.search(r"new id (xdg_toplevel@\d+)", arguments).group(1)
                for direction, _, message, arguments in self.messages
                if direction == "request" and message == "get_toplevel"]

    def find(self, direction, message, arguments=""):
        """Where the requests or events of a kind ("interface.message") are in the traffic,
        those with arguments that begin so."""
        interface, name = message.split(".")
        return [i for i, (d, target, m, a) in enumerate(self.messages)
                if d == direction and target.startswith(interface + "@") and m == name
                and a.startswith(arguments)]

    def count(self, direction, message, arguments=""):
        return len(self.find(direction, message, arguments))

    def sizes(self):
        """In order, ("offered", width, height) for every configure of a toplevel ((0, 0)
        leaves the size to the program) and ("taken", width, height) for every window geometry
        the program set."""
        sizes = []
        for direction, target, message, arguments in self.messages:
            numbers = [int(n) for n in re.findall(r"-?\d+", arguments)]
            if direction == "event" and message == "configure" and \
                    target.startswith("xdg_toplevel@"):
                sizes.append(("offered", *numbers[:2]))
            elif direction == "request" and message == "set_window_geometry":
                sizes.append(("taken", *numbers[2:4]))
        return sizes

    def parents(self):
        """(child, parent) for every set_parent the program sent with a parent."""
        return [(target, arguments) for direction, target, message, arguments in self.messages
                if direction == "request" and message == "set_parent" and arguments != "nil"]


def without_protocol(output, last=15):
    """The program's own output: its protocol traffic left out but for its last lines."""
    lines = output.splitlines()
    protocol = [line for line in lines if PROTOCOL_LINE.match(line)]
    other = [line for line in lines if not PROTOCOL_LINE.match(line)]
    return "\n".join(other + [f"(the last {min(last, len(protocol))} lines of its Wayland "
                              f"traffic:)"] + protocol[-last:])


# ---- the accessibility bus on Wayland ----

def top_levels(pid):
    """The program's top-level accessible objects."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            app.clear_cache()
            return [top for top in app if top is not None]
    return []


def message_boxes(pid):
    return [top for top in top_levels(pid) if top.getRole() == pyatspi.ROLE_ALERT]


class Driver(window_driver.Driver):
    """The window on Wayland: found on the bus alone, as there is no X window to find."""

    def settle(self):
        """A round trip through the accessibility bus: the program answers it from its event
        loop, after what it had to do before. (There is no X window to ping.)"""
        name(self.controls.results[0])

    def open_window(self):
        self.frame = self.wait_for("the window is on the accessibility bus", self.find_frame)
        self.frame_box = window_driver.box(self.frame)
        self.controls = self.wait_for("the controls are on the bus by name and role",
                                      lambda: (True, window_driver.Controls(self.frame)))
        log(f"window on the bus, {self.frame_box.width}x{self.frame_box.height}")

    def layout(self):
        """Every input's place and size in the window, and where each result ends: a result
        sizes itself to its text and keeps its right edge."""
        places = {control: self.extents(node) for control, node in self.controls.inputs.items()}
        for caption, result in zip(window_driver.CAPTIONS, self.controls.results):
            left, top, width, height = self.extents(result)
            places[f"the right edge of {caption}"] = (left + width, top, height)
        return places

    def describe_windows(self):
        return ", ".join(f"{name(top)!r} ({top.getRoleName()})"
                         for top in top_levels(self.program.process.pid))


def set_text_elsewhere(pid, control, new_text):
    """Sets a control's text from a process of its own: a text that opens the modal error box
    holds the call until the box closes."""
    return subprocess.Popen([sys.executable, os.path.abspath(__file__), "set-text", str(pid),
                             control, new_text])


def set_text(pid, control, new_text):
    program = types.SimpleNamespace(process=types.SimpleNamespace(pid=pid),
                                    check_running=lambda: None)
    driver = Driver(program)
    frame = driver.wait_for("the window is on the accessibility bus", driver.find_frame)
    controls = driver.wait_for("the controls are on the bus by name and role",
                               lambda: (True, window_driver.Controls(frame)))
    try:
        controls.inputs[control].queryEditableText().setTextContents(new_text)
    except GLib.GError:
        pass  # the reply may come too late, or never, from a program whose box was open


# ---- the nested weston's screen and input ----

class NestedScreen:
    """The Xvfb a nested weston shows its output in, seen and driven as a user would."""

    def __init__(self, display):
        self.display = display
        self.x = Xlib.display.Display(display)
        self.root = self.x.screen().root

    def close(self):
        self.x.close()

    def window_box(self):
        """(left, top, width, height) of the window with Qt's frame on weston's output, by its
        colour; None when no pixel has it."""
        width, height = OUTPUT_SIZE
        image = self.root.get_image(0, 0, width, height, Xlib.X.ZPixmap, 0xFFFFFFFF)
        pixels = memoryview(image.data).cast("I")
        rows = []
        for y in range(height):
            row = [pixel & 0xFFFFFF for pixel in pixels[y * width:(y + 1) * width]]
            if WINDOW_COLOUR in row:
                rows.append((y, row.index(WINDOW_COLOUR),
                             width - 1 - row[::-1].index(WINDOW_COLOUR)))
        if not rows:
            return None
        left, right = min(r[1] for r in rows), max(r[2] for r in rows)
        return left, rows[0][0], right - left + 1, rows[-1][0] - rows[0][0] + 1

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                                timeout=max(window_driver.seconds_left(), 1),
                                env={**os.environ, "DISPLAY": self.display})
        if result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")

    def point_at(self, x, y):
        """Puts the pointer on a point of the output. Weston's X11 backend takes the pointer's
        motion as relative and its absolute place only when the pointer enters its window, so
        the pointer leaves the output first and enters it at the point."""
        self.xdotool("mousemove", *OUTSIDE_OUTPUT, "mousemove", x, y)

    def click(self, x, y, button=1, count=1):
        self.point_at(x, y)
        self.xdotool("click", "--repeat", count, "--delay", 80, button)

    def press(self, x, y):
        self.point_at(x, y)
        self.xdotool("mousedown", 1)

    def release_at(self, x, y):
        """Moves the pressed pointer to a point of the output and lets go."""
        self.xdotool("mousemove", x, y, "mouseup", 1)

    def keys(self, *keys):
        self.xdotool("key", "--delay", 15, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, text)

    def save_picture(self, path):
        subprocess.run(["import", "-window", "root", path], capture_output=True,
                       timeout=window_driver.REPORT_SECONDS / 2,
                       env={**os.environ, "DISPLAY": self.display})


def title_button(window, button, title_height):
    """The middle of one of the buttons of Qt's frame, on the output."""
    left, top, width, _ = window
    index = TITLE_BUTTONS.index(button)
    right = left + width - BUTTONS_RIGHT_MARGIN - index * (BUTTON_WIDTH + BUTTON_SPACING)
    return right - BUTTON_WIDTH // 2, top + title_height // 2


if __name__ == "__main__" and sys.argv[1:2] == ["set-text"]:
    set_text(int(sys.argv[2]), sys.argv[3], sys.argv[4])
