#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Grabs the results' tooltip, the day of the documented example, for the documentation.

Runs inside private_display.sh's X server and D-Bus session (screenshot.sh --tooltip starts it):
the program on a clock pinned to the example's date and time (50.16 N, 19.01 E, 2009-11-05,
12:00, winter time), the pointer rested on the altitude, and once the tooltip's window is mapped
the screen from the window's top left corner to the tooltip's bottom right one is saved.
"""

import datetime
import os
import subprocess
import sys

import Xlib.X
import Xlib.display

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e"))
from window_driver import (Failure, argument_parser, check_first_result,  # noqa: E402
                           drive, log, seconds_left)


def tip_window(d):
    """The program's mapped window of the tooltip kind: override-redirect, not the main one."""
    display = Xlib.display.Display()
    try:
        for window in display.screen().root.query_tree().children:
            attributes = window.get_attributes()
            if (window.id != d.window and attributes.override_redirect
                    and attributes.map_state == Xlib.X.IsViewable):
                geometry = window.get_geometry()
                if geometry.width > 100 and geometry.height > 100:
                    return True, (geometry.x, geometry.y, geometry.width, geometry.height)
        return False, None
    finally:
        display.close()


def pose(d, pinned, picture):
    d.open_window()
    check_first_result(d, pinned, datetime.datetime.now())
    altitude = d.controls.results[0]
    d.xdotool("mousemove", *d.screen_point(altitude))
    tip = d.wait_for("the tooltip is shown", lambda: tip_window(d))
    d.settle()
    left, top, width, height = d.geometry(d.window)
    right = max(left + width, tip[0] + tip[2]) + 8
    bottom = max(top + height, tip[1] + tip[3]) + 8
    crop = f"{right - left + 16}x{bottom - top + 16}+{left - 8}+{top - 8}"
    result = subprocess.run(["import", "-window", "root", "-crop", crop, "-strip",
                             "-define", "png:exclude-chunks=date,time", picture],
                            capture_output=True, text=True, timeout=max(seconds_left(), 1))
    if result.returncode != 0:
        raise Failure(f"import could not grab the screen: {result.stderr.strip()}")
    log(f"the tooltip is saved in {picture}")


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--picture", required=True, help="the PNG to write")
    args = parser.parse_args()
    return drive(args, lambda driver: pose(driver, args.pin_clock, args.picture), success="done")


if __name__ == "__main__":
    sys.exit(main())
