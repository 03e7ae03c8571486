# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Start-up time and peak memory of two window programs, measured side by side on one X display.

For each run: the time from spawning the program to the MapNotify of its top-level window (seen
through SubstructureNotify on the root window), then, once the window has had time to paint, a
graceful close through WM_DELETE_WINDOW, and the peak resident set size from wait4's rusage
after the program has exited by itself. The programs alternate, ABBA, so that neither gains from
running second; one discarded run of each first warms the file cache.

startup.py --program NAME=PATH --program NAME=PATH [--runs N]
"""

import argparse
import os
import select
import statistics
import sys
import time

from Xlib import X, display
from Xlib.protocol import event

MAP_TIMEOUT_S = 20.0
EXIT_TIMEOUT_S = 20.0
# Time for the first expose and paint after the map, so the peak memory includes them.
SETTLE_S = 0.3


class RunFailed(Exception):
    pass


class Program:
    """One run of a program, its output going to a log file."""

    def __init__(self, path, log):
        fd = os.open(log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        try:
            actions = [(os.POSIX_SPAWN_DUP2, fd, 1), (os.POSIX_SPAWN_DUP2, fd, 2)]
            self.pid = os.posix_spawn(path, [path], os.environ, file_actions=actions)
        finally:
            os.close(fd)
        self.ended = None  # (wait status, rusage) once reaped

    def poll(self):
        """(wait status, rusage) once the program has ended, None while it runs."""
        if self.ended is None:
            waited, status, usage = os.wait4(self.pid, os.WNOHANG)
            if waited == self.pid:
                self.ended = (status, usage)
        return self.ended

    def kill(self):
        if self.poll() is None:
            os.kill(self.pid, 9)
            _, status, usage = os.wait4(self.pid, 0)
            self.ended = (status, usage)


def window_pid(disp, window):
    atom = disp.intern_atom("_NET_WM_PID")
    prop = window.get_full_property(atom, X.AnyPropertyType)
    return prop.value[0] if prop and len(prop.value) else None


def wait_for_map(disp, root, program):
    """The top-level window the program maps, and the moment its MapNotify arrived."""
    deadline = time.monotonic() + MAP_TIMEOUT_S
    while True:
        while disp.pending_events():
            ev = disp.next_event()
            arrived = time.perf_counter_ns()
            if ev.type != X.MapNotify or ev.event != root or ev.override:
                continue
            if window_pid(disp, ev.window) == program.pid:
                return ev.window, arrived
        if program.poll() is not None:
            raise RunFailed("the program ended before it mapped a window")
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise RunFailed(f"no window mapped within {MAP_TIMEOUT_S:.0f} s")
        select.select([disp.fileno()], [], [], min(remaining, 0.05))


def close_window(disp, window):
    protocols = disp.intern_atom("WM_PROTOCOLS")
    delete = disp.intern_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message)
    disp.flush()


def wait_for_exit(program):
    deadline = time.monotonic() + EXIT_TIMEOUT_S
    while time.monotonic() < deadline:
        if program.poll() is not None:
            return program.ended
        time.sleep(0.005)
    program.kill()
    raise RunFailed(f"the program did not exit within {EXIT_TIMEOUT_S:.0f} s of the close")


def measure(disp, root, path, log):
    """(milliseconds to the map, peak RSS in KiB) of one run."""
    disp.sync()
    while disp.pending_events():
        disp.next_event()
    started = time.perf_counter_ns()
    program = Program(path, log)
    try:
        window, mapped = wait_for_map(disp, root, program)
        time.sleep(SETTLE_S)
        close_window(disp, window)
    except BaseException:
        program.kill()
        raise
    status, usage = wait_for_exit(program)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        raise RunFailed(f"the program ended with wait status {status:#x}")
    return (mapped - started) / 1e6, usage.ru_maxrss


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, median, q3


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", action="append", required=True, metavar="NAME=PATH")
    parser.add_argument("--runs", type=int, default=30, help="measured runs of each program")
    parser.add_argument("--log-dir", default=os.environ.get("XDG_RUNTIME_DIR", "/tmp"))
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.program]
    if len(programs) != 2 or any(len(p) != 2 for p in programs) or args.runs < 2:
        parser.error("give two programs as NAME=PATH and at least two runs")

    disp = display.Display()
    root = disp.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)

    # One discarded run of each, then A B B A A B B A ...
    warm_up = [(0, False), (1, False)]
    measured = [((0, 1, 1, 0)[i % 4], True) for i in range(2 * args.runs)]
    samples = {name: [] for name, _ in programs}
    for which, kept in warm_up + measured:
        name, path = programs[which]
        log = os.path.join(args.log_dir, f"startup-{name}.log")
        try:
            result = measure(disp, root, path, log)
        except RunFailed as failure:
            with open(log, errors="replace") as output:
                sys.stderr.write(output.read())
            sys.exit(f"startup: {name}: {failure}")
        if kept:
            samples[name].append(result)
    print_table(programs, samples, args.runs)


def print_table(programs, samples, runs):
    rows = []
    for name, _ in programs:
        times = [t for t, _ in samples[name]]
        memory = [kib / 1024 for _, kib in samples[name]]
        rows.append((name, quartiles(times), quartiles(memory)))
    print(f"{runs} runs of each, alternated; medians, quartiles in brackets")
    print(f"{'':<14} {'spawn to map, ms':<24} {'peak RSS, MiB':<22}")
    for name, (t1, t, t3), (m1, m, m3) in rows:
        print(f"{name:<14} {t:7.1f} [{t1:5.1f}, {t3:5.1f}]   {m:6.1f} [{m1:5.1f}, {m3:5.1f}]")
    (first, times, memory), (second, base_times, base_memory) = rows
    print(f"{'ratio':<14} {times[1] / base_times[1]:7.2f}{'':<17} {memory[1] / base_memory[1]:6.2f}"
          f"   ({first} / {second})")

if __name__ == "__main__":
    main()
