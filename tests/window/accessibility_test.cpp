// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What a screen reader learns about the main window: each control's accessible name, role and
// description, the captions of the results, and that no control announces an access key.
#include "application.h"
#include "example_window.h"
#include "fixed_point.h"
#include "tform1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The interfaces that stand in the given relation to the object: for QAccessible::Label, the
// labels of the object; for QAccessible::Labelled, what the object labels.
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
        // The groups read as their captions, the blanks at their ends kept.
        {"GroupBox1", QAccessible::Grouping, " Data i czas ", ""},
        {"GroupBox2", QAccessible::Grouping, " Współrzędne lokalizacji ", ""},
        {"GroupBox3", QAccessible::Grouping, " Położenie słońca ", ""},
        {"Label8", QAccessible::StaticText, "Wysokość", ""},
        {"Label13", QAccessible::StaticText, "Azymut", ""},
        // The marks read as the units they stand for, not as the letters they are drawn with.
        {"Label17", QAccessible::StaticText, "stopni", ""},
        {"Label25", QAccessible::StaticText, "stopni", ""},
        {"Label1", QAccessible::StaticText, "stopni", ""},
        {"Label2", QAccessible::StaticText, "stopni", ""},
        {"Label26", QAccessible::StaticText, "setnych", ""},
        {"Label27", QAccessible::StaticText, "setnych", ""},
        // The calendar's arrows show only an icon.
        {"qt_calendar_prevmonth", QAccessible::Button, "Poprzedni miesiąc", ""},
        {"qt_calendar_nextmonth", QAccessible::Button, "Następny miesiąc", ""},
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

int main(int argc, char** argv) {
    Application app(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
