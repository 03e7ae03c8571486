# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The wait for the window manager that the framed tests use (window_manager_ready.py) ends only
when the manager takes new windows: a window mapped the moment it ends is framed. A wait for the
manager's announcement alone ends while openbox still drops map requests, and a window mapped
then stays unmapped for good (every time, on a fresh X server).

Run inside private_display.sh."""

import os
import subprocess
import sys
import time

import Xlib.X
import Xlib.display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_manager_ready import NotReady, wait_until_managing  # noqa: E402

limit = float(os.environ.get("TARVELIN_E2E_SECONDS", 60))
deadline = time.monotonic() + limit - limit / 8
manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
try:
    try:
        wait_until_managing(deadline, lambda: manager.poll() is None)
    except NotReady as error:
        sys.exit(f"FAIL: {error}")
    display = Xlib.display.Display()
    wm_state = display.intern_atom("WM_STATE")
    window = display.screen().root.create_window(0, 0, 50, 50, 0, display.screen().root_depth)
    window.set_wm_name("mapped once the manager is ready")
    window.map()
    display.sync()
    while window.get_full_property(wm_state, Xlib.X.AnyPropertyType) is None:
        if time.monotonic() > deadline:
            sys.exit("FAIL: a window mapped once the wait had ended was never managed")
        time.sleep(0.02)
    print("managed")
finally:
    manager.terminate()
    manager.wait()
