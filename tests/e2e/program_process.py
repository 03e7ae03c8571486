# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The program under test as a process: started with an accessibility bus of its own, on a
clock that may be pinned, stopped however the test ends; and the test's own time, which bounds
every wait of every driver."""

import argparse
import datetime
import glob
import os
import signal
import subprocess
import time
import zoneinfo


# Every wait is for an event (the window shown, a label changed, the box open, the program
# ended) and is bounded by the whole test's time limit alone: ctest's TIMEOUT for the test,
# which CMake passes on in this variable (or --time-limit), less a margin kept for the failure
# report. A script that poses the window without either gets the default.
TIME_LIMIT_VARIABLE = "TARVELIN_E2E_SECONDS"
DEFAULT_TIME_LIMIT = 300.0
REPORT_SECONDS = 15.0
POLL_SECONDS = 0.05


class Failure(Exception):
    pass


START = time.monotonic()
_deadline = None
_seconds = None


def set_time_limit(seconds, start=START):
    """Bounds every wait from here on by the test's time limit, counted from the driver's start
    (or from start), less a margin for the failure report."""
    global _deadline, _seconds
    _seconds = seconds
    _deadline = start + seconds - min(REPORT_SECONDS, seconds / 4)


def restart_time_limit():
    """Counts the time limit anew from now, for the next of several runs in one driver."""
    set_time_limit(_seconds, time.monotonic())


def seconds_left():
    return max(0.0, _deadline - time.monotonic())


def deadline():
    """When every wait must have ended: the test's time limit less the report's margin."""
    return _deadline


set_time_limit(float(os.environ.get(TIME_LIMIT_VARIABLE) or DEFAULT_TIME_LIMIT))


def log(message):
    print(f"e2e [{time.monotonic() - START:5.1f} s] {message}", flush=True)


def wait_until(what, probe, check=lambda: None):
    """Polls probe() until it returns (True, value) and returns value; fails with the last
    value seen once the test's time runs out. check() runs before every probe and fails when
    what is waited for can no longer come (the program has ended)."""
    last = None
    while True:
        check()
        try:
            ok, last = probe()
        except Exception as error:  # an object not yet on the bus, a reply that timed out
            ok, last = False, f"{type(error).__name__}: {error}"
        if ok:
            return last
        if time.monotonic() > _deadline:
            raise Failure(f"waited until the test's time ran out for: {what}; last seen "
                          f"{last!r}")
        time.sleep(POLL_SECONDS)


# The program's clock is Polish time, whatever zone the machine's clock is set to: the program
# runs here in zones far from Poland's, a pinned clock in one whose date is another one for
# hours of the day, the real clock in one that keeps summer time on other dates. A pinned clock
# (--pin-clock) is a time in Poland, frozen for the whole run by libfaketime (which reads it in
# the program's own zone); the monotonic clock, which Qt's timers and the accessibility bus's
# timeouts run on, is left alone.
ZONE = "Europe/Warsaw"
PINNED_MACHINE_ZONE = "Pacific/Kiritimati"
MACHINE_ZONE = "America/New_York"
PIN_FORMAT = "%Y-%m-%d %H:%M:%S"
FAKETIME_LIBRARIES = "/usr/lib/*/faketime/libfaketime.so.1"


def parse_pin(text):
    try:
        return datetime.datetime.strptime(text, PIN_FORMAT)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a time as {PIN_FORMAT}: {text!r}") from None


def program_environment(pinned=None, base=None):
    """The program's environment: the test's own (or base), on a machine clock set to another
    zone than Poland's, its clock frozen at the datetime pinned (in Poland) when one is
    given."""
    env = dict(os.environ if base is None else base)
    env["TZ"] = MACHINE_ZONE if pinned is None else PINNED_MACHINE_ZONE
    if pinned is None:
        return env
    libraries = glob.glob(FAKETIME_LIBRARIES)
    if not libraries:
        raise Failure("libfaketime is missing: run scripts/install-deps.sh (faketime)")
    env.update(LD_PRELOAD=" ".join(filter(None, (env.get("LD_PRELOAD"), libraries[0]))),
               FAKETIME=machine_time(pinned).strftime(PIN_FORMAT),
               FAKETIME_DONT_FAKE_MONOTONIC="1")
    # A sanitizer build wants its run-time first among the libraries; libfaketime replaces no
    # function it watches.
    env["ASAN_OPTIONS"] = ":".join(filter(None, (env.get("ASAN_OPTIONS"),
                                                 "verify_asan_link_order=0")))
    return env


def machine_time(in_poland):
    """The time the program's machine clock shows when it is in_poland in Poland."""
    return in_poland.replace(tzinfo=zoneinfo.ZoneInfo(ZONE)).astimezone(
        zoneinfo.ZoneInfo(PINNED_MACHINE_ZONE)).replace(tzinfo=None)


def now_in_zone():
    return datetime.datetime.now(zoneinfo.ZoneInfo(ZONE)).replace(tzinfo=None)


def stop_process(process):
    """Ends a child process with SIGTERM, or SIGKILL should it not end at once."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class AccessibilityBus:
    """The accessibility bus, started in the test's D-Bus session. Programs started one after
    another in one session share it: the driver's bindings keep talking to the bus they found
    first, and would find no program on a bus started after it."""

    def __init__(self, launcher, log_path):
        # The bus logs apart: its daemon names the program's command line when the program
        # activates a service, which is not the program speaking. The bus keeps the test's own
        # environment.
        self._log = open(log_path, "w")
        self.process = subprocess.Popen([launcher, "--launch-immediately"], stdout=self._log,
                                        stderr=subprocess.STDOUT)

    def stop(self):
        stop_process(self.process)
        self._log.close()


class Program:
    """The program under test, talking to the accessibility bus given (an AccessibilityBus), or
    to one of its own started with the launcher given (a path) and stopped with it."""

    def __init__(self, app, bus, log_path, arguments=(), env=None):
        self._own_bus = not isinstance(bus, AccessibilityBus)
        self.bus = AccessibilityBus(bus, log_path + ".bus") if self._own_bus else bus
        self._log = open(log_path, "w")
        # The program may be given another environment than the test's (env).
        self.process = subprocess.Popen([app, *arguments], env=env, stdout=self._log,
                                        stderr=subprocess.STDOUT)
        self.arguments = list(arguments)
        self.log_path = log_path

    def check_running(self):
        code = self.process.poll()
        if code is not None:
            raise Failure(f"the program ended by itself with exit code {code}")

    def stop(self):
        stop_process(self.process)
        if self._own_bus:
            self.bus.stop()
        self._log.close()

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()


def describe_process(pid):
    """Where each thread of a running process waits, as the kernel tells it: its state, the
    kernel function it sleeps in and the system call it is in (number first), then what its
    descriptors are. No debugger is needed, so that a program stuck on a machine without one
    still says where."""
    lines = []
    for task in sorted(glob.glob(f"/proc/{pid}/task/*"), key=lambda t: int(t.rsplit("/", 1)[1])):
        def read(name):
            try:
                with open(f"{task}/{name}", errors="replace") as f:
                    return f.read().strip()
            except OSError as error:
                return f"({error.strerror})"
        stat = read("stat")
        state = stat.rsplit(")", 1)[1].split()[0] if ")" in stat else "?"
        syscall = read("syscall").split()
        lines.append(f"  thread {task.rsplit('/', 1)[1]} {read('comm')!r} state {state} "
                     f"in {read('wchan') or '-'}, system call {' '.join(syscall[:3])}")
    descriptors = []
    for fd in sorted(glob.glob(f"/proc/{pid}/fd/*"), key=lambda f: int(f.rsplit("/", 1)[1])):
        try:
            descriptors.append(f"{fd.rsplit('/', 1)[1]}={os.readlink(fd)}")
        except OSError:
            pass
    lines.append("  descriptors: " + " ".join(descriptors))
    return "\n".join(lines)

