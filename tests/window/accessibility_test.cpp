// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What a screen reader learns about the main window: each control's accessible name, role and
// description, the captions of the results, and that no control announces an access key.
#include "accessible_calendar.h"
#include "application.h"
#include "example_window.h"
#include "fixed_point.h"
#include "tform1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

Q_DECLARE_METATYPE(QAccessible::Role)
Q_DECLARE_METATYPE(std::function<void(QAccessibleInterface&)>)

namespace {

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The interfaces that stand in the given relation to the object: for QAccessible::Label, the
// labels of the object; for QAccessible::Labelled, what the object labels.
// The results shown, and what the tests reset them to, to see whether an action recalculates.
QStringList Results(const TForm1& form) {
    return {form.Label11->text(), form.Label12->text()};
}

QStringList Shown(const char* altitude, const char* azimuth) {
    const QChar separator = tarvelin::RegionalDecimalSeparator();
    return {QString::fromLatin1(altitude).replace(u'.', separator),
            QString::fromLatin1(azimuth).replace(u'.', separator)};
}

void RunAction(QAccessibleInterface& iface, const QString& action) {
    if (QAccessibleActionInterface* actions = iface.actionInterface())
        actions->doAction(action);
    else
        QFAIL("no actions");
}

void ResetResults(TForm1& form) {
    form.Label11->setText(QStringLiteral("0"));
    form.Label12->setText(QStringLiteral("0"));
}

QList<QAccessibleInterface*> Related(QObject* object, QAccessible::Relation relation) {
    QList<QAccessibleInterface*> related;
    for (const auto& [other, kind] : Accessible(object)->relations(relation))
        related << other;
    return related;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    QWidget* control(const QString& name) const { return form->findChild<QWidget*>(name); }

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void spinArrows_data();
    void spinArrows();
    void resultsLabelledByCaptions_data();
    void resultsLabelledByCaptions();
    void checkBoxToggleIsAClick();
    void inputNamesAreUnique();
    void calendarParts_data();
    void calendarParts();
    void dayTable();
    void dayCellSelectsItsDate_data();
    void dayCellSelectsItsDate();
    void monthMenuOnTheBus();
    void pickerValueAndSteps_data();
    void pickerValueAndSteps();
    void yearValueAndText_data();
    void yearValueAndText();
};

void AccessibilityTest::init() {
    form = std::make_unique<TForm1>();
    QVERIFY(ShowWithExampleDateAndTime(*form));
}

void AccessibilityTest::cleanup() {
    form.reset();
}

void AccessibilityTest::controls_data() {
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("keys");

    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* description;
        const char* keys = "";
    } rows[] = {
        {"Edit10", QAccessible::EditableText, "Szerokość geograficzna, stopnie",
         "Liczba całkowita; szerokość północna dodatnia, południowa ujemna"},
        {"Edit11", QAccessible::EditableText, "Szerokość geograficzna, setne części stopnia",
         "Liczba całkowita od 0 do 99, dodawana do stopni"},
        {"Edit12", QAccessible::EditableText, "Długość geograficzna, stopnie",
         "Liczba całkowita; długość wschodnia dodatnia, zachodnia ujemna"},
        {"Edit13", QAccessible::EditableText, "Długość geograficzna, setne części stopnia",
         "Liczba całkowita od 0 do 99, dodawana do stopni"},
        {"UpDown3", QAccessible::Client, "Pokrętło: szerokość geograficzna, stopnie",
         "Zmienia wartość pola o 1, od 0 do 90"},
        {"UpDown6", QAccessible::Client, "Pokrętło: szerokość geograficzna, setne części stopnia",
         "Zmienia wartość pola o 1, od 0 do 99"},
        {"UpDown7", QAccessible::Client, "Pokrętło: długość geograficzna, stopnie",
         "Zmienia wartość pola o 1, od −180 do 180"},
        {"UpDown8", QAccessible::Client, "Pokrętło: długość geograficzna, setne części stopnia",
         "Zmienia wartość pola o 1, od 0 do 99"},
        {"MonthCalendar1", QAccessible::Table, "Data", ""},
        {"DateTimePicker1", QAccessible::SpinBox, "Godzina",
         "Czas środkowoeuropejski: UTC+1, a w czasie letnim UTC+2"},
        {"CheckBox1", QAccessible::CheckBox, "Czas letni",
         "Zaznaczone: zegar wyprzedza czas uniwersalny o dwie godziny zamiast o jedną"},
        // The results read as the numbers shown with their unit, here the example's, which the
        // window opens with; their captions are related, not folded in.
        {"Label11", QAccessible::StaticText, "23.67 stopnia",
         "Wysokość słońca nad horyzontem, w stopniach"},
        {"Label12", QAccessible::StaticText, "188.52 stopnia",
         "Azymut słońca, od północy przez wschód, w stopniach"},
        // The groups read as their captions without the blanks at their ends.
        {"GroupBox1", QAccessible::Grouping, "Data i czas", ""},
        {"GroupBox2", QAccessible::Grouping, "Współrzędne lokalizacji", ""},
        {"GroupBox3", QAccessible::Grouping, "Położenie słońca", ""},
        {"Label8", QAccessible::StaticText, "Wysokość", ""},
        {"Label13", QAccessible::StaticText, "Azymut", ""},
        // The marks read as the units they stand for, not as the letters they are drawn with.
        {"Label17", QAccessible::StaticText, "stopni", ""},
        {"Label25", QAccessible::StaticText, "stopni", ""},
        {"Label1", QAccessible::StaticText, "stopni", ""},
        {"Label2", QAccessible::StaticText, "stopni", ""},
        {"Label26", QAccessible::StaticText, "setnych", ""},
        {"Label27", QAccessible::StaticText, "setnych", ""},
        // Never seen, but it holds the focus at start: it says what Enter on it does.
        {"Button1", QAccessible::Button, "Oblicz",
         "Przelicza położenie słońca; wyniki zmieniają się też same po każdej zmianie danych",
         "Enter"},
    };
    // The numbers are written with '.', and shown with the regional decimal separator.
    for (const auto& row : rows)
        QTest::newRow(row.control)
            << row.role
            << QString::fromUtf8(row.name).replace(u'.', tarvelin::RegionalDecimalSeparator())
            << QString::fromUtf8(row.description) << QString::fromLatin1(row.keys);
}

void AccessibilityTest::controls() {
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, keys);

    QWidget* widget = control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QAccessibleInterface* iface = Accessible(widget);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // No caption has an access key, and none appears through a caption's buddy; Enter runs
    // Button1, the default button.
    QCOMPARE(iface->text(QAccessible::Accelerator), keys);
}

void AccessibilityTest::spinArrows_data() {
    QTest::addColumn<QString>("upDown");
    for (const char* name : {"UpDown3", "UpDown6", "UpDown7", "UpDown8"})
        QTest::newRow(name) << name;
}

void AccessibilityTest::spinArrows() {
    QFETCH(QString, upDown);

    auto* spin = form->findChild<UpDown*>(upDown);
    QVERIFY(spin);
    const QList<std::pair<QToolButton*, QString>> arrows{{spin->upButton(), "Zwiększ"},
                                                         {spin->downButton(), "Zmniejsz"}};
    for (const auto& [arrow, name] : arrows) {
        QAccessibleInterface* iface = Accessible(arrow);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->parent()->object(), spin);
    }
}

void AccessibilityTest::resultsLabelledByCaptions_data() {
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");

    QTest::newRow("altitude") << "Label11"
                              << "Label8"
                              << "23.67";
    QTest::newRow("azimuth") << "Label12"
                             << "Label13"
                             << "188.52";
}

void AccessibilityTest::resultsLabelledByCaptions() {
    QFETCH(QString, result);
    QFETCH(QString, caption);
    QFETCH(QString, shown);

    QWidget* resultLabel = control(result);
    QWidget* captionLabel = control(caption);
    QVERIFY(Related(resultLabel, QAccessible::Label).contains(Accessible(captionLabel)));
    QCOMPARE(Related(captionLabel, QAccessible::Labelled), {Accessible(resultLabel)});
    // The caption labels nothing else, and the result labels nothing.
    QVERIFY(Related(resultLabel, QAccessible::Labelled).isEmpty());

    // After a recalculation the name is the new number, in the regional decimal separator,
    // with its unit; the text shown is the number alone.
    qobject_cast<QLabel*>(resultLabel)->setText(QStringLiteral("0"));
    resultLabel->setAccessibleName(QStringLiteral("0 stopni"));
    QVERIFY(form->Button1->hasFocus());
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    shown.replace(u'.', tarvelin::RegionalDecimalSeparator());
    QCOMPARE(qobject_cast<QLabel*>(resultLabel)->text(), shown);
    QCOMPARE(Accessible(resultLabel)->text(QAccessible::Name), shown + QStringLiteral(" stopnia"));
    // The buddy does not make the result reachable by the keyboard.
    QCOMPARE(resultLabel->focusPolicy(), Qt::NoFocus);
}

void AccessibilityTest::checkBoxToggleIsAClick() {
    QAccessibleInterface* iface = Accessible(form->CheckBox1);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    // The first action is the one a screen reader runs by default.
    QCOMPARE(actions->actionNames(), QStringList({QAccessibleActionInterface::toggleAction(),
                                                  QAccessibleActionInterface::setFocusAction()}));
    QSignalSpy clicks(form->CheckBox1, &QCheckBox::clicked);
    for (const bool ticked : {true, false}) {
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_COMPARE(form->CheckBox1->isChecked(), ticked);
        QCOMPARE(iface->state().checked, ticked);
        QVERIFY(iface->state().checkable);
    }
    QCOMPARE(clicks.size(), 2);
    // Its place on the screen is where a click toggles it, inside the control.
    const QRect box(form->CheckBox1->mapToGlobal(QPoint(0, 0)), form->CheckBox1->size());
    QVERIFY(box.contains(iface->rect()));
    QVERIFY(!iface->rect().isEmpty());
}

void AccessibilityTest::inputNamesAreUnique() {
    // Every control a user can change is found by its name alone: no two share one.
    QMultiHash<QString, QString> owners;
    QList<QAccessibleInterface*> pending{Accessible(form.get())};
    while (!pending.isEmpty()) {
        QAccessibleInterface* iface = pending.takeLast();
        const QAccessible::Role role = iface->role();
        if (role == QAccessible::EditableText || role == QAccessible::SpinBox ||
            role == QAccessible::CheckBox || role == QAccessible::Table ||
            qobject_cast<UpDown*>(iface->object()))
            owners.insert(iface->text(QAccessible::Name), iface->object()->objectName());
        if (role == QAccessible::Table || role == QAccessible::SpinBox)
            continue; // their cells and inner edit carry no names of their own
        for (int i = 0; i < iface->childCount(); ++i)
            pending << iface->child(i);
    }
    QCOMPARE(owners.size(), 11);
    for (const QString& name : owners.uniqueKeys()) {
        QVERIFY2(!name.isEmpty(), qPrintable(owners.values(name).join(u' ')));
        QVERIFY2(owners.count(name) == 1, qPrintable(name));
    }
}

// The parts of the calendar a screen reader moves through, each named.
void AccessibilityTest::calendarParts_data() {
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("previous-month arrow") << QAccessible::Button << "Poprzedni miesiąc";
    QTest::newRow("next-month arrow") << QAccessible::Button << "Następny miesiąc";
    QTest::newRow("year field") << QAccessible::SpinBox << "Rok";
    QTest::newRow("day table") << QAccessible::Table << "Dni miesiąca";
    QTest::newRow("navigation bar") << QAccessible::Client << "Miesiąc i rok";
    // The month's button reads as the month it shows.
    QTest::newRow("month button") << QAccessible::ButtonMenu
                                  << QLocale().standaloneMonthName(11, QLocale::LongFormat);
}

void AccessibilityTest::calendarParts() {
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    const MonthCalendar& calendar = *form->MonthCalendar1;
    const std::map<QString, QWidget*> parts{
        {"previous-month arrow", calendar.previousMonthButton()},
        {"next-month arrow", calendar.nextMonthButton()},
        {"year field", calendar.yearField()},
        {"day table", calendar.dayTable()},
        {"navigation bar", calendar.navigationBar()},
        {"month button", calendar.monthButton()}};
    QAccessibleInterface* iface =
        Accessible(parts.at(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

// The weeks as rows, the days of the week as columns headed by their full names, each day a
// cell with its number and, where it belongs to the month before or after, a description that
// says so. The page of November 2009 begins on Monday 26 October and ends on Sunday 6 December.
void AccessibilityTest::dayTable() {
    QAccessibleInterface* table = Accessible(form->MonthCalendar1->dayTable());
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 6);
    QCOMPARE(cells->columnCount(), 7);
    QCOMPARE(table->childCount(), 7 + 6 * 7);

    const bool polish = QLocale().language() == QLocale::Polish;
    const QStringList days = polish ? QStringList{"poniedziałek", "wtorek", "środa",    "czwartek",
                                                  "piątek",       "sobota", "niedziela"}
                                    : QStringList{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};
    for (int column = 0; column < 7; ++column) {
        QAccessibleInterface* header = table->child(column);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(header->text(QAccessible::Name), days.at(column));
        QCOMPARE(cells->columnDescription(column), days.at(column));
        QAccessibleTableCellInterface* cell = cells->cellAt(0, column)->tableCellInterface();
        QCOMPARE(cell->columnHeaderCells(), {header});
    }
    const struct {
        int row, column;
        const char* name;
        const char* neighbour; // the start of the description of a neighbouring month's day
        bool selected;
    } expected[] = {{0, 0, "26", "Poprzedni miesiąc: ", false},
                    {0, 6, "1", nullptr, false},
                    {1, 3, "5", nullptr, true},
                    {5, 0, "30", nullptr, false},
                    {5, 1, "1", "Następny miesiąc: ", false},
                    {5, 6, "6", "Następny miesiąc: ", false}};
    for (const auto& e : expected) {
        QAccessibleInterface* cell = cells->cellAt(e.row, e.column);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), QString::fromLatin1(e.name));
        const QString description = cell->text(QAccessible::Description);
        if (e.neighbour)
            QVERIFY2(description.startsWith(QString::fromUtf8(e.neighbour)),
                     qPrintable(description));
        else
            QVERIFY2(!description.contains(u':'), qPrintable(description));
        QCOMPARE(cell->state().selected, e.selected);
        QCOMPARE(cell->tableCellInterface()->isSelected(), e.selected);
        QCOMPARE(table->indexOfChild(cell), 7 + e.row * 7 + e.column);
        // Where a click on it lands.
        const QRect view(form->MonthCalendar1->dayTable()->viewport()->mapToGlobal(QPoint(0, 0)),
                         form->MonthCalendar1->dayTable()->viewport()->size());
        QVERIFY(view.contains(cell->rect()));
        QCOMPARE(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    QCOMPARE(cells->selectedCellCount(), 1);
}

void AccessibilityTest::dayCellSelectsItsDate_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("results");

    QTest::newRow("another day") << 1 << 4 << QDate(2009, 11, 6) << Shown("23.37", "188.48");
    QTest::newRow("the selected day") << 1 << 3 << QDate(2009, 11, 5) << Shown("23.67", "188.52");
    QTest::newRow("a day of the month before")
        << 0 << 0 << QDate(2009, 10, 26) << Shown("26.88", "188.78");
}

// A cell's action selects its date as a click does, and the window recalculates at once.
void AccessibilityTest::dayCellSelectsItsDate() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QDate, date);
    QFETCH(QStringList, results);

    QAccessibleInterface* cell =
        Accessible(form->MonthCalendar1->dayTable())->tableInterface()->cellAt(row, column);
    QAccessibleActionInterface* actions = cell->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), {QAccessibleActionInterface::toggleAction()});
    ResetResults(*form);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(form->MonthCalendar1->selectedDate(), date);
    QCOMPARE(Results(*form), results);
    QCOMPARE(form->MonthCalendar1->monthShown(), date.month());
}

// The month menu is the month button's child (a popup, it names the application as its parent,
// as Qt's menus do), its months there whether it is open or not; a
// month's Press picks it, and the action that opens the menu does not wait for it to close.
void AccessibilityTest::monthMenuOnTheBus() {
    QAccessibleInterface* button = Accessible(form->MonthCalendar1->monthButton());
    QCOMPARE(button->childCount(), 1);
    QAccessibleInterface* menu = button->child(0);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QCOMPARE(menu->childCount(), 12);
    QAccessibleInterface* february = menu->child(1);
    QCOMPARE(february->role(), QAccessible::MenuItem);
    QCOMPARE(february->text(QAccessible::Name), QLocale().standaloneMonthName(2));

    ResetResults(*form);
    RunAction(*february, QAccessibleActionInterface::pressAction());
    QCOMPARE(form->MonthCalendar1->selectedDate(), QDate(2009, 2, 5));
    QCOMPARE(Results(*form), Shown("24.03", "180.53"));

    QVERIFY(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
    RunAction(*button, QAccessibleActionInterface::showMenuAction());
    QMenu* popup = form->MonthCalendar1->monthMenu();
    QTRY_VERIFY(popup->isVisible());
    popup->close();
}

// Through its value, its two steps and its text, every change a screen reader makes to the
// picker recalculates.
void AccessibilityTest::pickerValueAndSteps_data() {
    QTest::addColumn<std::function<void(QAccessibleInterface&)>>("act");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QStringList>("results");

    using Act = std::function<void(QAccessibleInterface&)>;
    QTest::newRow("value set to 13:00")
        << Act([](QAccessibleInterface& p) { p.valueInterface()->setCurrentValue(13 * 3600); })
        << QTime(13, 0) << Shown("20.97", "203.86");
    QTest::newRow("Increase: an hour on") << Act([](QAccessibleInterface& p) {
        RunAction(p, QAccessibleActionInterface::increaseAction());
    }) << QTime(13, 0) << Shown("20.97", "203.86");
    QTest::newRow("Decrease twice from 14:00") << Act([](QAccessibleInterface& p) {
        p.valueInterface()->setCurrentValue(16 * 3600);
        RunAction(p, QAccessibleActionInterface::decreaseAction());
        RunAction(p, QAccessibleActionInterface::decreaseAction());
    }) << QTime(14, 0) << Shown("16.01", "218.15");
    QTest::newRow("text replaced") << Act([](QAccessibleInterface& p) {
        QAccessibleEditableTextInterface* editable = p.editableTextInterface();
        QAccessibleTextInterface* text = p.textInterface();
        QVERIFY(editable && text);
        editable->replaceText(0, text->characterCount(), QStringLiteral("13:00:00"));
    }) << QTime(13, 0) << Shown("20.97", "203.86");
}

void AccessibilityTest::pickerValueAndSteps() {
    QFETCH(std::function<void(QAccessibleInterface&)>, act);
    QFETCH(QTime, time);
    QFETCH(QStringList, results);

    QAccessibleInterface* picker = Accessible(form->DateTimePicker1);
    QAccessibleValueInterface* value = picker->valueInterface();
    QAccessibleTextInterface* text = picker->textInterface();
    QVERIFY(value && text && picker->editableTextInterface());
    QCOMPARE(value->currentValue().toInt(), 12 * 3600);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 24 * 3600 - 1);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("12:00:00"));
    ResetResults(*form);
    act(*picker);
    QCOMPARE(form->DateTimePicker1->time(), time);
    QCOMPARE(value->currentValue().toInt(), QTime(0, 0).secsTo(time));
    QCOMPARE(Results(*form), results);
}

// The calendar's year field ("Rok") as a screen reader sets it: its value or its text turn the
// page to that year at once, as typing the year and Enter do, and the window recalculates.
void AccessibilityTest::yearValueAndText_data() {
    QTest::addColumn<std::function<void(QAccessibleInterface&)>>("act");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("results");

    using Act = std::function<void(QAccessibleInterface&)>;
    QTest::newRow("value set to 2010")
        << Act([](QAccessibleInterface& y) { y.valueInterface()->setCurrentValue(2010); })
        << QDate(2010, 11, 5) << Shown("23.74", "188.53");
    QTest::newRow("text replaced by 2010") << Act([](QAccessibleInterface& y) {
        QAccessibleEditableTextInterface* editable = y.editableTextInterface();
        QAccessibleTextInterface* text = y.textInterface();
        QVERIFY(editable && text);
        editable->replaceText(0, text->characterCount(), QStringLiteral("2010"));
    }) << QDate(2010, 11, 5) << Shown("23.74", "188.53");
    QTest::newRow("value set to the year shown: no change")
        << Act([](QAccessibleInterface& y) { y.valueInterface()->setCurrentValue(2009); })
        << QDate(2009, 11, 5) << QStringList{QStringLiteral("0"), QStringLiteral("0")};
}

void AccessibilityTest::yearValueAndText() {
    QFETCH(std::function<void(QAccessibleInterface&)>, act);
    QFETCH(QDate, date);
    QFETCH(QStringList, results);

    QAccessibleInterface* year = Accessible(form->MonthCalendar1->yearField());
    QVERIFY(year && year->valueInterface());
    QCOMPARE(year->text(QAccessible::Name), QStringLiteral("Rok"));
    QCOMPARE(year->valueInterface()->currentValue().toInt(), 2009);
    ResetResults(*form);
    act(*year);
    QCOMPARE(form->MonthCalendar1->selectedDate(), date);
    QCOMPARE(year->valueInterface()->currentValue().toInt(), date.year());
    QCOMPARE(Results(*form), results);
}

int main(int argc, char** argv) {
    Application app(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
