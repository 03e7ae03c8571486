# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""What every driver of Tarvelin's real window shares, as one Driver and one drive(): the
program started with an accessibility bus of its own on a clock that may be pinned
(program_process.py), its window and controls found on the bus by accessible name and role as a
screen reader finds them (accessible_window.py), real X input (x_input.py), waits for events
bounded by the test's own time limit, and the checks against expected_results.tsv with the
common options and the failure report (window_checks.py).

The drivers run inside private_display.sh's X server and D-Bus session. No driver knows where a
control lies: a click takes the control's place from its extents on the bus. Every name of the
four modules can be imported from here.
"""

import os

# Every name of the parts, for the drivers that import them from here.
from accessible_window import *  # noqa: F401,F403
from accessible_window import AccessibleWindow
from program_process import *  # noqa: F401,F403
from program_process import Failure, Program, log, program_environment
from window_checks import *  # noqa: F401,F403
from window_checks import Checks, apply_time_options, report_failure
from x_input import *  # noqa: F401,F403
from x_input import CLICK_SPACING_SECONDS, XInput


class Driver(Checks, XInput, AccessibleWindow):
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


def drive(args, task, success="passed", bus=None):
    """Starts the program as the common options say and hands a driver to task; returns 0 when
    task returns, 1 with a failure report when it fails. The program is stopped either way, and
    the accessibility bus with it unless it was given (bus, an AccessibilityBus)."""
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
    program = Program(args.app, bus or args.bus_launcher, args.log, args.app_arguments,
                      env)
    driver = Driver(program, args.scale)
    try:
        task(driver)
        log(success)
        return 0
    except Failure as error:
        return report_failure(error, program, driver, args.failure_picture)
    finally:
        program.stop()
