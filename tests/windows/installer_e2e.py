#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The Windows installer end to end, under Wine, in a prefix of the test's own.

Runs inside wine_display.sh's X server (openbox frames the windows). It installs an installer
of an earlier version, made from the same script, silently (/S), and checks what it installed:
the program, its fonts and licences, the Start menu's one entry, the entry of Apps & features
with its icon, version, publisher and size; the zip must hold the same files. Then the
installer under test runs over it as a user runs it, in Polish: cancelled on each page before
the install page, it leaves the earlier version whole; run to the end, it replaces it, under
one entry of Apps & features, and its finish page starts the program. In English it speaks
English, in Polish Polish, and neither asks anything but its pages do; so does the uninstaller.
Started from the desktop, tarvelin.exe --help and --version answer in boxes captioned
"Tarvelin" that show their texts whole. Then it starts the installed tarvelin.exe on Qt's windows platform, once
in a Polish and once in an English locale, and puts in the documented example by real X input
(xdotool): the year typed into the calendar, the month paged to, the day clicked, the time
typed into the picker, the place typed into the four fields, another place first and the
example's after it. It reads the results back as pixels: window_probe.exe draws the result
labels with the expected texts, with the program's own widgets and fonts, and those pixels must
appear on the screen exactly; the same labels with the other decimal separator must not. At
last the uninstaller runs, and no file, Start menu entry or registry key of the program may be
left in the prefix.

    installer_e2e.py --wine WINE64 --installer EXE --zip ZIP --probe PROBE --frame FRAME
                     --dialog-tool TOOL --nsis-script NSI --version V --publisher NAME
                     --fresh-prefixes FOLDER --work FOLDER [--picture PNG]

With --picture the window in Polish, framed as openbox frames it, is saved as a PNG.
"""

import argparse
import datetime
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import Xlib.X
import Xlib.display
import Xlib.protocol.event

# Every wait is for an event, bounded by what is left of the test's own time limit (ctest's
# TIMEOUT, which CMake passes on in TARVELIN_E2E_SECONDS), less a margin for the failure report:
# no guess at how fast the machine is.
START = time.monotonic()
TIME_LIMIT = float(os.environ.get("TARVELIN_E2E_SECONDS") or 600)
DEADLINE = START + TIME_LIMIT - min(30.0, TIME_LIMIT / 4)


def seconds_left():
    return max(1.0, DEADLINE - time.monotonic())


EXAMPLE_PLACE = ("50", "16", "19", "1")
EXAMPLE_DATE = datetime.date(2009, 11, 5)
EXAMPLE_TIME = "120000"  # as typed into the picker: hours, minutes, seconds
# The results each locale must show for the example, and the same with the other separator.
# U.S. English, whose own clock has 12 hours: the picker shows and takes the 24-hour time all the
# same.
LOCALES = (("pl_PL.UTF-8", ("23,67", "188,52"), ("23.67", "188.52")),
           ("en_US.UTF-8", ("23.67", "188.52"), ("23,67", "188,52")))
# Another place (Warsaw), typed before the example's: the results must change with it.
OTHER_PLACE = ("52", "23", "21", "5")
PROGRAM_FOLDER = "Program Files/Tarvelin"
PROGRAM = r"C:\Program Files\Tarvelin\tarvelin.exe"
UNINSTALLER = r"C:\Program Files\Tarvelin\Uninstall.exe"
REGISTRY_FILES = ("system.reg", "user.reg", "userdef.reg")
START_MENU = "ProgramData/Microsoft/Windows/Start Menu/Programs"
START_MENU_ENTRY = START_MENU + "/Tarvelin.lnk"
UNINSTALLS = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_KEY = UNINSTALLS + r"\Tarvelin"
# The version of the installer made from the same script, installed first and upgraded.
EARLIER_VERSION = "0.9.0"

# The texts a user must see, and must not, in each language: NSIS 3.08's Modern UI language
# files, the installer's own lines and what no page may say (the question an upgrade used to
# ask, the compiler's own branding).
NEVER = ("already installed", "uninstall the old version", "Nullsoft")
LANGUAGES = {
    "pl_PL.UTF-8": {
        "pages": ("Witamy w kreatorze instalacji Tarvelin", "Umowa licencyjna",
                  "Wybierz lokalizację dla instalacji"),
        "finish": "Kończenie pracy kreatora instalacji Tarvelin",
        "run": "&Uruchom Tarvelin",
        "uninstall": "Odinstaluj Tarvelin",
        "seen": ("&Dalej >", "Anuluj", "< &Wstecz", "&Zainstaluj"),
        "unseen": ("&Next >", "Cancel", "< &Back", "&Install", "Welcome", "License Agreement",
                   "Choose Install Location") + NEVER,
        "uninstaller_seen": ("&Odinstaluj", "Anuluj"),
        "uninstaller_unseen": ("&Uninstall", "Cancel", "Uninstall Tarvelin") + NEVER,
    },
    "en_US.UTF-8": {
        "pages": ("Welcome to Tarvelin Setup", "License Agreement", "Choose Install Location"),
        "seen": ("&Next >", "Cancel", "< &Back", "&Install"),
        "unseen": ("&Dalej >", "Anuluj", "Witamy", "Umowa licencyjna") + NEVER,
    },
}
NEXT, CANCEL = 1, 2


class Failure(Exception):
    pass


def log(message):
    print(f"windows installer: {message}", flush=True)


def wait_for(what, probe):
    """Polls probe() until it gives (True, value); returns the value. Fails with the last value
    seen once the test's time runs out."""
    while True:
        done, value = probe()
        if done:
            return value
        if time.monotonic() > DEADLINE:
            raise Failure(f"{what}: not before the test's time ran out (last seen: {value})")
        time.sleep(0.1)


# ---- Wine ----

class Wine:
    """A Wine prefix of its own; every program of the test runs in it."""

    def __init__(self, wine, prefix):
        self.wine = wine
        self.wineserver = os.path.join(os.path.dirname(wine), "wineserver")
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        # Nothing of Qt's Unix environment reaches a Windows program (Wine passes WINEQT_).
        for name in list(self.env):
            if name.startswith("WINEQT_"):
                del self.env[name]
        self.prefix = prefix
        self.drive = os.path.join(prefix, "drive_c")

    def make_from_fresh(self, folder):
        """Makes the prefix a copy of a fresh one, which is made the first time (Wine takes a
        while to make one) and kept in the folder for this version of Wine. The copy shares the
        fresh prefix's files, which Wine never writes, and has copies of its own of the registry
        files, which it does."""
        version = subprocess.run([self.wine, "--version"], capture_output=True, text=True,
                                 check=True).stdout.strip()
        fresh = os.path.join(folder, "fresh-" + "".join(c if c.isalnum() or c in "._-" else "_"
                                                        for c in version))
        os.makedirs(folder, exist_ok=True)
        with open(fresh + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not os.path.isfile(os.path.join(fresh, "system.reg")):
                shutil.rmtree(fresh, ignore_errors=True)
                env = dict(self.env, WINEPREFIX=fresh)
                subprocess.run([self.wine, "wineboot", "--init"], env=env, check=True,
                               capture_output=True, timeout=seconds_left())
                subprocess.run([self.wineserver, "-w"], env=env, check=True,
                               timeout=seconds_left())
            subprocess.run(["cp", "-al", fresh, self.prefix], check=True)
        for name in REGISTRY_FILES:
            shutil.copyfile(os.path.join(fresh, name), os.path.join(self.prefix, name + ".new"))
            os.replace(os.path.join(self.prefix, name + ".new"), os.path.join(self.prefix, name))

    def environment(self, locale=None):
        env = dict(self.env)
        if locale:
            env.update(LANG=locale, LC_ALL=locale)
        return env

    def run(self, *args, locale=None):
        return subprocess.run([self.wine, *args], env=self.environment(locale),
                              capture_output=True, text=True, timeout=seconds_left())

    def start(self, *args, locale=None, log_path=None):
        output = open(log_path, "w") if log_path else subprocess.DEVNULL
        return subprocess.Popen([self.wine, *args], env=self.environment(locale),
                                stdout=output, stderr=subprocess.STDOUT)

    def settle(self):
        """Waits until every program of the prefix has ended and Wine has saved the
        registry."""
        subprocess.run([self.wineserver, "-w"], env=self.env, check=True,
                       timeout=seconds_left())

    def files(self):
        found = set()
        for folder, _, names in os.walk(self.drive):
            for name in names:
                found.add(os.path.relpath(os.path.join(folder, name), self.drive))
        return found

    def registry_value(self, key, value):
        result = self.run("reg", "query", key, "/v", value)
        for line in result.stdout.splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == value:
                return parts[2].strip()
        return None

    def entries_named(self, name):
        """The keys of Apps & features whose DisplayName is the name."""
        result = self.run("reg", "query", UNINSTALLS, "/s", "/v", "DisplayName")
        keys, key = [], None
        for line in result.stdout.splitlines():
            if line.upper().startswith("HKEY_"):
                key = line.strip().replace("HKEY_LOCAL_MACHINE", "HKLM", 1)
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == "DisplayName" and parts[2].strip() == name:
                keys.append(key)
        return keys

    def registry_mentions(self, word):
        """The lines of the prefix's registry files that name the word, in any case."""
        lines = []
        for name in REGISTRY_FILES:
            with open(os.path.join(self.prefix, name), encoding="utf-8",
                      errors="replace") as file:
                lines += [f"{name}: {line.strip()}" for line in file
                          if word.lower() in line.lower()]
        return lines


# ---- the X screen ----

class Screen:
    def __init__(self):
        self.display = Xlib.display.Display()
        self.root = self.display.screen().root
        geometry = self.root.get_geometry()
        self.size = (geometry.width, geometry.height)

    def pixels(self):
        """The whole screen, row after row, 3 bytes a pixel: blue, green, red. The X server
        gives 4, the last of them unused and of any value."""
        raw = self.root.get_image(0, 0, *self.size, Xlib.X.ZPixmap, 0xffffffff).data
        pixels = bytearray(3 * self.size[0] * self.size[1])
        for channel in range(3):
            pixels[channel::3] = raw[channel::4]
        return bytes(pixels)

    def find(self, picture, screen=None):
        """Where the picture appears on the screen pixel for pixel: its top left, or None."""
        data = self.pixels() if screen is None else screen
        width, height, rows = picture
        stride = 3 * self.size[0]
        start = 0
        while True:
            at = data.find(rows[0], start)
            if at < 0:
                return None
            start = at + 1
            if at % 3:
                continue
            x, y = (at % stride) // 3, at // stride
            if x + width > self.size[0] or y + height > self.size[1]:
                continue
            if all(data[(y + row) * stride + 3 * x:(y + row) * stride + 3 * (x + width)] ==
                   rows[row] for row in range(1, height)):
                return x, y

    def close(self, window):
        """Asks the window to close, as a window manager's close button does."""
        x_window = self.display.create_resource_object("window", window)
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = Xlib.protocol.event.ClientMessage(window=x_window, client_type=protocols,
                                                  data=(32, [delete, Xlib.X.CurrentTime, 0, 0,
                                                             0]))
        x_window.send_event(event)
        self.display.flush()

    def frame_of(self, window):
        """The window manager's frame round a window: its ancestor just below the root."""
        node = self.display.create_resource_object("window", window)
        while True:
            parent = node.query_tree().parent
            if parent.id == self.root.id:
                return node.id
            node = parent


def read_ppm(path):
    """A binary PPM (P6) as (width, height, rows), each row in the layout of Screen.pixels."""
    with open(path, "rb") as file:
        data = file.read()
    fields, at = [], 2
    while len(fields) < 3:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[at:end]))
        at = end
    width, height, _ = fields
    pixels = data[at + 1:]
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r, g, b = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
            row += bytes((b, g, r))
        rows.append(bytes(row))
    return width, height, rows


def ink(picture):
    """The smallest part of the picture that holds every pixel unlike its top left one (the
    background): the glyphs, without the margins a neighbouring control might reach into."""
    width, height, rows = picture
    background = rows[0][0:3]
    xs, ys = [], []
    for y, row in enumerate(rows):
        for x in range(width):
            if row[3 * x:3 * x + 3] != background:
                xs.append(x)
                ys.append(y)
    if not xs:
        raise Failure("a probe's picture is empty")
    left, right, top, bottom = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    return (right - left, bottom - top,
            [row[3 * left:3 * right] for row in rows[top:bottom]])


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True, timeout=seconds_left()).stdout.strip()


# ---- the installation ----

def check_installation(wine, installer_version, publisher, zip_path):
    program = os.path.join(wine.drive, PROGRAM_FOLDER)
    for part in ("tarvelin.exe", "Uninstall.exe", "fonts/LiberationSansNarrow-Regular.ttf",
                 "fonts/LiberationSansNarrow-Bold.ttf", "licenses/README.txt",
                 "licenses/Tarvelin-MIT.txt", "licenses/LiberationSans-OFL-1.1.txt",
                 "licenses/LiberationSansNarrow-copyright.txt", "licenses/GPL-2.0.txt",
                 "licenses/Qt/LGPL-3.0-only.txt"):
        if not os.path.isfile(os.path.join(program, part)):
            raise Failure(f"the installation has no {part}")
    if not os.path.isfile(os.path.join(wine.drive, START_MENU_ENTRY)):
        raise Failure(f"no Start menu entry {START_MENU_ENTRY}")
    # The program alone: no folder with an uninstaller beside it.
    strays = [name for name in os.listdir(os.path.join(wine.drive, START_MENU))
              if "tarvelin" in name.lower() or "uninstall" in name.lower()]
    if strays != ["Tarvelin.lnk"]:
        raise Failure(f"the Start menu's programs hold {strays}, not Tarvelin.lnk alone")
    expected = {"DisplayName": "Tarvelin", "DisplayVersion": installer_version,
                "Publisher": publisher,
                "DisplayIcon": r"C:\Program Files\Tarvelin\tarvelin.exe",
                "InstallLocation": r"C:\Program Files\Tarvelin"}
    for value, want in expected.items():
        got = wine.registry_value(UNINSTALL_KEY, value)
        if got != want:
            raise Failure(f"Apps & features: {value} is {got!r}, not {want!r}")
    entries = wine.entries_named("Tarvelin")
    if [key.lower() for key in entries] != [UNINSTALL_KEY.lower()]:
        raise Failure(f"Apps & features lists Tarvelin under {entries}, not once")
    # In KiB: the installed folder's files, which Apps & features reads as the size.
    sizes = [os.path.getsize(os.path.join(folder, name))
             for folder, _, names in os.walk(program) for name in names]
    estimated = int(wine.registry_value(UNINSTALL_KEY, "EstimatedSize") or "-1", 0)
    if abs(estimated - sum(sizes) / 1024) > len(sizes):
        raise Failure(f"Apps & features: EstimatedSize is {estimated} KiB, the files hold "
                      f"{sum(sizes) / 1024:.0f} KiB")
    log(f"installed: {PROGRAM_FOLDER}, {START_MENU_ENTRY} alone, one Apps & features entry "
        f"({', '.join(f'{k}={v}' for k, v in expected.items())}, EstimatedSize={estimated})")

    # The zip: the same files, but the uninstaller, under one folder of its own name.
    installed = {}
    for folder, _, names in os.walk(program):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as file:
                installed[os.path.relpath(path, program).replace(os.sep, "/")] = file.read()
    del installed["Uninstall.exe"]
    top = os.path.splitext(os.path.basename(zip_path))[0] + "/"
    with zipfile.ZipFile(zip_path) as archive:
        zipped = {info.filename[len(top):]: archive.read(info) for info in archive.infolist()
                  if not info.is_dir() and info.filename.startswith(top)}
        strays = [info.filename for info in archive.infolist()
                  if not info.filename.startswith(top)]
    if strays or zipped != installed:
        differ = sorted(set(zipped) ^ set(installed)) or sorted(
            name for name in zipped if zipped[name] != installed[name])
        raise Failure(f"the zip and the installation differ: {strays or differ}")
    log(f"the zip holds the same {len(zipped)} files under {top}")


# ---- the installer's pages and the program's boxes ----

class Dialogs:
    """The shown windows of the prefix, and their controls, as dialog_tool.exe lists them."""

    def __init__(self, wine, tool):
        self.wine, self.tool = wine, tool

    def output_of(self, locale, *args):
        """The tool's output, through a file: a pipe would stay open as long as the Wine
        services, which the first program of a prefix starts, hold it."""
        with tempfile.TemporaryFile() as output:
            result = subprocess.run([self.wine.wine, self.tool, *args],
                                    env=self.wine.environment(locale), stdout=output,
                                    stderr=output, timeout=seconds_left())
            output.seek(0)
            return result.returncode, output.read().decode("utf-8", "replace")

    def windows(self, locale):
        found = []
        for line in self.output_of(locale, "windows")[1].splitlines():
            kind, _, rest = line.partition(" ")
            fields, _, text = rest.partition("|")
            fields = fields.split()
            if kind == "window" and len(fields) == 3:
                found.append({"handle": fields[0], "class": fields[2], "title": text,
                              "controls": []})
            elif kind == "control" and len(fields) == 5 and found:
                found[-1]["controls"].append({"id": int(fields[1]), "class": fields[2],
                                              "checked": fields[3], "text": text,
                                              "rect": tuple(map(int, fields[4].split(",")))})
        return found

    @staticmethod
    def texts(window):
        return [window["title"]] + [control["text"] for control in window["controls"]]

    def wait_for_text(self, what, text, locale):
        """The first shown window one of whose texts is the text."""
        def shown():
            windows = self.windows(locale)
            for window in windows:
                if any(seen.strip() == text for seen in self.texts(window)):
                    return True, window
            return False, [self.texts(window)[:6] for window in windows]
        return wait_for(what, shown)

    def press(self, window, control, locale):
        status, output = self.output_of(locale, "press", window["handle"], str(control))
        if status != 0:
            raise Failure(f"cannot press {control}: {output}")

    def wait_gone(self, what, window, locale):
        wait_for(what, lambda: (all(seen["handle"] != window["handle"]
                                    for seen in self.windows(locale)), window["title"]))


# The installer's own branding line, under its pages: "Tarvelin <version>".
BRANDING = []


def check_language(locale, texts, seen_key="seen", unseen_key="unseen"):
    language = LANGUAGES[locale]
    stripped = {text.strip() for text in texts}
    missing = [text for text in (*language[seen_key], *BRANDING) if text not in stripped]
    foreign = sorted({text for text in stripped for word in language[unseen_key]
                      if word.lower() in text.lower()})
    if missing or foreign:
        raise Failure(f"{locale}: the pages lack {missing} and show {foreign}")


def walk_pages(wine, dialogs, installer, locale, pages):
    """Starts the installer as a user does and goes through the given number of its first
    pages; returns the process, the window on the last of them and every text seen."""
    process = wine.start(installer, locale=locale)
    seen = []
    window = None
    for number, title in enumerate(LANGUAGES[locale]["pages"][:pages]):
        if window is not None:
            dialogs.press(window, NEXT, locale)
        window = dialogs.wait_for_text(f"{locale}: the page {title!r}", title, locale)
        seen += Dialogs.texts(window)
    return process, window, seen


def cancel_on_each_page(wine, dialogs, installer, locale, version, publisher, zip_path,
                        each=True):
    """A cancel on any page before the install page leaves the installed copy whole; with
    each=False, on the last of them only, the others passed through."""
    seen = []
    last = len(LANGUAGES[locale]["pages"])
    for pages in range(1 if each else last, last + 1):
        process, window, texts = walk_pages(wine, dialogs, installer, locale, pages)
        seen += texts
        dialogs.press(window, CANCEL, locale)
        # NSIS's exit code for a cancel.
        if process.wait(timeout=seconds_left()) != 1:
            raise Failure(f"the cancelled installer ended with {process.returncode}, not 1")
        wine.settle()
        check_installation(wine, version, publisher, zip_path)
        log(f"{locale}: cancelled on page {pages}: version {version} still whole")
    check_language(locale, seen)
    log(f"{locale}: every page in the language: {sorted(set(seen))[:12]}...")


def upgrade_to_the_end(wine, dialogs, screen, installer, locale):
    """Through every page to the finish page, whose ticked box starts the program."""
    language = LANGUAGES[locale]
    process, window, seen = walk_pages(wine, dialogs, installer, locale,
                                       len(language["pages"]))
    dialogs.press(window, NEXT, locale)  # the install button of the folder's page
    window = dialogs.wait_for_text(f"{locale}: the finish page", language["finish"], locale)
    seen += Dialogs.texts(window)
    check_language(locale, seen)
    run = [control for control in window["controls"] if control["text"] == language["run"]]
    if not run or run[0]["checked"] != "1":
        raise Failure(f"{locale}: the finish page has no ticked {language['run']!r}: "
                      f"{window['controls']}")
    dialogs.press(window, NEXT, locale)  # Finish
    process.wait(timeout=seconds_left())
    def started():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tarvelin$"],
                               capture_output=True, text=True).stdout.split()
        return bool(found), found
    program = int(wait_for("the finish page starts the program", started)[0])
    screen.close(program)
    wine.settle()
    log(f"{locale}: upgraded through every page; the finish page's ticked {language['run']!r} "
        f"started the program")


def check_uninstaller_language(wine, dialogs, locale):
    """The uninstaller's first page in the language, and nothing else; cancelled."""
    language = LANGUAGES[locale]
    wine.start(UNINSTALLER, locale=locale)
    window = dialogs.wait_for_text(f"{locale}: the uninstaller", language["uninstall"], locale)
    check_language(locale, Dialogs.texts(window), "uninstaller_seen", "uninstaller_unseen")
    dialogs.press(window, CANCEL, locale)
    wine.settle()
    log(f"{locale}: the uninstaller in the language: {Dialogs.texts(window)}")


def description_columns(screen, rect):
    """Where on the screen the descriptions of the help's last three lines, the options,
    begin: after the widest gap in each line's ink. The lines are the runs of rows with ink
    in the text's rectangle; its top right pixel, past the short first line, is background."""
    left, top, right, bottom = rect
    pixels = screen.pixels()
    stride = 3 * screen.size[0]
    def at(x, y):
        return pixels[y * stride + 3 * x:y * stride + 3 * x + 3]
    background = at(right - 1, top)
    inked = [y for y in range(top, bottom)
             if any(at(x, y) != background for x in range(left, right))]
    lines = []
    for y in inked:
        if lines and y == lines[-1][-1] + 1:
            lines[-1].append(y)
        else:
            lines.append([y])
    columns = []
    for rows in lines[-3:]:
        xs = [x for x in range(left, right) if any(at(x, y) != background for y in rows)]
        gaps = [(xs[i + 1] - xs[i], xs[i + 1]) for i in range(len(xs) - 1)]
        columns.append(max(gaps)[1] if gaps else None)
    return len(lines), columns


def check_answer_boxes(wine, dialogs, screen, version):
    """tarvelin.exe --help and --version, started with no console, answer in boxes captioned
    "Tarvelin", with the texts tarvelin.com prints, whole."""
    help_text = "\\n".join((
        "Usage: tarvelin [options]",
        "Shows where the Sun stands in the sky for a place, a date and a time;",
        "every input is in the window. Qt's own options apply (see --help-all),",
        "any other argument is ignored.",
        "",
        "Options:",
        "  -?, -h, --help  Displays help on commandline options.",
        "  --help-all      Displays help including Qt specific options.",
        "  -v, --version   Displays version information."))
    for option, text in (("--help", help_text), ("--version", f"tarvelin {version}")):
        status, output = dialogs.output_of(None, "detached", PROGRAM, option)
        if status != 0:
            raise Failure(f"cannot start tarvelin.exe {option}: {output}")
        def shown():
            windows = dialogs.windows(None)
            boxes = [window for window in windows
                     if any(control["text"] == text for control in window["controls"])]
            return (True, boxes) if boxes else (False, [Dialogs.texts(w) for w in windows])
        box = wait_for(f"tarvelin.exe {option}: its box", shown)[0]
        if box["title"] != "Tarvelin":
            raise Failure(f"tarvelin.exe {option}: the box is captioned {box['title']!r}")
        if option == "--help":
            label = next(control for control in box["controls"] if control["text"] == text)
            # Drawn once the box is shown: the lines of the text, and the options' columns.
            def aligned():
                count, columns = description_columns(screen, label["rect"])
                return (count == 8 and None not in columns and
                        max(columns) - min(columns) <= 1), (count, columns)
            count, columns = wait_for("the help's descriptions in one column", aligned)
            log(f"tarvelin.exe --help: {count} lines of text, the options' descriptions all "
                f"at x={columns[0]}")
        dialogs.press(box, 1, None)
        dialogs.wait_gone(f"tarvelin.exe {option}: the box closes", box, None)
        wine.settle()
        log(f"tarvelin.exe {option} without a console: a box captioned Tarvelin with the text")


# ---- the window ----

class Window:
    """The installed program, started in one locale, driven and read on the screen."""

    def __init__(self, wine, screen, tools, work, locale, expected, other):
        probe, self.frame_tool = tools
        self.wine, self.screen, self.work, self.locale = wine, screen, work, locale
        self.expected, self.other = expected, other
        folder = os.path.join(work, f"probe-{locale}")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        result = wine.run(probe, folder, *expected, *other, locale=locale)
        if result.returncode != 0:
            raise Failure(f"window_probe failed ({result.returncode}): {result.stderr}")
        self.places = {}
        with open(os.path.join(folder, "places.txt")) as file:
            for line in file:
                name, x, y = line.split()
                self.places[name] = (int(x), int(y))
        self.anchor = read_ppm(os.path.join(folder, "anchor.ppm"))
        self.expected_results = ink(read_ppm(os.path.join(folder, "results-0.ppm")))
        self.other_results = ink(read_ppm(os.path.join(folder, "results-1.ppm")))
        self.log_path = os.path.join(work, f"tarvelin-{locale}.log")
        self.process = wine.start(PROGRAM, locale=locale, log_path=self.log_path)
        self.window = None
        self.origin = None

    def open(self):
        def shown():
            if self.process.poll() is not None:
                raise Failure(f"tarvelin.exe ended with {self.process.returncode}: "
                              f"{open(self.log_path).read()}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    "^Tarvelin$"], capture_output=True, text=True).stdout
            return bool(found.split()), found.split()
        self.window = int(wait_for("the window titled Tarvelin is shown", shown)[0])
        # The client area is where the probe's caption is.
        def drawn():
            at = self.screen.find(self.anchor)
            return at is not None, at
        found = wait_for("the window is drawn", drawn)
        anchor_x, anchor_y = self.places["anchor"]
        self.origin = (found[0] - anchor_x, found[1] - anchor_y)
        self.check_frame()
        log(f"{self.locale}: window {self.window}, client area at {self.origin}")

    def check_frame(self):
        """As Windows has the window: a fixed border, a title with the system menu and the
        close box, no minimise or maximise box; the frame centred on the whole virtual screen,
        never above or left of its origin."""
        result = self.wine.run(self.frame_tool, locale=self.locale)
        if result.returncode != 0:
            raise Failure(f"window_frame failed: {result.stderr}")
        found = {line.split()[0]: line.split()[1:] for line in result.stdout.splitlines()}
        style = set(found["style"])
        if not {"caption", "sysmenu", "dlgframe"} <= style or style & {
                "minimizebox", "maximizebox", "thickframe"}:
            raise Failure(f"the window's frame has {sorted(style)}: not a fixed border with "
                          f"the system menu and the close box alone")
        left, top, right, bottom = map(int, found["frame"])
        screen_left, screen_top, screen_right, screen_bottom = map(int, found["screen"])
        centred = (screen_left + max((screen_right - screen_left - (right - left)) // 2, 0),
                   screen_top + max((screen_bottom - screen_top - (bottom - top)) // 2, 0))
        if (left, top) != centred:
            raise Failure(f"the framed window is at {left},{top}, not centred at {centred}")
        log(f"{self.locale}: frame {sorted(style)}, {right - left}x{bottom - top} at {left},{top}"
            f", centred on the screen {screen_right - screen_left}x{screen_bottom - screen_top}")

    def at(self, place):
        x, y = self.places[place]
        return self.origin[0] + x, self.origin[1] + y

    def click(self, place):
        xdotool("mousemove", *self.at(place), "click", 1)

    def keys(self, *keys):
        xdotool("key", "--delay", 40, *keys)

    def type(self, text):
        xdotool("type", "--delay", 60, text)

    def results_shown(self):
        screen = self.screen.pixels()
        if self.screen.find(self.expected_results, screen) is not None:
            return "expected"
        if self.screen.find(self.other_results, screen) is not None:
            return "other"
        return "neither"

    def expect_results(self, what, want):
        wait_for(f"{what}: the results show {self.expected if want else 'another value'}",
                 lambda: ((self.results_shown() == "expected") == want, self.results_shown()))
        log(f"{self.locale}: {what}: "
            f"{' / '.join(self.expected) if want else 'not the example'}")

    def put_in_example(self):
        # The date: the year typed into the calendar's year field, the page turned to the
        # month with the arrows, the day clicked.
        self.click("year")
        self.keys("ctrl+a")
        self.type(str(EXAMPLE_DATE.year))
        self.keys("Return")
        today = datetime.date.today()
        months = today.month - EXAMPLE_DATE.month
        for _ in range(abs(months)):
            self.click("previous_month" if months > 0 else "next_month")
        self.click("example_day")
        # The time: a click on the hour, then the digits.
        self.click("picker_hour")
        self.type(EXAMPLE_TIME)
        # The fields hold the example's place from the start.
        self.expect_results("the example's date and time", True)
        for place, values in (("another place", OTHER_PLACE),
                              ("the example's place", EXAMPLE_PLACE)):
            for field, text in zip(("latitude_degrees", "latitude_hundredths",
                                    "longitude_degrees", "longitude_hundredths"), values):
                self.click(field)
                self.keys("ctrl+a")
                self.type(text)
            self.expect_results(f"{place} typed", place != "another place")

    def picture(self, path):
        frame = self.screen.frame_of(self.window)
        subprocess.run(["import", "-window", str(frame), path], check=True,
                       timeout=seconds_left())
        log(f"picture of the window saved: {path}")

    def close(self):
        self.screen.close(self.window)
        try:
            status = self.process.wait(timeout=seconds_left())
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end when its window was closed")
        if status != 0:
            raise Failure(f"the program ended with exit code {status}")
        log(f"{self.locale}: closed, exit code 0")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def failure_picture(work, what):
    path = os.path.join(work, f"failure-{what}.png")
    # In the margin kept for the report.
    subprocess.run(["import", "-window", "root", path],
                   timeout=max(5.0, START + TIME_LIMIT - time.monotonic() - 5))
    return path


# ---- the run ----

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine", required=True)
    parser.add_argument("--installer", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--frame", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--publisher", required=True)
    parser.add_argument("--dialog-tool", required=True)
    parser.add_argument("--nsis-script", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--fresh-prefixes", required=True)
    parser.add_argument("--picture")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    wine = Wine(args.wine, os.path.join(args.work, "prefix"))
    screen = Screen()
    start = time.monotonic()
    wine.make_from_fresh(args.fresh_prefixes)
    before = wine.files()
    log(f"a prefix of the test's own, as fresh: {len(before)} files "
        f"({time.monotonic() - start:.0f} s)")

    # An earlier version, from the same script.
    earlier = os.path.join(args.work, f"tarvelin-{EARLIER_VERSION}-win64.exe")
    made = subprocess.run(["makensis", "-V2", f"-DVERSION={EARLIER_VERSION}",
                           f"-DOUTFILE={earlier}", args.nsis_script], capture_output=True,
                          text=True, timeout=seconds_left())
    if made.returncode != 0:
        raise Failure(f"makensis made no earlier installer: {made.stdout}{made.stderr}")
    result = wine.run(earlier, "/S")
    # Every program of the prefix has ended: a silent installation starts no program.
    wine.settle()
    if result.returncode != 0:
        raise Failure(f"the silent installation ended with {result.returncode}")
    check_installation(wine, EARLIER_VERSION, args.publisher, args.zip)

    BRANDING.append(f"Tarvelin {args.version}")
    dialogs = Dialogs(wine, args.dialog_tool)
    try:
        cancel_on_each_page(wine, dialogs, args.installer, "pl_PL.UTF-8", EARLIER_VERSION,
                            args.publisher, args.zip)
        upgrade_to_the_end(wine, dialogs, screen, args.installer, "pl_PL.UTF-8")
        check_installation(wine, args.version, args.publisher, args.zip)
        cancel_on_each_page(wine, dialogs, args.installer, "en_US.UTF-8", args.version,
                            args.publisher, args.zip, each=False)
        check_answer_boxes(wine, dialogs, screen, args.version)
    except Exception:
        log(f"the screen: {failure_picture(args.work, 'installer')}")
        raise

    for locale, expected, other in LOCALES:
        window = Window(wine, screen, (args.probe, args.frame), args.work, locale, expected,
                        other)
        try:
            window.open()
            window.put_in_example()
            if args.picture and locale.startswith("pl"):
                window.picture(args.picture)
            window.close()
        except Exception:
            log(f"the screen: {failure_picture(args.work, locale)}")
            raise
        finally:
            window.stop()
        wine.settle()

    check_uninstaller_language(wine, dialogs, "pl_PL.UTF-8")
    result = wine.run(UNINSTALLER, "/S")
    if result.returncode != 0:
        raise Failure(f"the silent uninstallation ended with {result.returncode}")
    # The uninstaller runs on from a copy of itself in the temporary folder, which Windows
    # deletes at the next start: so does Wine's restart.
    wine.settle()
    wine.run("wineboot", "--restart")
    wine.settle()
    added = sorted(wine.files() - before)
    with open(os.path.join(args.work, "files-added.txt"), "w") as file:
        file.writelines(f"{path}\n" for path in added)
    left = [path for path in added
            if any(word in path.lower() for word in ("tarvelin", "liberation", "uninstall",
                                                     "~nsu", ".tmp"))]
    if left:
        raise Failure(f"the uninstallation left files behind: {left}")
    if os.path.exists(os.path.join(wine.drive, PROGRAM_FOLDER)):
        raise Failure(f"the uninstallation left {PROGRAM_FOLDER} behind")
    keys = wine.registry_mentions("tarvelin")
    if keys:
        raise Failure(f"the uninstallation left registry entries behind: {keys}")
    log("uninstalled: no file, Start menu entry or registry entry of the program is left")
    log(f"passed ({time.monotonic() - start:.0f} s)")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"windows installer: FAILED: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)
