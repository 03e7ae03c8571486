// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "accessible_calendar.h"

#include "monthcalendar.h"

#include <QAbstractItemModel>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace {

// The part of a cell a screen reader's interfaces need: where it is in the table.
class CellBase : public QAccessibleInterface {
public:
    // Takes the table's accessible object but keeps its view, so a cell has no pointer to that
    // object and finds it again through parent().
    CellBase(const AccessibleDayTable& table, int column) : view_(table.view()), column_(column) {}

    // False once the view is gone, and also while the view's parent isn't, or isn't yet, a
    // MonthCalendar.
    bool isValid() const override { return calendar() != nullptr; }
    // A cell is painted by the view and has no QObject of its own, so Qt can't tie its lifetime to
    // one: AccessibleDayTable deletes its cells itself.
    QObject* object() const override { return nullptr; }
    // With no object to start from, the native window is reached through the view; it is null
    // until the top-level widget has one.
    QWindow* window() const override {
        const QTableView* view = view_.data();
        return view ? view->window()->windowHandle() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Asks Qt for the view's interface, which it keeps one of for each object, so cells and
    // callers reach the same table and the same cache of cells.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // The cast holds because CalendarFactory gives an AccessibleDayTable for a calendar's view. It
    // needs a living view, which a successful calendar() or isValid() shows.
    AccessibleDayTable* owner() const { return static_cast<AccessibleDayTable*>(parent()); }
    // The calendar, or null once it is gone.
    MonthCalendar* calendar() const {
        const QTableView* view = view_.data();
        return view ? qobject_cast<MonthCalendar*>(view->parentWidget()) : nullptr;
    }

    // Turns null by itself when the view is destroyed, so a cell that is still held then answers
    // as invalid instead of reading freed memory.
    QPointer<QTableView> view_;
    int column_;
};

// A column's header: the full name of its day of the week.
class DayNameHeader : public CellBase {
public:
    using CellBase::CellBase;

    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? owner()->dayName(column_) : QString();
    }
    QAccessible::State state() const override { return {}; }
    // The names of the days are in row 0 of the view's model, above the days.
    QRect rect() const override { return isValid() ? owner()->cellRect(0, column_) : QRect(); }
};

// A day of the page: its number, and in its description its date and, for the days of the
// months around the shown one, which month it belongs to. Its action selects it.
class DayCell : public CellBase,
                public QAccessibleTableCellInterface,
                public QAccessibleActionInterface {
public:
    // The row counts weeks from 0, without the header rows of the view's model.
    DayCell(const AccessibleDayTable& table, int row, int column)
        : CellBase(table, column), row_(row) {}

    // Each interface is a separate base with its own address inside the object. The caller turns
    // the void pointer straight back into the interface it asked for, so the cast to that base has
    // to come first.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    // An invalid date stands for a missing calendar as well, so callers can test the date alone.
    QDate date() const {
        const MonthCalendar* shown = calendar();
        return shown ? shown->dateAt(row_, column_) : QDate();
    }

    QString text(QAccessible::Text t) const override {
        const MonthCalendar* shown = calendar();
        const QDate day = date();
        if (!shown || !day.isValid())
            return {};
        const QLocale locale = shown->locale();
        if (t == QAccessible::Name)
            return locale.toString(day.day());
        if (t != QAccessible::Description)
            return {};
        const QString full = locale.toString(day, QLocale::LongFormat);
        // The shown month's bounds decide the prefix. With November 2009 shown, 31 October is
        // before the first and belongs to the previous month; 1 December is after the last day, 30
        // November, and belongs to the next.
        const QDate first(shown->yearShown(), shown->monthShown(), 1);
        if (day < first)
            return QStringLiteral("Poprzedni miesiąc: ") + full;
        if (day > first.addMonths(1).addDays(-1))
            return QStringLiteral("Następny miesiąc: ") + full;
        return full;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isSelected();
        state.disabled = !date().isValid();
        state.focusable = true;
        const MonthCalendar* shown = calendar();
        const QTableView* view = view_.data();
        if (shown && view && view->hasFocus()) {
            const QModelIndex current = view->currentIndex();
            // The view's current index counts the header rows and row_ doesn't: with one header
            // row, model row 3 is row 2 here. With no current index the row is negative and
            // matches no cell.
            state.focused =
                current.row() - shown->headerRows() == row_ && current.column() == column_;
        }
        return state;
    }
    QRect rect() const override {
        const MonthCalendar* shown = calendar();
        // Back from a row of days to a row of the model, which is what cellRect() takes.
        return shown ? owner()->cellRect(row_ + shown->headerRows(), column_) : QRect();
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        const MonthCalendar* shown = calendar();
        const QDate day = date();
        // Validity is tested first because two invalid dates compare equal: a cell without a date
        // would otherwise count as selected when the calendar has no selected date.
        return shown && day.isValid() && day == shown->selectedDate();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        // The headers are the table's first children, so a column's number is also its header's
        // index.
        return {owner()->child(column_)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface: the one action selects the day, as a click on it does.
    QStringList actionNames() const override {
        // A cell without a date offers no action.
        return date().isValid() ? QStringList{toggleAction()} : QStringList();
    }
    void doAction(const QString& actionName) override {
        // Any other action's name is ignored, as is a call after the calendar is gone.
        if (MonthCalendar* shown = calendar(); shown && actionName == toggleAction())
            shown->selectByUser(date());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    int row_;
};

QAccessibleInterface* CalendarFactory(const QString& className, QObject* object) {
    // Asked for each class of the object, from the most derived: the table and the button are
    // taken at their Qt class, whatever Qt's calendar derives from them.
    if (className == u"QTableView") {
        auto* view = qobject_cast<QTableView*>(object);
        // While Qt's calendar is built, before the window's calendar class is.
        if (view && qobject_cast<QCalendarWidget*>(view->parentWidget()))
            return new AccessibleDayTable(view);
    }
    // Of the buttons in the calendar's bar, only one that opens a menu is taken; the others get
    // null here and keep Qt's own interface.
    if (className == u"QToolButton") {
        auto* button = qobject_cast<QToolButton*>(object);
        QWidget* bar = button ? button->parentWidget() : nullptr;
        if (button && button->menu() && bar && qobject_cast<QCalendarWidget*>(bar->parentWidget()))
            return new AccessibleMonthButton(button);
    }
    // Null leaves the object to Qt's other factories or, failing those, to the next class up.
    return nullptr;
}

} // namespace

AccessibleDayTable::AccessibleDayTable(QTableView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

MonthCalendar* AccessibleDayTable::calendar() const {
    // Null while the calendar is still being built: the view's parent is then only a
    // QCalendarWidget, and the cast succeeds once MonthCalendar's own constructor has begun.
    return qobject_cast<MonthCalendar*>(view()->parentWidget());
}

AccessibleDayTable::~AccessibleDayTable() {
    // The cells were registered by cached() and have no object whose end would remove them, so
    // their ids are released here.
    for (const QAccessible::Id id : std::as_const(children_))
        QAccessible::deleteAccessibleInterface(id);
}

QTableView* AccessibleDayTable::view() const {
    return static_cast<QTableView*>(widget());
}

void* AccessibleDayTable::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    // What a plain widget offers, such as its actions, stays available.
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role AccessibleDayTable::role() const {
    return QAccessible::Table;
}

int AccessibleDayTable::childCount() const {
    // The headers come first, then the days row by row. With no calendar there are no children, so
    // child() makes no cell for one that is half built.
    return calendar() ? Columns + Rows * Columns : 0;
}

// Makes a cell when it is first asked for and gives the same one afterwards, so pointers can be
// compared and a screen reader's ids stay good. The index has to be in range, which child()
// checks.
QAccessibleInterface* AccessibleDayTable::cached(int index) const {
    if (const auto found = children_.constFind(index); found != children_.constEnd())
        return QAccessible::accessibleInterface(*found);
    // With seven columns, index 16 is row (16 - 7) / 7 = 1, column 16 % 7 = 2. The remainder needs
    // no correction, as the headers fill exactly one row.
    QAccessibleInterface* iface =
        index < Columns ? static_cast<QAccessibleInterface*>(new DayNameHeader(*this, index))
                        : new DayCell(*this, (index - Columns) / Columns, index % Columns);
    QAccessible::registerAccessibleInterface(iface);
    children_.insert(index, QAccessible::uniqueId(iface));
    return iface;
}

QAccessibleInterface* AccessibleDayTable::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return cached(index);
}

int AccessibleDayTable::indexOfChild(const QAccessibleInterface* child) const {
    // Only cells already made are searched; that is enough, as a cell can't be held before
    // cached() has made it.
    for (auto it = children_.constBegin(); it != children_.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

QAccessibleInterface* AccessibleDayTable::childAt(int x, int y) const {
    // The point is in screen coordinates, as are the cells' rectangles. The search makes the cells
    // it passes.
    for (int index = 0; index < childCount(); ++index)
        if (QAccessibleInterface* cell = child(index); cell && cell->rect().contains(x, y))
            return cell;
    return nullptr;
}

QAccessibleInterface* AccessibleDayTable::focusChild() const {
    if (!calendar() || !view()->hasFocus())
        return nullptr;
    const QModelIndex current = view()->currentIndex();
    // With the current index on a header row, or with none, the row is negative and cellAt() gives
    // null.
    return cellAt(current.row() - calendar()->headerRows(), current.column());
}

QAccessibleInterface* AccessibleDayTable::caption() const {
    return nullptr;
}

QAccessibleInterface* AccessibleDayTable::summary() const {
    return nullptr;
}

QAccessibleInterface* AccessibleDayTable::cellAt(int row, int column) const {
    if (row < 0 || row >= Rows || column < 0 || column >= Columns)
        return nullptr;
    // The reverse of the split in cached(): with seven columns, row 1, column 2 is 7 + 7 + 2 = 16.
    return child(Columns + row * Columns + column);
}

int AccessibleDayTable::selectedCellCount() const {
    return static_cast<int>(selectedCells().size());
}

QList<QAccessibleInterface*> AccessibleDayTable::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            if (QAccessibleInterface* cell = cellAt(row, column);
                cell && cell->tableCellInterface()->isSelected())
                cells << cell;
    return cells;
}

QString AccessibleDayTable::dayName(int column) const {
    if (!calendar())
        return {};
    // Qt numbers the days from Monday, 1, to Sunday, 7; the sum is taken from 0 so that it wraps.
    // For a week starting on Sunday, column 0 gives 6 % 7 + 1 = 7 and column 1 gives 7 % 7 + 1 =
    // 1, Monday.
    const int day = (calendar()->firstDayOfWeek() - 1 + column) % 7 + 1;
    return calendar()->locale().dayName(day, QLocale::LongFormat);
}

QRect AccessibleDayTable::cellRect(int modelRow, int column) const {
    // The row is the model's, header rows included. visualRect() answers in the viewport's
    // coordinates, so the corner is mapped from there and not from the view, whose frame would
    // shift it.
    const QRect local = view()->visualRect(view()->model()->index(modelRow, column));
    return {view()->viewport()->mapToGlobal(local.topLeft()), local.size()};
}

QString AccessibleDayTable::columnDescription(int column) const {
    return dayName(column);
}

QString AccessibleDayTable::rowDescription(int) const {
    return {};
}

// Days are chosen one at a time: no row or column is ever selected as a whole.
int AccessibleDayTable::selectedColumnCount() const {
    return 0;
}
int AccessibleDayTable::selectedRowCount() const {
    return 0;
}
int AccessibleDayTable::columnCount() const {
    return Columns;
}
int AccessibleDayTable::rowCount() const {
    return Rows;
}
QList<int> AccessibleDayTable::selectedColumns() const {
    return {};
}
QList<int> AccessibleDayTable::selectedRows() const {
    return {};
}
bool AccessibleDayTable::isColumnSelected(int) const {
    return false;
}
bool AccessibleDayTable::isRowSelected(int) const {
    return false;
}
bool AccessibleDayTable::selectRow(int) {
    return false;
}
bool AccessibleDayTable::selectColumn(int) {
    return false;
}
bool AccessibleDayTable::unselectRow(int) {
    return false;
}
bool AccessibleDayTable::unselectColumn(int) {
    return false;
}

// The cells stand for places in the table, not for dates: a new page changes what they say,
// not which cells there are.
void AccessibleDayTable::modelChange(QAccessibleTableModelChangeEvent*) {}

AccessibleMonthButton::AccessibleMonthButton(QToolButton* button)
    : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

QToolButton* AccessibleMonthButton::button() const {
    // The constructor takes nothing but a QToolButton, so the cast holds.
    return static_cast<QToolButton*>(widget());
}

QAccessible::Role AccessibleMonthButton::role() const {
    return QAccessible::ButtonMenu;
}

int AccessibleMonthButton::childCount() const {
    return button()->menu() ? 1 : 0;
}

QAccessibleInterface* AccessibleMonthButton::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(button()->menu()) : nullptr;
}

int AccessibleMonthButton::indexOfChild(const QAccessibleInterface* child) const {
    // Null is ruled out first, as it would equal the child of a button without a menu. The
    // qualified name is needed because the parameter hides the method.
    return child && child == AccessibleMonthButton::child(0) ? 0 : -1;
}

QString AccessibleMonthButton::text(QAccessible::Text t) const {
    // A name set for accessibility goes first; without one, the button's own text is read.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return button()->text();
    return QAccessibleWidget::text(t);
}

QStringList AccessibleMonthButton::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void AccessibleMonthButton::doAction(const QString& actionName) {
    // Opened as a popup, not by the button, whose own press waits until the menu closes.
    if (actionName == showMenuAction() || actionName == pressAction()) {
        // A menu already open is left as it is. popup() returns at once, so the caller isn't held
        // up, and the point is the button's lower left corner.
        if (QMenu* menu = button()->menu(); menu && !menu->isVisible())
            menu->popup(button()->mapToGlobal(QPoint(0, button()->height())));
        return;
    }
    // The actions added by QAccessibleWidget::actionNames() are carried out there too.
    QAccessibleWidget::doAction(actionName);
}

void InstallAccessibleCalendar() {
    // Has to run before the calendar's table or button is first asked for its interface, since Qt
    // keeps the one it has made for an object.
    QAccessible::installFactory(CalendarFactory);
}
