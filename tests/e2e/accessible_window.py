# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""Tarvelin's window as a screen reader finds it on the accessibility bus (AT-SPI): every
control by its accessible name and role, each result through the caption that labels it, the
calendar read as its cells and navigation bar announce it, the message boxes with their texts.
"""

import datetime
import os
import re

import pyatspi

from program_process import Failure

# The four fields, Edit10 to Edit13, by their accessible names; each has an up-down control
# named after it, with two arrows.
FIELDS = ("Szerokość geograficzna, stopnie",
               "Szerokość geograficzna, setne części stopnia",
               "Długość geograficzna, stopnie",
               "Długość geograficzna, setne części stopnia")
ARROW_NAMES = ("Zwiększ", "Zmniejsz")
CALENDAR = "Data"
PICKER = "Godzina"
SUMMER_TIME = "Czas letni"
BUTTON1 = "Oblicz"
# The results are found through the captions that label them; each reads as the number shown
# followed by its unit.
CAPTIONS = ("Wysokość", "Azymut")
DEGREES = ("stopni", "stopnia")
# The calendar's month arrows.
PREVIOUS_MONTH = "Poprzedni miesiąc"
NEXT_MONTH = "Następny miesiąc"


def spinner_name(field_name):
    return f"Pokrętło: {field_name[0].lower()}{field_name[1:]}"


# Every input by its accessible name, with the role it must have.
INPUTS = {
    **{field: pyatspi.ROLE_TEXT for field in FIELDS},
    **{spinner_name(field): pyatspi.ROLE_FILLER for field in FIELDS},
    CALENDAR: pyatspi.ROLE_TABLE,
    PICKER: pyatspi.ROLE_SPIN_BUTTON,
    SUMMER_TIME: pyatspi.ROLE_CHECK_BOX,
    BUTTON1: pyatspi.ROLE_PUSH_BUTTON,
}

# The locale the drivers and the program run in: C, as private_display.sh sets it, or Polish,
# as scripts/screenshot.sh shows the window to its users. The calendar names its months in it.
POLISH = os.environ.get("LC_ALL", "").startswith("pl_PL")
MONTHS = (("styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień",
           "wrzesień", "październik", "listopad", "grudzień") if POLISH else
          ("January", "February", "March", "April", "May", "June", "July", "August",
           "September", "October", "November", "December"))

# The regional decimal separator the results show.
SEPARATOR = "," if POLISH else "."


def descendants(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        for i in reversed(range(node.childCount)):
            child = node.getChildAtIndex(i)
            if child is not None:
                stack.append(child)


def name(node):
    node.clear_cache()  # names are read fresh, never from the bridge's cache
    return node.name


def has_state(node, state):
    node.clear_cache()  # states too
    return node.getState().contains(state)


def text(node):
    content = node.queryText()
    return content.getText(0, content.characterCount)


def box(node):
    """The node's extents as the bridge gives them: in logical pixels of the screen."""
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def relation_targets(node, relation_type):
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == relation_type:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def shown_number(result):
    """The number a result shows, from its accessible name: the number, then its unit."""
    number, _, unit = result.rpartition(" ")
    if unit not in DEGREES or not number:
        raise Failure(f"the result reads {result!r}, not a number followed by its unit {DEGREES}")
    return number


def only(nodes, what):
    if len(nodes) != 1:
        raise Failure(f"{len(nodes)} objects are {what}, not one")
    return nodes[0]


class Controls:
    """The window's controls, found in one walk of its accessibility tree: every input exactly
    once under its name and with its role, each result through the caption that labels it, the
    calendar's parts inside it by role and name."""

    def __init__(self, frame):
        self.by_name = {}
        for node in descendants(frame):
            self.by_name.setdefault(name(node), []).append(node)
        self.inputs = {}
        for input_name, role in INPUTS.items():
            node = only(self.by_name.get(input_name, []), f"named {input_name!r}")
            if node.getRole() != role:
                raise Failure(f"{input_name!r} is a {node.getRoleName()}, not a "
                              f"{role.value_nick}")
            self.inputs[input_name] = node
        self.fields = [self.inputs[field] for field in FIELDS]
        self.arrows = [self.arrows_of(spinner_name(field)) for field in FIELDS]
        self.calendar = self.inputs[CALENDAR]
        self.picker = self.inputs[PICKER]
        self.summer = self.inputs[SUMMER_TIME]
        self.button1 = self.inputs[BUTTON1]
        self.results = [self.result_of(caption) for caption in CAPTIONS]
        self.find_calendar_parts()

    def arrows_of(self, spinner):
        """The up-down control's (up, down) arrows."""
        children = list(self.inputs[spinner])
        arrows = [(name(child), child.getRole()) for child in children]
        if arrows != [(arrow, pyatspi.ROLE_PUSH_BUTTON) for arrow in ARROW_NAMES]:
            raise Failure(f"the arrows of {spinner!r} read {arrows}")
        return tuple(children)

    def result_of(self, caption_name):
        """The label the caption labels, which is labelled by the caption in turn."""
        caption = only([node for node in self.by_name.get(caption_name, [])
                        if node.getRole() == pyatspi.ROLE_LABEL],
                       f"labels reading {caption_name!r}")
        labelled = relation_targets(caption, pyatspi.RELATION_LABEL_FOR)
        if len(labelled) != 1 or labelled[0].getRole() != pyatspi.ROLE_LABEL:
            raise Failure(f"{caption_name!r} labels {[name(n) for n in labelled]}, not one "
                          f"result")
        result = labelled[0]
        labels = relation_targets(result, pyatspi.RELATION_LABELLED_BY)
        if caption_name not in [name(node) for node in labels]:
            raise Failure(f"the result {name(result)!r} is labelled by "
                          f"{[name(n) for n in labels]}, not by {caption_name!r}")
        return result

    def find_calendar_parts(self):
        """The navigation bar's buttons, each by its name: the month arrows, the month and
        the year; and the day table."""
        buttons = [node for node in descendants(self.calendar)
                   if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        self.month_button = only([b for b in buttons if name(b).strip() in MONTHS],
                                 "month buttons in the calendar")
        self.year_button = only([b for b in buttons if re.fullmatch(r"[0-9]+", name(b).strip())],
                                "year buttons in the calendar")
        self.previous_month, self.next_month = (
            only([b for b in buttons if name(b) == arrow], f"buttons named {arrow!r}")
            for arrow in (PREVIOUS_MONTH, NEXT_MONTH))
        if box(self.previous_month).x >= box(self.next_month).x:
            raise Failure(f"{PREVIOUS_MONTH!r} lies right of {NEXT_MONTH!r}")
        tables = []
        for node in descendants(self.calendar):
            try:
                table = node.queryTable()
            except NotImplementedError:
                continue
            if table.nColumns == 7 and table.nRows == 6:
                tables.append((node, table))
        # Six rows of weeks under the days of the week as column headers.
        self.days, self.day_table = only(tables, "tables of days in the calendar")
        headers = [self.day_table.getColumnHeader(column) for column in range(7)]
        roles = {header.getRole() if header else None for header in headers}
        if roles != {pyatspi.ROLE_TABLE_COLUMN_HEADER}:
            raise Failure(f"the day table's column headers are {[name(h) for h in headers]}")


class AccessibleWindow:
    """What a driver reads from the program's objects on the bus; a part of window_driver's
    Driver, whose program, frame, frame_box, controls and selected_cell it uses."""

    def find_frame(self):
        pid = self.program.process.pid
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.get_process_id() != pid:
                continue
            for j in range(app.childCount):
                frame = app.getChildAtIndex(j)
                if frame is not None and frame.name == "Tarvelin" and frame.childCount > 0:
                    return True, frame
        return False, f"{desktop.childCount} applications on the bus, none of them ours yet"
    def results(self):
        """The numbers the results show, read from their accessible names."""
        return tuple(shown_number(name(label)) for label in self.controls.results)

    def field_text(self, index):
        return text(self.controls.fields[index])

    def picker_text(self):
        return text(self.controls.picker)

    def picker_clock(self):
        shown = self.picker_text()
        try:
            return datetime.time.fromisoformat(shown)
        except ValueError:
            raise Failure(f"the time picker reads {shown!r}, not hh:mm:ss") from None

    def summer_ticked(self):
        return has_state(self.controls.summer, pyatspi.STATE_CHECKED)

    def do_action(self, node, action_name):
        """Runs the control's accessible action of that name, as a screen reader does."""
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action_name not in names:
            raise Failure(f"{name(node)!r} offers the actions {names}, not {action_name!r}")
        if not actions.doAction(names.index(action_name)):
            raise Failure(f"{name(node)!r} refused its action {action_name!r}")

    def message_boxes(self):
        """The program's message boxes on the bus, as a screen reader finds them: (caption,
        texts, OK button) of each shown alert or dialog."""
        boxes = []
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != self.program.process.pid:
                continue
            app.clear_cache()
            for top in app:
                if top is None or top.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    continue
                if not has_state(top, pyatspi.STATE_VISIBLE):
                    continue
                nodes = list(descendants(top))
                texts = [name(n) for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and name(n)]
                buttons = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
                boxes.append((name(top), texts, buttons))
        return boxes

    def error_box_extents(self):
        """(x, y, width, height) of the one open error box on the screen, in device pixels."""
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != self.program.process.pid:
                continue
            for top in app:
                if top is not None and top.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    extents = top.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    return extents.x, extents.y, extents.width, extents.height
        raise Failure("no error box is open")
    # ---- the calendar, read as its cells and navigation bar announce it ----

    def shown_month(self):
        """(year, month) from the calendar's navigation bar."""
        month = name(self.controls.month_button).strip()
        year = name(self.controls.year_button).strip()
        if month not in MONTHS or not year.isdigit():
            raise Failure(f"the calendar's navigation bar shows {month!r} {year!r}")
        return int(year), MONTHS.index(month) + 1

    def week_cells(self):
        """(row, column) of the six rows of weeks in the day table."""
        return [(row, column) for row in range(6) for column in range(7)]

    def find_selected_date(self):
        """The calendar's selected date, or None when the shown month does not show it (the
        page carries the selection, so only while the two are read apart). The days of the
        months before and after that the grid shows count as theirs."""
        year, month = self.shown_month()
        table = self.controls.day_table
        weeks = self.week_cells()
        hint = [self.selected_cell] if self.selected_cell else []
        for row, column in hint + weeks:
            cell = table.getAccessibleAt(row, column)
            if cell is None or not has_state(cell, pyatspi.STATE_SELECTED):
                continue
            self.selected_cell = (row, column)
            day = int(name(cell))
            shown = datetime.date(year, month, 1)
            week = row - weeks[0][0]
            if week == 0 and day > 20:  # the last days of the month before
                shown = (shown - datetime.timedelta(days=1)).replace(day=1)
            elif week >= 4 and day < 15:  # the first days of the month after
                shown = (shown + datetime.timedelta(days=31)).replace(day=1)
            return shown.replace(day=day)
        return None

    def selected_date(self):
        date = self.find_selected_date()
        if date is None:
            raise Failure(f"the calendar shows {self.shown_month()} with no day selected")
        return date
    def day_cell(self, day):
        """The cell of the given day of the shown month. Days up to 21 come first in reading
        order: the weeks before the 1st show at most the last seven days of the month before."""
        assert day <= 21
        for row, column in self.week_cells():
            cell = self.controls.day_table.getAccessibleAt(row, column)
            if name(cell).strip() == str(day):
                return cell
        raise Failure(f"no cell for day {day} on the calendar")
    def describe_dialogs(self):
        """The texts of any message box the program shows, as a screen reader would read it."""
        texts = []
        try:
            for app in pyatspi.Registry.getDesktop(0):
                if app is None or app.get_process_id() != self.program.process.pid:
                    continue
                for top in app:
                    if top is None or top.getRole() not in (pyatspi.ROLE_ALERT,
                                                            pyatspi.ROLE_DIALOG):
                        continue
                    texts += [node.name for node in descendants(top) if node.name]
        except Exception as error:
            texts.append(f"(the bus did not answer: {error})")
        return texts


    def extents(self, node):
        """The node's (left, top, width, height) in the client area, in logical pixels."""
        node_box, frame = box(node), self.frame_box
        return (node_box.x - frame.x, node_box.y - frame.y, node_box.width, node_box.height)

