// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The month calendar as a user works it: clicks, double clicks, the keyboard, page turns by
// arrow, month menu, year field and wheel. Every change of the selected date a user makes is
// reported, and every click; a date or page set in code is not.

#include "window_fixture.h"
#include "window_suites.h"

#include <QSpinBox>

class CalendarTest : public WindowFixture {
    Q_OBJECT

    // The dates the recalculation would read, taken each time the calendar reports a change.
    QList<QDate> readAtChange;

    void countChanges() {
        readAtChange.clear();
        connect(form->MonthCalendar1, &MonthCalendar::userChanged, this,
                [this] { readAtChange << form->MonthCalendar1->selectedDate(); });
    }
    // After the action: the calendar shows the date, and reported it (at least once, the last
    // time with that date) or never.
    void expectDate(QDate date, bool reported) {
        QCOMPARE(form->MonthCalendar1->selectedDate(), date);
        QCOMPARE(form->MonthCalendar1->yearShown(), date.year());
        QCOMPARE(form->MonthCalendar1->monthShown(), date.month());
        QCOMPARE(!readAtChange.isEmpty(), reported);
        if (reported)
            QCOMPARE(readAtChange.last(), date);
    }

private slots:
    void init() { QVERIFY(openExampleWindow()); }
    void cleanup() { form.reset(); }

    void partsOfQtsCalendarFound();
    void calendarClick_data();
    void calendarClick();
    void keyboard_data();
    void keyboard();
    void pageTurn_data();
    void pageTurn();
    void heldArrowReleasedOutside();
    void resultsFollowTheDate();
};

void CalendarTest::partsOfQtsCalendarFound() {
    // Qt's calendar is built from parts the window names, steps and watches: a Qt that lacks one
    // fails here (and stops a debug build at start).
    MonthCalendar& calendar = *form->MonthCalendar1;
    QVERIFY(calendar.hasAllParts());
    QCOMPARE(calendar.monthMenu()->actions().size(), 12);
    QCOMPARE(calendar.yearField()->value(), 2009);
    QCOMPARE(calendar.dateAt(0, 0), QDate(2009, 10, 26)); // Monday before 1 November 2009
    QCOMPARE(calendar.dateAt(5, 6), QDate(2009, 12, 6));
}

void CalendarTest::calendarClick_data() {
    QTest::addColumn<Action>("act");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QDate>("date");

    QTest::newRow("click on another day")
        << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayCentre(6)); }) << true
        << QDate(2009, 11, 6);
    QTest::newRow("click on the selected day")
        << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayCentre(5)); }) << true
        << ExampleDate;
    QTest::newRow("click on the day names")
        << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayNameCentre()); })
        << true << ExampleDate;
    QTest::newRow("double click on another day")
        << Action([](WindowFixture& t) { t.doubleClick(t.calendarViewport(), t.dayCentre(6)); })
        << true << QDate(2009, 11, 6);
    QTest::newRow("two separate clicks") << Action([](WindowFixture& t) {
        t.click(t.calendarViewport(), t.dayCentre(6));
        t.click(t.calendarViewport(), t.dayCentre(7));
    }) << true << QDate(2009, 11, 7);
    QTest::newRow("right button") << Action([](WindowFixture& t) {
        QTest::mouseClick(t.calendarViewport(), Qt::RightButton, {}, t.dayCentre(6));
    }) << false << ExampleDate;
    QTest::newRow("released outside the calendar") << Action([](WindowFixture& t) {
        QWidget* viewport = t.calendarViewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, t.dayCentre(6));
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            viewport->mapFromGlobal(t.form->mapToGlobal(QPoint(100, 100))));
    }) << false << ExampleDate;
    QTest::newRow("pressed outside, released inside") << Action([](WindowFixture& t) {
        QTest::mousePress(t.form.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseRelease(
            t.form.get(), Qt::LeftButton, {},
            t.form->mapFromGlobal(t.calendarViewport()->mapToGlobal(t.dayCentre(6))));
    }) << false << ExampleDate;
    QTest::newRow("date set in code") << Action([](WindowFixture& t) {
        SetDateInCode(*t.form, {2010, 1, 1});
    }) << false << QDate(2010, 1, 1);
}

void CalendarTest::calendarClick() {
    QFETCH(Action, act);
    QFETCH(bool, reported);
    QFETCH(QDate, date);

    countChanges();
    QVERIFY(perform(act));
    expectDate(date, reported);
}

// The keys of the day table, from 5 November 2009.
void CalendarTest::keyboard_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QDate>("date");

    using K = QList<QKeyCombination>;
    QTest::newRow("Right, Down") << K{Qt::Key_Right, Qt::Key_Down} << QDate(2009, 11, 13);
    QTest::newRow("Left") << K{Qt::Key_Left} << QDate(2009, 11, 4);
    QTest::newRow("Up into October") << K{Qt::Key_Up} << QDate(2009, 10, 29);
    QTest::newRow("Page Up") << K{Qt::Key_PageUp} << QDate(2009, 10, 5);
    QTest::newRow("Page Down") << K{Qt::Key_PageDown} << QDate(2009, 12, 5);
    QTest::newRow("Home") << K{Qt::Key_Home} << QDate(2009, 11, 1);
    QTest::newRow("End") << K{Qt::Key_End} << QDate(2009, 11, 30);
    QTest::newRow("Ctrl+Home") << K{Qt::ControlModifier | Qt::Key_Home} << QDate(2009, 11, 1);
    QTest::newRow("Ctrl+End") << K{Qt::ControlModifier | Qt::Key_End} << QDate(2009, 11, 30);
}

void CalendarTest::keyboard() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QDate, date);

    form->MonthCalendar1->setFocus();
    countChanges();
    for (const QKeyCombination key : keys)
        QTest::keyClick(window(), key.key(), key.keyboardModifiers());
    expectDate(date, true);
    QCOMPARE(readAtChange.size(), keys.size());
}

// Turning the calendar's page moves the selected date to the same day of the new month, or to
// the month's last day where it is shorter, and is a change like any other; a page turned in
// code is not. Each row arranges (the changes are counted from then on) and acts.
void CalendarTest::pageTurn_data() {
    QTest::addColumn<Action>("arrange");
    QTest::addColumn<Action>("act");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QDate>("date");

    const Action nothing = [](WindowFixture&) {};
    const auto selected = [](QDate date) {
        return Action([date](WindowFixture& t) { SetDateInCode(*t.form, date); });
    };
    const Action next = [](WindowFixture& t) { t.click(t.nextMonthButton()); };
    const Action previous = [](WindowFixture& t) { t.click(t.previousMonthButton()); };
    const auto yearTyped = [](QDate start, const char* year) {
        return Action([start, year](WindowFixture& t) {
            SetDateInCode(*t.form, start);
            t.editYear();
            t.type(QString::fromLatin1(year));
        });
    };
    const auto key = [](Qt::Key k) { return Action([k](WindowFixture& t) { t.key(k); }); };

    QTest::newRow("next-month arrow") << nothing << next << true << QDate(2009, 12, 5);
    QTest::newRow("previous-month arrow") << nothing << previous << true << QDate(2009, 10, 5);
    QTest::newRow("next-month arrow from the 31st: the last day")
        << selected({2010, 1, 31}) << next << true << QDate(2010, 2, 28);
    QTest::newRow("previous-month arrow into a leap February")
        << selected({2012, 3, 31}) << previous << true << QDate(2012, 2, 29);
    QTest::newRow("next-month arrow into the next year")
        << selected({2009, 12, 31}) << next << true << QDate(2010, 1, 31);
    QTest::newRow("double click on the next-month arrow")
        << nothing << Action([](WindowFixture& t) { t.doubleClick(t.nextMonthButton()); }) << true
        << QDate(2010, 1, 5);
    QTest::newRow("month menu, a month over the calendar")
        << nothing << Action([](WindowFixture& t) { QVERIFY(t.chooseMonth(2, false)); }) << true
        << QDate(2009, 2, 5);
    // The release lands on the menu, outside the calendar.
    QTest::newRow("month menu, a month below the calendar")
        << selected({2009, 1, 31})
        << Action([](WindowFixture& t) { QVERIFY(t.chooseMonth(11, true)); }) << true
        << QDate(2009, 11, 30);
    QTest::newRow("month menu by keys") << nothing << Action([](WindowFixture& t) {
        t.inMonthMenu([](QMenu& menu) {
            QAction* december = menu.actions().last();
            for (int i = 0; i < 12 && menu.activeAction() != december; ++i)
                QTest::keyClick(&menu, Qt::Key_Down);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
    }) << true << QDate(2009, 12, 5);
    // Nothing changes: there is nothing to recalculate.
    QTest::newRow("month menu, the shown month")
        << nothing << Action([](WindowFixture& t) { QVERIFY(t.chooseMonth(11, true)); }) << false
        << ExampleDate;
    QTest::newRow("month menu closed with Escape") << nothing << Action([](WindowFixture& t) {
        t.inMonthMenu([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    }) << false << ExampleDate;
    QTest::newRow("month menu, a click on a day closes it")
        << nothing << Action([](WindowFixture& t) {
               t.inMonthMenu([&t](QMenu& menu) {
                   const QPoint day = t.calendarViewport()->mapToGlobal(t.dayCentre(3));
                   QVERIFY(!menu.geometry().contains(day));
                   t.click(&menu, menu.mapFromGlobal(day));
               });
           })
        << false << ExampleDate;
    QTest::newRow("year typed, Enter")
        << yearTyped(ExampleDate, "2012") << key(Qt::Key_Return) << true << QDate(2012, 11, 5);
    QTest::newRow("year typed, Enter: from 29 February to a common year")
        << yearTyped({2012, 2, 29}, "2013") << key(Qt::Key_Return) << true << QDate(2013, 2, 28);
    QTest::newRow("year 1600 typed, Enter")
        << yearTyped(ExampleDate, "1600") << key(Qt::Key_Return) << true << QDate(1600, 11, 5);
    QTest::newRow("year typed, Tab")
        << yearTyped(ExampleDate, "2012") << key(Qt::Key_Tab) << true << QDate(2012, 11, 5);
    // Escape takes the typed year back.
    QTest::newRow("year typed, Escape")
        << yearTyped(ExampleDate, "2012") << key(Qt::Key_Escape) << false << ExampleDate;
    // A press outside the year's field ends its editing.
    QTest::newRow("year typed, a click on the days")
        << yearTyped(ExampleDate, "2012")
        << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayCentre(6)); }) << true
        << QDate(2012, 11, 5);
    QTest::newRow("year typed, a click outside the calendar")
        << yearTyped(ExampleDate, "2012") << Action([](WindowFixture& t) {
               t.click(t.form.get(), {100, 100});
           })
        << true << QDate(2012, 11, 5);
    QTest::newRow("year typed, a click into a field")
        << yearTyped(ExampleDate, "2012") << Action([](WindowFixture& t) {
               t.click(t.form->Edit12);
               QVERIFY(t.form->Edit12->hasFocus());
           })
        << true << QDate(2012, 11, 5);
    QTest::newRow("year typed, a click on the picker's arrow")
        << yearTyped(ExampleDate, "2012") << Action([](WindowFixture& t) {
               t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
               QCOMPARE(t.form->DateTimePicker1->time(), QTime(13, 0));
           })
        << true << QDate(2012, 11, 5);
    QTest::newRow("year typed, a click on the next-month arrow")
        << yearTyped(ExampleDate, "2012") << next << true << QDate(2012, 11, 5);
    QTest::newRow("wheel over the days, down")
        << nothing << Action([](WindowFixture& t) { t.wheelOverDays(-15); }) << true
        << QDate(2009, 12, 5);
    QTest::newRow("wheel over the days, too little to turn")
        << nothing << Action([](WindowFixture& t) { t.wheelOverDays(-5); }) << false << ExampleDate;
    // The calendar is Qt's: its slots, called by pointer or by name, turn the page as its arrows
    // do, and the start alone sets a date, with the signals blocked.
    QTest::newRow("page turned through the base class") << nothing << Action([](WindowFixture& t) {
        static_cast<QCalendarWidget*>(t.form->MonthCalendar1)->setCurrentPage(2010, 2);
    }) << true << QDate(2010, 2, 5);
    QTest::newRow("next month shown by the slot's name") << nothing << Action([](WindowFixture& t) {
        QVERIFY(QMetaObject::invokeMethod(t.form->MonthCalendar1, "showNextMonth"));
    }) << true << QDate(2009, 12, 5);
    QTest::newRow("date in another month set in code")
        << nothing << selected({2011, 6, 30}) << false << QDate(2011, 6, 30);
}

void CalendarTest::pageTurn() {
    QFETCH(Action, arrange);
    QFETCH(Action, act);
    QFETCH(bool, reported);
    QFETCH(QDate, date);

    QVERIFY(perform(arrange));
    countChanges();
    QVERIFY(perform(act));
    expectDate(date, reported);
}

void CalendarTest::heldArrowReleasedOutside() {
    // The arrow repeats while held: every page it turns is a change, and letting go outside the
    // calendar adds no click.
    countChanges();
    QToolButton* arrow = nextMonthButton();
    QTest::mousePress(arrow, Qt::LeftButton);
    QTRY_VERIFY(form->MonthCalendar1->selectedDate() >= QDate(2010, 1, 5));
    QTest::mouseRelease(arrow, Qt::LeftButton, {},
                        arrow->mapFromGlobal(form->mapToGlobal(QPoint(100, 100))));
    const QDate date = form->MonthCalendar1->selectedDate();
    QCOMPARE(date.day(), 5);
    QCOMPARE(readAtChange.last(), date);
    QCOMPARE(readAtChange.size(), (date.year() - 2009) * 12 + date.month() - 11);
}

void CalendarTest::resultsFollowTheDate() {
    // The window's results, not the signal alone: after any change they are the Sun's position
    // for the date shown. The example's place and time on 5 December 2009 and 5 December 2012.
    form->MonthCalendar1->setFocus();
    key(Qt::Key_PageDown);
    QCOMPARE(results(), Shown("17.21", "186.14"));
    editYear();
    type(QStringLiteral("2012"));
    key(Qt::Key_Return);
    QCOMPARE(results(), Shown("17.18", "186.11"));
}

TARVELIN_WINDOW_SUITE("calendar", CalendarTest);

#include "calendar_test.moc"
