// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The month calendar as a user works it: clicks, double clicks, page turns by arrow, month
// menu, year field and wheel.
#define QTEST_QPA_MOUSE_HANDLING // mouse input through the window system path: grabs, double clicks

#include "application.h"
#include "window_fixture.h"

class CalendarTest : public WindowFixture {
    Q_OBJECT

private slots:
    void init() { openExampleWindow(); }
    void cleanup() { form.reset(); }

    void calendarClick_data();
    void calendarClick();
    void pageTurn_data();
    void pageTurn();
    void heldArrowReleasedOutside();
};

void CalendarTest::calendarClick_data() {
    QTest::addColumn<Action>("act");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QDate>("date");

    QTest::newRow("click on another day")
        << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayCentre(6)); }) << 1
        << QDate(2009, 11, 6);
    QTest::newRow("click on the selected day")
        << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayCentre(5)); }) << 1
        << ExampleDate;
    QTest::newRow("click on the day names")
        << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayNameCentre()); }) << 1
        << ExampleDate;
    QTest::newRow("double click: its second press is no click")
        << Action([](WindowFixture& t) { t.doubleClick(t.calendarViewport(), t.dayCentre(6)); })
        << 1 << QDate(2009, 11, 6);
    QTest::newRow("two separate clicks") << Action([](WindowFixture& t) {
        t.click(t.calendarViewport(), t.dayCentre(6));
        t.click(t.calendarViewport(), t.dayCentre(7));
    }) << 2 << QDate(2009, 11, 7);
    QTest::newRow("right button") << Action([](WindowFixture& t) {
        QTest::mouseClick(t.calendarViewport(), Qt::RightButton, {}, t.dayCentre(6));
    }) << 0 << ExampleDate;
    QTest::newRow("released outside the calendar") << Action([](WindowFixture& t) {
        QWidget* viewport = t.calendarViewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, t.dayCentre(6));
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            viewport->mapFromGlobal(t.form->mapToGlobal(QPoint(100, 100))));
    }) << 0 << ExampleDate;
    QTest::newRow("pressed outside, released inside") << Action([](WindowFixture& t) {
        QTest::mousePress(t.form.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseRelease(
            t.form.get(), Qt::LeftButton, {},
            t.form->mapFromGlobal(t.calendarViewport()->mapToGlobal(t.dayCentre(6))));
    }) << 0 << ExampleDate;
    QTest::newRow("keyboard moves") << Action([](WindowFixture& t) {
        t.form->MonthCalendar1->setFocus();
        t.key(Qt::Key_Right);
        t.key(Qt::Key_Down);
    }) << 0 << QDate(2009, 11, 13);
    QTest::newRow("date set in code") << Action([](WindowFixture& t) {
        t.form->MonthCalendar1->setSelectedDate({2010, 1, 1});
    }) << 0 << QDate(2010, 1, 1);
}

void CalendarTest::calendarClick() {
    QFETCH(Action, act);
    QFETCH(int, clicks);
    QFETCH(QDate, date);

    // The date the recalculation would read, taken when the click is reported.
    QList<QDate> readAtClick;
    connect(form->MonthCalendar1, &MonthCalendar::userClicked, this,
            [&] { readAtClick << form->MonthCalendar1->selectedDate(); });
    act(*this);
    QCOMPARE(readAtClick.size(), clicks);
    QCOMPARE(form->MonthCalendar1->selectedDate(), date);
    if (clicks > 0)
        QCOMPARE(readAtClick.last(), date);
}

// Turning the calendar's page moves the selected date to the same day of the new month, or to
// the month's last day where it is shorter. A page turned with the mouse counts as a click, the
// keyboard and code never do. Each row arranges (the clicks are counted from then on) and acts.

// Turning the calendar's page moves the selected date to the same day of the new month, or to
// the month's last day where it is shorter. A page turned with the mouse counts as a click, the
// keyboard and code never do. Each row arranges (the clicks are counted from then on) and acts.
void CalendarTest::pageTurn_data() {
    QTest::addColumn<Action>("arrange");
    QTest::addColumn<Action>("act");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QDate>("date");

    const Action nothing = [](WindowFixture&) {};
    const auto selected = [](QDate date) {
        return Action([date](WindowFixture& t) { t.form->MonthCalendar1->setSelectedDate(date); });
    };
    const Action next = [](WindowFixture& t) { t.click(t.nextMonthButton()); };
    const Action previous = [](WindowFixture& t) { t.click(t.previousMonthButton()); };
    const auto yearTyped = [](QDate start, const char* year) {
        return Action([start, year](WindowFixture& t) {
            t.form->MonthCalendar1->setSelectedDate(start);
            t.editYear();
            t.type(QString::fromLatin1(year));
        });
    };

    QTest::newRow("next-month arrow") << nothing << next << 1 << QDate(2009, 12, 5);
    QTest::newRow("previous-month arrow") << nothing << previous << 1 << QDate(2009, 10, 5);
    QTest::newRow("next-month arrow from the 31st: the last day")
        << selected({2010, 1, 31}) << next << 1 << QDate(2010, 2, 28);
    QTest::newRow("previous-month arrow into a leap February")
        << selected({2012, 3, 31}) << previous << 1 << QDate(2012, 2, 29);
    QTest::newRow("next-month arrow into the next year")
        << selected({2009, 12, 31}) << next << 1 << QDate(2010, 1, 31);
    // The second press of a double click is no click, but the page it turns counts.
    QTest::newRow("double click on the next-month arrow")
        << nothing << Action([](WindowFixture& t) { t.doubleClick(t.nextMonthButton()); }) << 2
        << QDate(2010, 1, 5);
    QTest::newRow("month menu, a month over the calendar")
        << nothing << Action([](WindowFixture& t) { QVERIFY(t.chooseMonth(2, false)); }) << 1
        << QDate(2009, 2, 5);
    // The release lands on the menu, outside the calendar.
    QTest::newRow("month menu, a month below the calendar")
        << selected({2009, 1, 31})
        << Action([](WindowFixture& t) { QVERIFY(t.chooseMonth(11, true)); }) << 1
        << QDate(2009, 11, 30);
    QTest::newRow("month menu, the shown month")
        << nothing << Action([](WindowFixture& t) { QVERIFY(t.chooseMonth(11, true)); }) << 1
        << ExampleDate;
    QTest::newRow("month menu closed with Escape") << nothing << Action([](WindowFixture& t) {
        t.inMonthMenu([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    }) << 0 << ExampleDate;
    QTest::newRow("month menu, a click on a day closes it")
        << nothing << Action([](WindowFixture& t) {
               t.inMonthMenu([&t](QMenu& menu) {
                   const QPoint day = t.calendarViewport()->mapToGlobal(t.dayCentre(3));
                   QVERIFY(!menu.geometry().contains(day));
                   t.click(&menu, menu.mapFromGlobal(day));
               });
           })
        << 0 << ExampleDate;
    QTest::newRow("year typed, Enter")
        << yearTyped(ExampleDate, "2012") << Action([](WindowFixture& t) { t.key(Qt::Key_Return); })
        << 0 << QDate(2012, 11, 5);
    QTest::newRow("year typed, Enter: from 29 February to a common year")
        << yearTyped({2012, 2, 29}, "2013")
        << Action([](WindowFixture& t) { t.key(Qt::Key_Return); }) << 0 << QDate(2013, 2, 28);
    // A press outside the year's field ends its editing, and is taken by it.
    QTest::newRow("year typed, a click on the days")
        << yearTyped(ExampleDate, "2012")
        << Action([](WindowFixture& t) { t.click(t.calendarViewport(), t.dayCentre(6)); }) << 1
        << QDate(2012, 11, 5);
    QTest::newRow("year typed, a click outside the calendar")
        << yearTyped(ExampleDate, "2012") << Action([](WindowFixture& t) {
               t.click(t.form.get(), {100, 100});
           })
        << 1 << QDate(2012, 11, 5);
    // The field takes the focus first, and the year's field ends its editing as it loses it.
    QTest::newRow("year typed, a click into a field")
        << yearTyped(ExampleDate, "2012") << Action([](WindowFixture& t) {
               t.click(t.form->Edit12);
               QVERIFY(t.form->Edit12->hasFocus());
           })
        << 1 << QDate(2012, 11, 5);
    QTest::newRow("year typed, a click on the picker's arrow")
        << yearTyped(ExampleDate, "2012") << Action([](WindowFixture& t) {
               t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
               QCOMPARE(t.form->DateTimePicker1->time(), QTime(13, 0));
           })
        << 1 << QDate(2012, 11, 5);
    QTest::newRow("year typed, Tab")
        << yearTyped(ExampleDate, "2012") << Action([](WindowFixture& t) { t.key(Qt::Key_Tab); })
        << 0 << QDate(2012, 11, 5);
    QTest::newRow("year typed, a click on the next-month arrow")
        << yearTyped(ExampleDate, "2012") << next << 1 << QDate(2012, 11, 5);
    QTest::newRow("wheel over the days, down")
        << nothing << Action([](WindowFixture& t) { t.wheelOverDays(-15); }) << 1
        << QDate(2009, 12, 5);
    QTest::newRow("wheel over the days, too little to turn")
        << nothing << Action([](WindowFixture& t) { t.wheelOverDays(-5); }) << 0 << ExampleDate;
    QTest::newRow("Page Down in the days")
        << Action([](WindowFixture& t) { t.form->MonthCalendar1->setFocus(); })
        << Action([](WindowFixture& t) { t.key(Qt::Key_PageDown); }) << 0 << QDate(2009, 12, 5);
    QTest::newRow("page turned in code") << nothing << Action([](WindowFixture& t) {
        t.form->MonthCalendar1->setCurrentPage(2010, 2);
    }) << 0 << QDate(2010, 2, 5);
    QTest::newRow("date in another month set in code")
        << nothing << selected({2011, 6, 30}) << 0 << QDate(2011, 6, 30);
}

void CalendarTest::pageTurn() {
    QFETCH(Action, arrange);
    QFETCH(Action, act);
    QFETCH(int, clicks);
    QFETCH(QDate, date);

    arrange(*this);
    QList<QDate> readAtClick;
    connect(form->MonthCalendar1, &MonthCalendar::userClicked, this,
            [&] { readAtClick << form->MonthCalendar1->selectedDate(); });
    act(*this);
    // A click ended elsewhere is reported once its press has been handled.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(form->MonthCalendar1->selectedDate(), date);
    QCOMPARE(form->MonthCalendar1->yearShown(), date.year());
    QCOMPARE(form->MonthCalendar1->monthShown(), date.month());
    QCOMPARE(readAtClick.size(), clicks);
    if (clicks > 0)
        QCOMPARE(readAtClick.last(), date);
}

void CalendarTest::heldArrowReleasedOutside() {
    // The arrow repeats while held; let go outside the calendar it makes no click, but the
    // pages it turned count as one.
    QList<QDate> readAtClick;
    connect(form->MonthCalendar1, &MonthCalendar::userClicked, this,
            [&] { readAtClick << form->MonthCalendar1->selectedDate(); });
    QToolButton* arrow = nextMonthButton();
    QTest::mousePress(arrow, Qt::LeftButton);
    QTRY_VERIFY(form->MonthCalendar1->selectedDate() >= QDate(2010, 1, 5));
    QTest::mouseRelease(arrow, Qt::LeftButton, {},
                        arrow->mapFromGlobal(form->mapToGlobal(QPoint(100, 100))));
    const QDate date = form->MonthCalendar1->selectedDate();
    QCOMPARE(date.day(), 5);
    QCOMPARE(readAtClick, QList<QDate>{date});
}

int main(int argc, char** argv) {
    Application app(argc, argv);
    CalendarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "calendar_test.moc"
