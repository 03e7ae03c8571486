// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What recalculates and what does not: the start, each input as a user changes it, Enter on
// Button1 and the tab order.

#include "window_fixture.h"
#include "window_suites.h"

#include <QClipboard>
#include <QTimeZone>

class BindingsTest : public WindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(openExampleWindow()); }
    void cleanup() { form.reset(); }

    void startUp();
    void firstResultAtStart_data();
    void firstResultAtStart();
    void laterShowingRunsNothing();
    void boundInputRecalculates_data();
    void boundInputRecalculates();
    void valueBeyondRangeComputes();
    void resultsInTheRegionalDecimalSeparator();
    void tabCycle_data();
    void tabCycle();
    void enterOnlyOnButton1_data();
    void enterOnlyOnButton1();
};

void BindingsTest::startUp() {
    TForm1 fresh;
    fresh.FormCreate();
    // FormCreate puts in the date and time of now in Poland, whatever zone the machine's clock is
    // set to (the suite runs under several), ticks the box exactly while summer time is in force
    // there, and recalculates nothing.
    const QTimeZone poland("Europe/Warsaw");
    QVERIFY(poland.isValid());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime there = now.toTimeZone(poland);
    QCOMPARE(ResultsOf(fresh), NoResults);
    const QDateTime shown(fresh.MonthCalendar1->selectedDate(), fresh.DateTimePicker1->time(),
                          poland);
    QVERIFY2(qAbs(shown.secsTo(there)) <= 2,
             qPrintable(shown.toString(Qt::ISODate) + QStringLiteral(" for ") +
                        there.toString(Qt::ISODate)));
    QCOMPARE(fresh.CheckBox1->isChecked(), poland.isDaylightTime(now));
    // Once shown, the window computes the Sun's position for them: two results of the form
    // "%5.2f" in the regional separator, where the labels read "0" before.
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QTRY_VERIFY(ResultsOf(fresh) != NoResults);
    const QRegularExpression shape(
        QStringLiteral("^ *-?\\d+%1\\d\\d$")
            .arg(QRegularExpression::escape(QString(tarvelin::RegionalDecimalSeparator()))));
    for (const QString& result : ResultsOf(fresh)) {
        QVERIFY2(shape.match(result).hasMatch(), qPrintable(result));
        QVERIFY(result.size() >= 5);
    }
    QVERIFY(fresh.Button1->hasFocus());
}

// Each row sets the window's inputs in code before it is first shown (which recalculates
// nothing) and expects what its first showing computes: the results, or the error box of a
// failing run, with the labels left as they were.

// Each row sets the window's inputs in code before it is first shown (which recalculates
// nothing) and expects what its first showing computes: the results, or the error box of a
// failing run, with the labels left as they were.
void BindingsTest::firstResultAtStart_data() {
    QTest::addColumn<Action>("arrange");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("box");

    QTest::newRow("summer time ticked")
        << Action([](WindowFixture& t) { t.form->CheckBox1->setChecked(true); })
        << Shown("23.79", "172.75") << QString();
    QTest::newRow("a field that is no number") << Action([](WindowFixture& t) {
        const QSignalBlocker quiet(t.form->Edit10); // the text alone, without its recalculation
        t.form->Edit10->setText(QStringLiteral("x"));
    }) << NoResults << QStringLiteral("'x' is not a valid integer value.");
}

void BindingsTest::firstResultAtStart() {
    QFETCH(Action, arrange);
    QFETCH(QStringList, shown);
    QFETCH(QString, box);

    BoxWatcher boxes;
    form = std::make_unique<TForm1>();
    form->FormCreate();
    SetDateInCode(*form, ExampleDate);
    SetTimeInCode(*form, ExampleTime);
    QVERIFY(perform(arrange));
    QCOMPARE(results(), NoResults);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (box.isEmpty()) {
        QTRY_COMPARE(results(), shown);
        QVERIFY(boxes.seen.isEmpty());
    } else {
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().caption, QStringLiteral("Tarvelin"));
        QCOMPARE(boxes.seen.first().text, box);
        QCOMPARE(results(), shown);
    }
}

void BindingsTest::laterShowingRunsNothing() {
    // Hidden and shown again, the window keeps what its labels show.
    form->hide();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    QCOMPARE(results(), NoResults);
}

// Each row arranges the window (the labels are reset to "0" afterwards), acts as a user would
// and expects the results the recalculation then shows, or "0" and "0" where nothing may run,
// and the error box the run shows, if any. A binding deleted or tied to the wrong signal fails.

// Each row arranges the window (the labels are reset to "0" afterwards), acts as a user would
// and expects the results the recalculation then shows, or "0" and "0" where nothing may run,
// and the error box the run shows, if any. A binding deleted or tied to the wrong signal fails.
void BindingsTest::boundInputRecalculates_data() {
    QTest::addColumn<Action>("arrange");
    QTest::addColumn<Action>("act");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("box");

    const Action nothing = [](WindowFixture&) {};
    const QStringList example = ExampleResults();
    const QString noBox;
    QTest::newRow("Button1 Enter")
        << nothing << Action([](WindowFixture& t) { t.key(Qt::Key_Return); }) << example << noBox;
    QTest::newRow("Button1 Space")
        << nothing << Action([](WindowFixture& t) { t.key(Qt::Key_Space); }) << example << noBox;
    QTest::newRow("calendar click on another day") << Action([](WindowFixture& t) {
        SetDateInCode(*t.form, {2009, 11, 4});
    }) << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayCentre(5)); })
                                                   << example << noBox;
    QTest::newRow("calendar click on the selected day") << nothing << Action([](WindowFixture& t) {
        t.click(t.calendarViewport(), t.dayCentre(5));
    }) << example << noBox;
    QTest::newRow("calendar click on the day names") << nothing << Action([](WindowFixture& t) {
        t.click(t.calendarViewport(), t.dayNameCentre());
    }) << example << noBox;
    QTest::newRow("calendar next-month arrow") << Action([](WindowFixture& t) {
        SetDateInCode(*t.form, {2009, 10, 5});
    }) << Action([](WindowFixture& t) { t.click(t.nextMonthButton()); })
                                               << example << noBox;
    QTest::newRow("calendar month menu") << Action([](WindowFixture& t) {
        SetDateInCode(*t.form, {2009, 3, 5});
    }) << Action([](WindowFixture& t) { QVERIFY(t.chooseMonth(11, true)); })
                                         << example << noBox;
    QTest::newRow("calendar year typed, click elsewhere") << Action([](WindowFixture& t) {
        SetDateInCode(*t.form, {2012, 11, 5});
        t.editYear();
        t.type(QStringLiteral("2009"));
    }) << Action([](WindowFixture& t) {
        t.click(t.form.get(), {100, 100});
    }) << example << noBox;
    QTest::newRow("calendar year typed, click into a field") << Action([](WindowFixture& t) {
        SetDateInCode(*t.form, {2012, 11, 5});
        t.editYear();
        t.type(QStringLiteral("2009"));
    }) << Action([](WindowFixture& t) { t.click(t.form->Edit10); })
                                                             << example << noBox;
    QTest::newRow("picker typed hour") << Action([](WindowFixture& t) {
        SetTimeInCode(*t.form, {11, 0});
        t.focusPickerHour();
    }) << Action([](WindowFixture& t) { t.type(QStringLiteral("12")); })
                                       << example << noBox;
    QTest::newRow("picker up arrow") << Action([](WindowFixture& t) {
        SetTimeInCode(*t.form, {11, 0});
        t.focusPickerHour();
    }) << Action([](WindowFixture& t) {
        t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
    }) << example << noBox;
    QTest::newRow("picker Down key") << Action([](WindowFixture& t) {
        SetTimeInCode(*t.form, {13, 0});
        t.focusPickerHour();
    }) << Action([](WindowFixture& t) { t.key(Qt::Key_Down); })
                                     << example << noBox;
    // A digit that could still take a second one waits in the picker's text until Qt commits
    // it: Tab, Enter, or the focus leaving then recalculate with the time the picker shows.
    // The example's place and date at 23:05 and 23:00, winter time.
    const QStringList at2305 = Shown("-55.46", "350.40");
    const QStringList at2300 = Shown("-55.31", "348.30");
    const auto halfTyped = [](QTime start, QDateTimeEdit::Section section, const char* digits) {
        return Action([=](WindowFixture& t) {
            SetTimeInCode(*t.form, start);
            t.focusPickerHour();
            t.form->DateTimePicker1->setSelectedSection(section);
            t.type(QString::fromLatin1(digits));
        });
    };
    const Action tab = [](WindowFixture& t) { t.key(Qt::Key_Tab); };
    QTest::newRow("picker 23, then 5 half-typed, Tab")
        << halfTyped({12, 0, 10}, QDateTimeEdit::HourSection, "235") << tab << at2305 << noBox;
    QTest::newRow("picker 23, then 5 half-typed, Enter")
        << halfTyped({12, 0, 10}, QDateTimeEdit::HourSection, "235")
        << Action([](WindowFixture& t) { t.key(Qt::Key_Return); }) << at2305 << noBox;
    QTest::newRow("picker 23, then 5 half-typed, a click into a field")
        << halfTyped({12, 0, 10}, QDateTimeEdit::HourSection, "235")
        << Action([](WindowFixture& t) { t.click(t.form->Edit10); }) << at2305 << noBox;
    QTest::newRow("picker minutes 0 half-typed, Tab")
        << halfTyped({23, 5}, QDateTimeEdit::MinuteSection, "0") << tab << at2300 << noBox;
    QTest::newRow("picker seconds 1 half-typed, Tab")
        << halfTyped({23, 5}, QDateTimeEdit::SecondSection, "1") << tab << at2305 << noBox;
    QTest::newRow("check box by mouse")
        << Action([](WindowFixture& t) { t.form->CheckBox1->setChecked(true); })
        << Action([](WindowFixture& t) { t.click(t.form->CheckBox1); }) << example << noBox;
    QTest::newRow("check box by Space") << Action([](WindowFixture& t) {
        t.form->CheckBox1->setChecked(true);
        t.form->CheckBox1->setFocus();
    }) << Action([](WindowFixture& t) { t.key(Qt::Key_Space); })
                                        << example << noBox;
    // What a screen reader or an automation tool does through the accessibility bus.
    QTest::newRow("check box by its accessible toggle action") << Action([](WindowFixture& t) {
        t.form->CheckBox1->setChecked(true);
    }) << Action([](WindowFixture& t) {
        t.toggleThroughAccessibility(QAccessibleActionInterface::toggleAction());
    }) << example << noBox;
    QTest::newRow("check box by its accessible press action") << Action([](WindowFixture& t) {
        t.form->CheckBox1->setChecked(true);
    }) << Action([](WindowFixture& t) {
        t.toggleThroughAccessibility(QAccessibleActionInterface::pressAction());
    }) << example << noBox;
    // The action is answered before the run and its error box.
    QTest::newRow("check box by its accessible toggle action, a field emptied")
        << Action([](WindowFixture& t) { t.form->Edit11->setText(QString()); })
        << Action([](WindowFixture& t) {
               t.toggleThroughAccessibility(QAccessibleActionInterface::toggleAction());
           })
        << NoResults << QStringLiteral("'' is not a valid integer value.");
    QTest::newRow("picker hour clicked, digits typed") << Action([](WindowFixture& t) {
        SetTimeInCode(*t.form, {9, 0});
    }) << Action([](WindowFixture& t) {
        t.clickPickerText(1);
        t.type(QStringLiteral("12"));
    }) << example << noBox;
    QTest::newRow("Edit10 typed digit") << Action([](WindowFixture& t) {
        t.form->Edit10->setText(QStringLiteral("5"));
        t.click(t.form->Edit10);
        t.form->Edit10->end(false);
    }) << Action([](WindowFixture& t) { t.type(QStringLiteral("0")); })
                                        << example << noBox;
    QTest::newRow("Edit11 pasted") << Action([](WindowFixture& t) {
        t.form->Edit11->setText(QStringLiteral("99"));
        t.selectField(t.form->Edit11);
        QGuiApplication::clipboard()->setText(QStringLiteral("16"));
    }) << Action([](WindowFixture& t) { t.key(Qt::Key_V, Qt::ControlModifier); })
                                   << example << noBox;
    QTest::newRow("Edit12 spin up arrow")
        << Action([](WindowFixture& t) { t.form->Edit12->setText(QStringLiteral("18")); })
        << Action([](WindowFixture& t) { t.click(t.form->UpDown7->upButton()); }) << example
        << noBox;
    QTest::newRow("Edit13 spin down arrow")
        << Action([](WindowFixture& t) { t.form->Edit13->setText(QStringLiteral("2")); })
        << Action([](WindowFixture& t) { t.click(t.form->UpDown8->downButton()); }) << example
        << noBox;
    QTest::newRow("Edit10 Up key") << Action([](WindowFixture& t) {
        t.form->Edit10->setText(QStringLiteral("49"));
        t.click(t.form->Edit10);
    }) << Action([](WindowFixture& t) { t.key(Qt::Key_Up); })
                                   << example << noBox;

    // Unticking recalculates (the rows above), and so does ticking.
    QTest::newRow("check box ticked by mouse")
        << nothing << Action([](WindowFixture& t) { t.click(t.form->CheckBox1); })
        << Shown("23.79", "172.75") << noBox;
    QTest::newRow("Edit10 Backspace") << Action([](WindowFixture& t) {
        t.form->Edit10->setText(QStringLiteral("500"));
        t.click(t.form->Edit10);
        t.form->Edit10->end(false);
    }) << Action([](WindowFixture& t) { t.key(Qt::Key_Backspace); })
                                      << example << noBox;
    QTest::newRow("Edit10 text set in code")
        << Action([](WindowFixture& t) { t.form->Edit10->setText(QStringLiteral("5")); })
        << Action([](WindowFixture& t) { t.form->Edit10->setText(QStringLiteral("50")); })
        << example << noBox;
    // The recalculation runs and fails: the labels keep their texts.
    QTest::newRow("Edit12 minus typed over the text")
        << Action([](WindowFixture& t) { t.selectField(t.form->Edit12); })
        << Action([](WindowFixture& t) { t.type(QStringLiteral("-")); }) << NoResults
        << QStringLiteral("'-' is not a valid integer value.");
    // Nothing the user did: no recalculation.
    QTest::newRow("check box ticked in code")
        << nothing << Action([](WindowFixture& t) { t.form->CheckBox1->setChecked(true); })
        << NoResults << noBox;
    QTest::newRow("Edit10 same text set in code") << nothing << Action([](WindowFixture& t) {
        t.form->Edit10->setText(QStringLiteral("50"));
    }) << NoResults << noBox;
}

void BindingsTest::boundInputRecalculates() {
    QFETCH(Action, arrange);
    QFETCH(Action, act);
    QFETCH(QStringList, shown);
    QFETCH(QString, box);

    BoxWatcher boxes;
    QVERIFY(perform(arrange));
    settle();
    resetResults();
    boxes.seen.clear();
    QVERIFY(perform(act));
    settle();
    QCOMPARE(results(), shown);
    QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList() : QStringList{box});
}

void BindingsTest::valueBeyondRangeComputes() {
    BoxWatcher boxes;
    selectField(form->Edit10);
    type(QStringLiteral("95"));
    settle();
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(form->Edit10->text(), QStringLiteral("95"));
    QCOMPARE(results(), Shown("-20.89", "188.36")); // latitude 95.16
}

void BindingsTest::resultsInTheRegionalDecimalSeparator() {
    // Qt's own formatting of the example's numbers in the locale the suite runs in.
    key(Qt::Key_Return);
    const QLocale locale = QLocale::system();
    QCOMPARE(results(),
             QStringList({locale.toString(23.67, 'f', 2), locale.toString(188.52, 'f', 2)}));
    // The run under LC_ALL=pl_PL.UTF-8 must really be Polish, with its decimal comma.
    if (qEnvironmentVariable("LC_ALL").startsWith(u"pl_PL"))
        QCOMPARE(locale.decimalPoint(), QStringLiteral(","));
}

void BindingsTest::tabCycle_data() {
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QStringList>("focus");

    QTest::newRow("Tab") << false
                         << QStringList{"DateTimePicker1", "CheckBox1", "Button1",
                                        "DateTimePicker1"};
    QTest::newRow("Shift+Tab") << true
                               << QStringList{"CheckBox1", "DateTimePicker1", "Button1",
                                              "CheckBox1"};
}

void BindingsTest::tabCycle() {
    QFETCH(bool, backward);
    QFETCH(QStringList, focus);

    QVERIFY(form->Button1->hasFocus());
    for (const QString& name : focus) {
        if (backward)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        else
            key(Qt::Key_Tab);
        auto* expected = form->findChild<QWidget*>(name);
        QVERIFY2(expected->hasFocus(), qPrintable(name));
    }
}

void BindingsTest::enterOnlyOnButton1_data() {
    QTest::addColumn<int>("tabs");
    QTest::addColumn<bool>("recalculates");

    QTest::newRow("right after start") << 0 << true;
    QTest::newRow("after one Tab") << 1 << false;
    QTest::newRow("after two Tabs") << 2 << false;
    QTest::newRow("back on Button1") << 3 << true;
}

void BindingsTest::enterOnlyOnButton1() {
    QFETCH(int, tabs);
    QFETCH(bool, recalculates);

    for (int i = 0; i < tabs; ++i)
        key(Qt::Key_Tab);
    key(Qt::Key_Return);
    QCOMPARE(results() == ExampleResults(), recalculates);
    QCOMPARE(results() == NoResults, !recalculates);
}

TARVELIN_WINDOW_SUITE("bindings", BindingsTest);

#include "bindings_test.moc"
