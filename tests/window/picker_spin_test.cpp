// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The time picker and the four spin controls: every change a user makes, and the steps at the
// ends of the ranges.

#include "window_fixture.h"
#include "window_suites.h"

#include <QScopeGuard>

// Drives the picker and the spin controls with simulated keys and clicks, then compares what the
// user would see with what the window reports. The rows of pickerChange() carry an Action, a
// function that gets the fixture as its argument, because the data slots run before init() has
// opened a window. pickerChange() counts the userChanged signals, while spinStep() watches the
// buddy's text and the result labels, which init() has reset so that a recalculation shows.
// pickerInEveryLocale() replaces the window from init() with one built under the row's locale.
class PickerSpinTest : public WindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(openExampleWindow()); }
    void cleanup() { form.reset(); }

    void pickerChange_data();
    void pickerChange();
    void pickerInEveryLocale_data();
    void pickerInEveryLocale();
    void spinStep_data();
    void spinStep();
};

void PickerSpinTest::pickerChange_data() {
    QTest::addColumn<Action>("act");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QTime>("time");

    const auto up = [](WindowFixture& t) {
        t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
    };
    // The count is of reported changes, not of new values: each of the two digits reports one,
    // although 12 is typed over 12.
    QTest::newRow("digits typed, same value")
        << Action([](WindowFixture& t) { t.type(QStringLiteral("12")); }) << 2 << QTime(12, 0);
    QTest::newRow("digits typed, new value")
        << Action([](WindowFixture& t) { t.type(QStringLiteral("09")); }) << 2 << QTime(9, 0);
    QTest::newRow("up arrow") << Action(up) << 1 << QTime(13, 0);
    QTest::newRow("down arrow") << Action([](WindowFixture& t) {
        t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxDown));
    }) << 1 << QTime(11, 0);
    // A double click carries two presses, and each must step: 12 to 13 to 14.
    QTest::newRow("double click on the up arrow: two steps") << Action([](WindowFixture& t) {
        t.doubleClick(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
    }) << 2 << QTime(14, 0);
    QTest::newRow("Up key") << Action([](WindowFixture& t) { t.key(Qt::Key_Up); }) << 1
                            << QTime(13, 0);
    // 23:00 is set in code, which reports nothing, so the single change is the Up key's.
    QTest::newRow("Up key at 23 wraps") << Action([](WindowFixture& t) {
        SetTimeInCode(*t.form, {23, 0});
        t.key(Qt::Key_Up);
    }) << 1 << QTime(0, 0);
    QTest::newRow("Enter") << Action([](WindowFixture& t) { t.key(Qt::Key_Return); }) << 0
                           << QTime(12, 0);
    // A single click selects the section under it, as Tab does for the first one: the digits
    // typed next replace it.
    QTest::newRow("hour clicked from another control, digits typed")
        << Action([](WindowFixture& t) {
               // pickerChange() has already focused the picker with its hour selected; moving the
               // focus away first makes the click itself do the selecting.
               t.form->Button1->setFocus();
               t.clickPickerText(1);
               t.type(QStringLiteral("09"));
           })
        << 2 << QTime(9, 0);
    QTest::newRow("minutes clicked, digits typed") << Action([](WindowFixture& t) {
        // Positions count the cursor places in "12:00:00": 1 is between the hour digits, 4 between
        // the minute digits and 7 between the second digits.
        t.clickPickerText(4);
        t.type(QStringLiteral("45"));
    }) << 2 << QTime(12, 45);
    // No two-digit second starts with 7, so the one digit completes the section and no later
    // commit adds a change.
    QTest::newRow("seconds clicked, a digit typed") << Action([](WindowFixture& t) {
        t.clickPickerText(7);
        t.type(QStringLiteral("7"));
    }) << 1 << QTime(12, 0, 7);
    // "2" and "5" could take a second digit: the time takes them once Tab commits them, and the
    // last change reads the time shown.
    QTest::newRow("23, then 5 half-typed, Tab") << Action([](WindowFixture& t) {
        // Three digits and the commit by Tab make the four changes. 23 fills the hour and the
        // typing moves on to the minutes, where 5 waits for a second digit until Tab turns it into
        // 05.
        t.type(QStringLiteral("235"));
        t.key(Qt::Key_Tab);
    }) << 4 << QTime(23, 5);
    QTest::newRow("5 half-typed in the seconds, the focus taken away")
        << Action([](WindowFixture& t) {
               // The digit reports one change and the loss of focus, which commits it, the second.
               t.form->DateTimePicker1->setSelectedSection(QDateTimeEdit::SecondSection);
               t.type(QStringLiteral("5"));
               t.form->CheckBox1->setFocus(Qt::TabFocusReason);
           })
        << 2 << QTime(12, 0, 5);
    QTest::newRow("hour clicked, nothing typed")
        << Action([](WindowFixture& t) { t.clickPickerText(1); }) << 0 << QTime(12, 0);
    QTest::newRow("time set in code") << Action([](WindowFixture& t) {
        SetTimeInCode(*t.form, {8, 30});
    }) << 0 << QTime(8, 30);
}

void PickerSpinTest::pickerChange() {
    QFETCH(Action, act);
    QFETCH(int, changes);
    QFETCH(QTime, time);

    // Comes before the connection and the action: rows that only type digits rely on the hour
    // being selected, and whatever focusing does is not counted.
    focusPickerHour();
    // The time the recalculation would read, taken when the change is reported.
    QList<QTime> readAtChange;
    connect(form->DateTimePicker1, &TimePicker::userChanged, this,
            [&] { readAtChange << form->DateTimePicker1->time(); });
    QVERIFY(perform(act));
    QCOMPARE(readAtChange.size(), changes);
    QCOMPARE(form->DateTimePicker1->time(), time);
    // Rows without a change leave the list empty, and last() must not be called on an empty list.
    if (changes > 0)
        QCOMPARE(readAtChange.last(), time);
}

void PickerSpinTest::spinStep_data() {
    QTest::addColumn<QString>("upDown");
    // The start is put into the buddy as text, so a row can begin from something that is no valid
    // position, such as "95", an empty text or "$A".
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("text");

    QTest::newRow("up") << "UpDown3"
                        << "50" << +1 << false << "51";
    QTest::newRow("90 upward stays 90") << "UpDown3"
                                        << "90" << +1 << false << "90";
    QTest::newRow("0 downward stays 0") << "UpDown3"
                                        << "0" << -1 << false << "0";
    QTest::newRow("-180 downward stays -180") << "UpDown7"
                                              << "-180" << -1 << false << "-180";
    QTest::newRow("180 upward stays 180") << "UpDown7"
                                          << "180" << +1 << false << "180";
    QTest::newRow("99 upward stays 99, no wrap") << "UpDown6"
                                                 << "99" << +1 << false << "99";
    QTest::newRow("-1 downward to -2") << "UpDown7"
                                       << "-1" << -1 << false << "-2";
    QTest::newRow("double click: two steps") << "UpDown8"
                                             << "1" << +1 << true << "3";
    // The first step reaches 90 and the second stays there.
    QTest::newRow("double click near the end") << "UpDown3"
                                               << "89" << +1 << true << "90";
    // One step up from 95 would be 96; the result is held to the maximum of 90.
    QTest::newRow("typed beyond the range: back into it") << "UpDown3"
                                                          << "95" << +1 << false << "90";
    // An empty text gives no number to step from, so the step starts at the position the window
    // opened with, 16, and gives 17.
    QTest::newRow("no number: from the last position") << "UpDown6"
                                                       << "" << +1 << false << "17";
    // "$A" is read as 10, and the step writes its result back in decimal.
    QTest::newRow("hexadecimal number") << "UpDown6"
                                        << "$A" << +1 << false << "11";
}

void PickerSpinTest::spinStep() {
    QFETCH(QString, upDown);
    QFETCH(QString, start);
    QFETCH(int, direction);
    QFETCH(bool, doubleClick);
    QFETCH(QString, text);

    BoxWatcher boxes; // an empty start text shows the conversion box
    auto* spin = form->findChild<UpDown*>(upDown);
    spin->buddy()->setText(start);
    // Done after the start text is set, because that change may itself recalculate; from here on,
    // anything but "0" in the labels comes from the click.
    resetResults();
    // The spy is also created after the start text is set, so it records only what the click
    // changes.
    QSignalSpy spy(spin->buddy(), &QLineEdit::textChanged);
    QToolButton* arrow = direction > 0 ? spin->upButton() : spin->downButton();
    // this-> is needed because the bool fetched above hides the fixture's method of the same name.
    if (doubleClick)
        this->doubleClick(arrow);
    else
        click(arrow);
    settle();
    QCOMPARE(spin->buddy()->text(), text);
    // Holds for every row, including the one that starts from an empty text.
    QVERIFY(boxes.seen.isEmpty());
    const bool changed = text != start;
    // A step held at the end of a range, such as 90 upward, must not even emit textChanged, while
    // 95 falling back to 90 counts as a change.
    QCOMPARE(spy.isEmpty(), !changed);
    // An unchanged text runs no recalculation.
    QCOMPARE(results() != NoResults, changed);
}

// The picker shows the whole time on the 24-hour clock in any locale, in Latin digits (the
// window's faces have no others), within its field; 12:00 typed is noon.
void PickerSpinTest::pickerInEveryLocale_data() {
    QTest::addColumn<QString>("locale");
    // The list mixes a 12-hour locale (en_US) with ones that have digits of their own, such as
    // Arabic and Persian.
    for (const char* name : {"en_US", "ar_EG", "fa_IR", "hi_IN", "pl_PL", "de_DE"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void PickerSpinTest::pickerInEveryLocale() {
    QFETCH(QString, locale);

    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    // Failed checks return early from this slot; the guard restores the default locale on those
    // paths too, so the following rows do not run in this one.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    // The window init() opened was built under the previous default locale, so a new one is needed
    // after the change.
    form = std::make_unique<TForm1>();
    QVERIFY(ShowWithExampleDateAndTime(*form));
    TimePicker* picker = form->DateTimePicker1;
    QCOMPARE(picker->displayFormat(), QStringLiteral("HH:mm:ss"));

    // Every time of the day, drawn as the picker draws it, fits its text field.
    const QFontMetrics metrics(picker->font());
    const int room = picker->textField()->width() - 4; // the field's own margins
    // Runs through all 86,400 times from 00:00:00 to 23:59:59, so no assumption is needed about
    // which digits are the widest.
    for (int second = 0; second < 24 * 60 * 60; ++second) {
        const QString text =
            picker->locale().toString(QTime(0, 0).addSecs(second), TimePicker::DisplayFormat);
        if (metrics.horizontalAdvance(text) > room)
            QFAIL(qPrintable(QStringLiteral("%1 is %2 px wide; the field has %3 px")
                                 .arg(text)
                                 .arg(metrics.horizontalAdvance(text))
                                 .arg(room)));
    }
    // Midnight must read 00, which a 12-hour display would show as 12.
    picker->setTime({0, 0, 20});
    QCOMPARE(picker->text(), QStringLiteral("00:00:20"));
    picker->setTime({23, 59, 58});
    QCOMPARE(picker->text(), QStringLiteral("23:59:58"));

    // 12:00 typed (with the keyboard's digits) is noon, and the example's results.
    picker->setTime({9, 30});
    // Clears what showing the window and setting 9:30 may have left in the labels, so that the
    // results compared at the end come from the typing.
    resetResults();
    focusPickerHour();
    type(QStringLiteral("12"));
    // Typing the hour gives 12:30; the minutes are selected explicitly so that 00 replaces the 30.
    picker->setSelectedSection(QDateTimeEdit::MinuteSection);
    type(QStringLiteral("00"));
    QCOMPARE(picker->time(), QTime(12, 0));
    QCOMPARE(results(), ExampleResults());
}

TARVELIN_WINDOW_SUITE("picker_spin", PickerSpinTest);

#include "picker_spin_test.moc"
