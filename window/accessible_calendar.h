// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The month calendar as assistive technology sees it. Qt's own view of the day table shows the
// day names as a row of ordinary cells and lets a screen reader select a cell without the date
// changing; here the table has the day names, in full, as its column headers, six weeks of day
// cells that say which month they belong to, and a cell's action selects its date as a click
// does. The month button holds the month menu, whose items pick a month without the menu open.
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class MonthCalendar;
class QTableView;
class QToolButton;

class AccessibleDayTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The table of a calendar's days; the window's calendar class is looked up as it is used, as
    // the table may be asked for while Qt's part of the calendar is being built.
    explicit AccessibleDayTable(QTableView* view);
    ~AccessibleDayTable() override;
    AccessibleDayTable(const AccessibleDayTable&) = delete;
    AccessibleDayTable& operator=(const AccessibleDayTable&) = delete;

    static constexpr int Rows = 6;
    static constexpr int Columns = 7;

    MonthCalendar* calendar() const;
    QTableView* view() const;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The full name of the day of the week a column shows.
    QString dayName(int column) const;
    // Where a cell of the given row of the model is drawn, on the screen.
    QRect cellRect(int modelRow, int column) const;

private:
    // Children: the seven column headers, then the cells week by week.
    QAccessibleInterface* cached(int index) const;

    mutable QHash<int, QAccessible::Id> children_;
};

// The month's button, with the month menu as its child: a screen reader finds the months
// without opening the menu, and opening it through the button's action does not wait for it to
// close.
class AccessibleMonthButton : public QAccessibleWidget {
public:
    explicit AccessibleMonthButton(QToolButton* button);

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QToolButton* button() const;
};

// Makes the calendar's day table and month button answer through the interfaces above.
void InstallAccessibleCalendar();
