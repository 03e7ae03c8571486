# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Waits until the window manager on $DISPLAY manages new windows.

A window manager announces itself (_NET_SUPPORTING_WM_CHECK on the root window) as soon as it
has taken over the root, long before it handles requests: openbox takes about a fifth of a
second more to load its theme and settings, and a window mapped meanwhile is never managed. It
stays unmapped, with no frame, and the program under test seems to show nothing. So the test
proves what it needs: it maps a small window of its own and waits until the manager has taken
it (ICCCM's WM_STATE on the window), mapping it anew, at growing intervals, while the request
may have been dropped. Any window manager sets WM_STATE, so this knows nothing of openbox.

As a script (for the shell drivers):
    window_manager_ready.py [--pid PID] [--time-limit SECONDS]
exits 0 once the manager manages windows, 1 when the manager's process PID ended or the time
(default: $TARVELIN_E2E_SECONDS less an eighth, else 120 s) ran out first.
"""

import argparse
import os
import sys
import time

import Xlib.X
import Xlib.display

POLL_SECONDS = 0.02
# A map request dropped during the manager's start is sent again, first after this long, then
# after twice as long each time: a slow manager that has the request queued is not disturbed
# ever more often, and one that dropped it gets it again soon.
FIRST_RESEND_SECONDS = 0.25


class NotReady(Exception):
    pass


def wait_until_managing(deadline, running=lambda: True):
    """Returns once the window manager manages a newly mapped window; raises NotReady when
    running() turns false or time.monotonic() passes deadline first."""
    display = Xlib.display.Display()
    try:
        screen = display.screen()
        wm_state = display.intern_atom("WM_STATE")
        probe = screen.root.create_window(0, 0, 1, 1, 0, screen.root_depth)
        probe.set_wm_name("window manager probe")
        resend_after = FIRST_RESEND_SECONDS
        while True:
            probe.map()
            display.sync()
            sent = time.monotonic()
            while time.monotonic() - sent < resend_after:
                if probe.get_full_property(wm_state, Xlib.X.AnyPropertyType) is not None:
                    probe.destroy()
                    display.sync()
                    return
                if not running():
                    raise NotReady("the window manager ended")
                if time.monotonic() > deadline:
                    raise NotReady("the window manager did not manage a window before the "
                                   "test's time ran out")
                time.sleep(POLL_SECONDS)
            # The request was dropped or is still queued: withdraw the window and map it
            # again (a manager that had it queued withdraws it, then takes the new request).
            probe.unmap()
            resend_after *= 2
    finally:
        display.close()


def process_running(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    # A child that has ended but was not waited for is no longer running either.
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pid", type=int, help="the window manager's process")
    parser.add_argument("--time-limit", type=float, help="seconds to wait at most")
    args = parser.parse_args()
    if args.time_limit is None:
        limit = float(os.environ.get("TARVELIN_E2E_SECONDS", 120))
        args.time_limit = limit - limit / 8
    running = (lambda: process_running(args.pid)) if args.pid else (lambda: True)
    try:
        wait_until_managing(time.monotonic() + args.time_limit, running)
    except NotReady as error:
        print(f"window manager: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
