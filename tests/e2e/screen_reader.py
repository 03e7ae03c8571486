#!/usr/bin/python3
"""Uses Tarvelin's window as a screen reader user would, through AT-SPI and the keyboard alone.

Runs inside private_display.sh's X server and D-Bus session. Every control is found by walking
the application's accessibility tree and matching names and roles, never by its place on the
screen: each input must be there exactly once under its Polish name and with its role, and
each result is found through the caption that labels it. The documented example is then put
in (the calendar paged and stepped with its keys, the time and the four fields typed, each
control given the focus through AT-SPI) and both results are read back.
"""

import argparse
import datetime
import os
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_window import (EXAMPLE_DATE, EXAMPLE_PLACE, EXAMPLE_TEXTS, EXAMPLE_TIME,  # noqa: E402
                          MONTHS, Driver, Failure, Program, log)

LATITUDE_DEGREES = "Szerokość geograficzna, stopnie"
LATITUDE_HUNDREDTHS = "Szerokość geograficzna, setne części stopnia"
LONGITUDE_DEGREES = "Długość geograficzna, stopnie"
LONGITUDE_HUNDREDTHS = "Długość geograficzna, setne części stopnia"
FIELDS = (LATITUDE_DEGREES, LATITUDE_HUNDREDTHS, LONGITUDE_DEGREES, LONGITUDE_HUNDREDTHS)
CALENDAR = "Data"
PICKER = "Godzina"
SUMMER_TIME = "Czas letni"

# Every input by its accessible name, with the role it must have.
INPUTS = {
    **{field: pyatspi.ROLE_TEXT for field in FIELDS},
    **{f"Pokrętło: {field[0].lower()}{field[1:]}": pyatspi.ROLE_FILLER for field in FIELDS},
    CALENDAR: pyatspi.ROLE_TABLE,
    PICKER: pyatspi.ROLE_SPIN_BUTTON,
    SUMMER_TIME: pyatspi.ROLE_CHECK_BOX,
}
SPIN_ARROWS = ["Zwiększ", "Zmniejsz"]
CAPTIONS = ("Wysokość", "Azymut")


def relation_targets(node, relation_type):
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == relation_type:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


class ScreenReader(Driver):
    def __init__(self, program):
        super().__init__(program, None)
        self.inputs = {}  # accessible name -> node
        self.results = []  # (caption, result label)

    # ---- finding things by name ----

    def named(self, root, name):
        return [node for node in self.descendants(root) if self.name(node) == name]

    def find_inputs(self):
        for name, role in INPUTS.items():
            nodes = self.named(self.frame, name)
            if len(nodes) != 1:
                raise Failure(f"{len(nodes)} objects are named {name!r}, not one")
            if nodes[0].getRole() != role:
                raise Failure(f"{name!r} is a {nodes[0].getRoleName()}, not a "
                              f"{role.value_nick}")
            self.inputs[name] = nodes[0]
        for name, node in self.inputs.items():
            if node.getRole() == pyatspi.ROLE_FILLER:
                arrows = [(self.name(child), child.getRole()) for child in node]
                if arrows != [(arrow, pyatspi.ROLE_PUSH_BUTTON) for arrow in SPIN_ARROWS]:
                    raise Failure(f"the arrows of {name!r} read {arrows}")
        log(f"inputs found by name: {', '.join(self.inputs)}")

    def find_results(self):
        """Each caption labels exactly one label, which is labelled by the caption in turn."""
        for caption_name in CAPTIONS:
            captions = [node for node in self.named(self.frame, caption_name)
                        if node.getRole() == pyatspi.ROLE_LABEL]
            if len(captions) != 1:
                raise Failure(f"{len(captions)} labels read {caption_name!r}, not one")
            caption = captions[0]
            labelled = relation_targets(caption, pyatspi.RELATION_LABEL_FOR)
            if len(labelled) != 1 or labelled[0].getRole() != pyatspi.ROLE_LABEL:
                raise Failure(f"{caption_name!r} labels {[self.name(n) for n in labelled]}, "
                              f"not one result")
            result = labelled[0]
            labels = relation_targets(result, pyatspi.RELATION_LABELLED_BY)
            if caption_name not in [self.name(node) for node in labels]:
                raise Failure(f"the result {self.name(result)!r} is labelled by "
                              f"{[self.name(n) for n in labels]}, not by {caption_name!r}")
            self.results.append((caption_name, result))
        log("results found through their captions: "
            + ", ".join(f"{caption} {self.name(result)!r}" for caption, result in self.results))

    def read_results(self):
        return tuple(self.name(result) for _, result in self.results)

    # ---- the keyboard, on the control given the focus through AT-SPI ----

    def focus(self, name):
        node = self.inputs[name]
        if not node.queryComponent().grabFocus():
            raise Failure(f"{name!r} refused the focus")

        def focused():
            node.clear_cache()
            return any(item.getState().contains(pyatspi.STATE_FOCUSED)
                       for item in self.descendants(node)), None
        self.wait_for(f"{name!r} has the focus", focused)

    def text_of(self, name):
        text = self.inputs[name].queryText()
        return text.getText(0, text.characterCount)

    # ---- the calendar, read as its cells and navigation bar announce it ----

    def day_table(self):
        for node in self.descendants(self.inputs[CALENDAR]):
            try:
                table = node.queryTable()
            except NotImplementedError:
                continue
            if table.nColumns == 7:
                return table
        raise Failure("the calendar holds no table of days")

    def selected_date(self):
        year = month = None
        for node in self.descendants(self.inputs[CALENDAR]):
            if node.getRole() != pyatspi.ROLE_PUSH_BUTTON:
                continue
            name = self.name(node).strip()
            if name in MONTHS:
                month = MONTHS.index(name) + 1
            elif name.isdigit() and len(name) == 4:
                year = int(name)
        table = self.day_table()
        days = [table.getAccessibleAt(row, column)
                for row in range(1, table.nRows) for column in range(table.nColumns)]
        selected = [cell for cell in days if cell.getState().contains(pyatspi.STATE_SELECTED)]
        if year is None or month is None or len(selected) != 1:
            raise Failure(f"the calendar reads {year}-{month}, {len(selected)} days selected")
        return datetime.date(year, month, int(self.name(selected[0])))

    def pick_date(self, target):
        """Pages to the target's month and steps to its day: keyboard moves select a date and
        run no calculation."""
        self.focus(CALENDAR)
        shown = self.selected_date()
        months_back = (shown.year * 12 + shown.month) - (target.year * 12 + target.month)
        if months_back < 0:
            raise Failure(f"the calendar shows {shown}, before {target}")
        if months_back:
            self.keys(*["Prior"] * months_back)
        self.wait_for(f"the calendar shows {target:%Y-%m}", lambda: (
            self.selected_date().replace(day=1) == target.replace(day=1), self.selected_date()))
        steps = target.day - self.selected_date().day
        if steps:
            self.keys(*[("Right" if steps > 0 else "Left")] * abs(steps))
        self.wait_for(f"the calendar selects {target}",
                      lambda: (self.selected_date() == target, self.selected_date()))

    def type_time(self, hour, minute):
        # The focus puts the picker on its first section; once a section is full the picker
        # moves on to the next, so six digits give hours, minutes and seconds.
        self.focus(PICKER)
        self.type_text(f"{hour:02}{minute:02}00")
        want = f"{hour:02}:{minute:02}:00"
        self.wait_for(f"the picker reads {want}",
                      lambda: (self.text_of(PICKER).startswith(want), self.text_of(PICKER)))

    def type_field(self, name, text):
        self.focus(name)
        self.keys("ctrl+a")
        self.type_text(text)
        self.wait_for(f"{name!r} reads {text!r}",
                      lambda: (self.text_of(name) == text, self.text_of(name)))

    # ---- the whole use ----

    def read_window(self):
        self.window = self.wait_for("the window titled Tarvelin is shown", self.main_window)
        # With no window manager nobody gives the window the keyboard.
        self.xdotool("windowfocus", self.window)
        _, _, width, height = self.geometry(self.window)
        log(f"window {width}x{height}")
        self.frame = self.wait_for("the window is on the accessibility bus", self.find_frame)
        self.find_inputs()
        self.find_results()
        if self.read_results() != ("0", "0"):
            raise Failure(f"before any input the results read {self.read_results()}")

        self.pick_date(EXAMPLE_DATE)
        if self.read_results() != ("0", "0"):
            raise Failure(f"keyboard moves in the calendar gave {self.read_results()}")
        self.type_time(*EXAMPLE_TIME)
        for name, text in zip(FIELDS, EXAMPLE_PLACE):
            self.type_field(name, text)
        summer = self.inputs[SUMMER_TIME]
        summer.clear_cache()
        if summer.getState().contains(pyatspi.STATE_CHECKED):
            raise Failure(f"{SUMMER_TIME!r} is ticked")
        self.wait_for(f"the results read {EXAMPLE_TEXTS}",
                      lambda: (self.read_results() == EXAMPLE_TEXTS, self.read_results()))
        log("the example: " + ", ".join(f"{caption} {self.name(result)}"
                                        for caption, result in self.results))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="the tarvelin executable")
    parser.add_argument("--scale", help="the program's QT_SCALE_FACTOR")
    parser.add_argument("--bus-launcher", default="/usr/libexec/at-spi-bus-launcher")
    parser.add_argument("--log", default=os.path.join(os.environ.get("XDG_RUNTIME_DIR", "."),
                                                      "tarvelin.log"),
                        help="where the program's own output goes")
    args = parser.parse_args()
    if args.scale:
        os.environ["QT_SCALE_FACTOR"] = args.scale

    program = Program(args.app, args.bus_launcher, args.log)
    reader = ScreenReader(program)
    try:
        reader.read_window()
        program.check_running()
        log("passed")
        return 0
    except Failure as error:
        log(f"FAILED: {error}")
        output = program.output().strip()
        if output:
            log("the program's output:\n" + output)
        return 1
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(main())
