// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The error box: what it says for a field that is no whole number, that it opens only once the
// handler that failed has returned, one at a time, modal to the window, whatever the field holds
// shown as plain text within the screen, and that the window goes on afterwards.

#include "error_display.h"
#include "error_text.h"
#include "whole_number.h"
#include "window_fixture.h"
#include "window_suites.h"

#include <QClipboard>
#include <QLabel>
#include <QScreen>

namespace {

const QString EmptyFieldText = QStringLiteral("'' is not a valid integer value.");

// The label of a box that shows its message.
QLabel* MessageLabel(const QMessageBox& box) {
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == box.text())
            return label;
    return nullptr;
}

} // namespace

class ErrorDisplayTest : public WindowFixture {
    Q_OBJECT

    ErrorDisplay& display() const { return form->errorDisplay(); }

private slots:
    void init() { QVERIFY(openExampleWindow()); }
    void cleanup() { form.reset(); }

    void emptiedFieldShowsConversionBox_data();
    void emptiedFieldShowsConversionBox();
    void boxOpensOnceTheHandlerHasReturned();
    void oneBoxAtATime();
    void laterSuccessWithdrawsABoxNotYetShown();
    void laterSuccessClosesTheOpenBox_data();
    void laterSuccessClosesTheOpenBox();
    void droppedFailureForgetsItsFocus();
    void boxTakesBackTheActivation();
    void anyFailureIsCaught();
    void fieldTextShownAsText_data();
    void fieldTextShownAsText();
    void heldArrowShowsOneBox_data();
    void heldArrowShowsOneBox();
};

void ErrorDisplayTest::emptiedFieldShowsConversionBox_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QStringList>("retyped"); // the results once the digit is typed

    QTest::newRow("Edit10") << "Edit10"
                            << "5" << Shown("67.57", "200.84");
    QTest::newRow("Edit11") << "Edit11"
                            << "1" << Shown("23.81", "188.53");
    QTest::newRow("Edit12") << "Edit12"
                            << "2" << Shown("23.59", "170.66");
    QTest::newRow("Edit13") << "Edit13"
                            << "9" << Shown("23.66", "188.61");
}

void ErrorDisplayTest::emptiedFieldShowsConversionBox() {
    QFETCH(QString, field);
    QFETCH(QString, digit);
    QFETCH(QStringList, retyped);

    key(Qt::Key_Return);
    QCOMPARE(results(), ExampleResults());

    BoxWatcher boxes(true);
    auto* edit = form->findChild<QLineEdit*>(field);
    selectField(edit);
    key(Qt::Key_Delete);
    QTRY_COMPARE(boxes.seen.size(), 1);
    const BoxSeen& box = boxes.seen.first();
    QCOMPARE(box.caption, QStringLiteral("Tarvelin"));
    QCOMPARE(box.text, EmptyFieldText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.owner, form.get());
    QCOMPARE(box.modality, Qt::WindowModal);
    QCOMPARE(results(), ExampleResults());
    QCOMPARE(edit->text(), QString());

    // The window takes no input while the box is open.
    QMessageBox* open = display().openBox();
    QVERIFY(open);
    QCOMPARE(QApplication::activeModalWidget(), open);
    QTest::keyClick(window(), Qt::Key_7);
    QCOMPARE(edit->text(), QString());

    // Closed, the loop goes on: the focus is back in the field and a digit computes again.
    open->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(edit->hasFocus());
    type(digit);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(edit->text(), digit);
    QCOMPARE(results(), retyped);
}

void ErrorDisplayTest::boxOpensOnceTheHandlerHasReturned() {
    BoxWatcher boxes;
    // A field's handler fails and returns at once: a caller (a screen reader setting the text)
    // is not kept waiting by the box.
    form->Edit11->setText(QString());
    QVERIFY(!display().openBox());
    QVERIFY(boxes.seen.isEmpty());
    QTRY_COMPARE(boxes.texts(), QStringList{EmptyFieldText});
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void ErrorDisplayTest::oneBoxAtATime() {
    BoxWatcher boxes(true);
    form->Edit11->setText(QString());
    form->Edit10->setText(QStringLiteral("x"));
    QTRY_COMPARE(boxes.seen.size(), 1);
    // The box says what is wrong now: the latitude's degrees are read first.
    QCOMPARE(boxes.seen.first().text, QStringLiteral("'x' is not a valid integer value."));
    // A failure while it is open goes into it.
    form->Edit10->setText(QStringLiteral("50"));
    QCOMPARE(display().openBox()->text(), EmptyFieldText);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(boxes.seen.size(), 1);
    display().openBox()->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void ErrorDisplayTest::laterSuccessWithdrawsABoxNotYetShown() {
    BoxWatcher boxes;
    form->Edit11->setText(QString());
    form->Edit11->setText(QStringLiteral("16"));
    QCoreApplication::sendPostedEvents();
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(results(), ExampleResults());
}

// A field set through the accessibility bus, which a modal box does not stop: the run that
// succeeds closes the box, however many failures came before, and the focus goes back where the
// user left it.
void ErrorDisplayTest::laterSuccessClosesTheOpenBox_data() {
    QTest::addColumn<int>("pairs"); // of a failure and a success, each a box shown
    QTest::newRow("one failure, one success") << 1;
    QTest::newRow("500 failures and successes") << 500;
}

void ErrorDisplayTest::laterSuccessClosesTheOpenBox() {
    QFETCH(int, pairs);

    BoxWatcher boxes(true);
    form->Edit12->setFocus();
    for (int pair = 0; pair < pairs; ++pair) {
        form->Edit10->setText(QString());
        QTRY_VERIFY(display().openBox());
        QCOMPARE(display().openBox()->text(), EmptyFieldText);
        resetResults();
        form->Edit10->setText(QStringLiteral("50"));
        QCOMPARE(results(), ExampleResults());
        QTRY_VERIFY(!display().openBox());
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(boxes.seen.size(), pairs);
    QTRY_VERIFY(form->Edit12->hasFocus());
}

void ErrorDisplayTest::droppedFailureForgetsItsFocus() {
    // A failure withdrawn before its box opened leaves nothing behind: the next box gives the
    // focus back to where the user was when that one failed.
    BoxWatcher boxes;
    form->Edit10->setFocus();
    form->Edit11->setText(QString());
    form->Edit11->setText(QStringLiteral("16"));
    QCoreApplication::sendPostedEvents();
    QVERIFY(boxes.seen.isEmpty());
    form->CheckBox1->setFocus();
    form->Edit11->setText(QString());
    QTRY_COMPARE(boxes.seen.size(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(form->CheckBox1->hasFocus());
}

void ErrorDisplayTest::boxTakesBackTheActivation() {
    // The blocked window made active (as a press of the mouse in it does without a window
    // manager) gives the activation back to the open box.
    form->Edit11->setText(QString());
    QTRY_VERIFY(display().openBox());
    QMessageBox* box = display().openBox();
    QTRY_COMPARE(QApplication::activeWindow(), box);
    bool windowActivated = false;
    const QMetaObject::Connection watch = connect(
        qApp, &QGuiApplication::focusWindowChanged, this,
        [&](QWindow* focused) { windowActivated |= focused == form->windowHandle(); });
    form->activateWindow();
    QTRY_VERIFY(windowActivated);
    disconnect(watch);
    QTRY_COMPARE(QApplication::activeWindow(), box);
    QVERIFY(display().openBox());
    box->button(QMessageBox::Ok)->click();
    QTRY_COMPARE(QApplication::activeWindow(), form.get());
}

void ErrorDisplayTest::anyFailureIsCaught() {
    BoxWatcher boxes;
    display().run([] { throw 42; });
    display().run([] { throw tarvelin::NotAWholeNumber(QStringLiteral("7 ")); });
    QTRY_COMPARE(boxes.texts(), QStringList{QStringLiteral("'7 ' is not a valid integer value.")});
    settle();
    display().run([] { throw 42; });
    QTRY_COMPARE(boxes.texts(), QStringList({QStringLiteral("'7 ' is not a valid integer value."),
                                             QStringLiteral("Unexpected failure.")}));
}

// What a user pastes into a field is shown as the characters it is, however long, whatever
// markup, path or direction control it holds, in a box within the screen; a screen reader reads
// it whole.
void ErrorDisplayTest::fieldTextShownAsText_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");

    const auto message = [](const QString& text) {
        return QStringLiteral("'%1' is not a valid integer value.").arg(text);
    };
    for (const char* markup : {"<b>5</b>", "<img src='/usr/share/pixmaps/debian-logo.png'>",
                               "<table width=3000><tr><td>1</td></tr></table>",
                               "<a href='file:///etc/passwd'>50</a>", "&lt;5&gt;"})
        QTest::newRow(markup) << QString::fromLatin1(markup)
                              << message(QString::fromLatin1(markup));
    QTest::newRow("a line break, shown as a blank")
        << QStringLiteral("1\n2") << message(QStringLiteral("1 2"));
    // A NUL ends a C string; the message is built from the field's own text.
    QTest::newRow("NUL, shown as a blank, and the text after it")
        << QString(u'5') + QChar(0) + QStringLiteral("zzz") << message(QStringLiteral("5 zzz"));
    QTest::newRow("escape, delete and a C1 control, shown as blanks")
        << QStringLiteral("\x1b[1m5\x7f\u0085") << message(QStringLiteral(" [1m5  "));
    QTest::newRow("right-to-left override, isolated from the sentence")
        << QStringLiteral("\u202E12") << message(QStringLiteral("\u2068\u202E12\u2069"));
    QTest::newRow("right-to-left letters")
        << QStringLiteral("٥٠ شمال") << message(QStringLiteral("٥٠ شمال"));
    QTest::newRow("10 000 characters, shortened in the middle")
        << QString(10000, u'9') << QString();
}

void ErrorDisplayTest::fieldTextShownAsText() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);

    BoxWatcher boxes(true);
    QGuiApplication::clipboard()->setText(pasted);
    selectField(form->Edit10);
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->Edit10->text(), pasted);
    QTRY_VERIFY(display().openBox());
    QMessageBox& box = *display().openBox();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(box.textFormat(), Qt::PlainText);
    QLabel* label = MessageLabel(box);
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    const QString whole = tarvelin::ErrorBoxText(tarvelin::NotAWholeNumberMessage(pasted));
    if (shown.isEmpty()) {
        QVERIFY(box.text().contains(u'…'));
        QVERIFY(box.text().startsWith(QStringLiteral("'999")));
        QVERIFY(box.text().endsWith(QStringLiteral("999' is not a valid integer value.")));
    } else {
        QCOMPARE(box.text(), shown);
    }
    // On one line, within about two thirds of the screen's width, and a few lines high; a long
    // text takes more than the half of the screen a message box wraps at.
    const QRect screen = box.screen()->availableGeometry();
    const QString widths =
        QStringLiteral("%1 of %2").arg(box.frameGeometry().width()).arg(screen.width());
    QVERIFY2(box.frameGeometry().width() <= screen.width() * 2 / 3, qPrintable(widths));
    if (shown.isEmpty())
        QVERIFY2(box.frameGeometry().width() > screen.width() / 2, qPrintable(widths));
    QVERIFY2(label->height() < 2 * label->fontMetrics().lineSpacing(),
             qPrintable(QStringLiteral("the text is %1 px high").arg(label->height())));
    QVERIFY(box.frameGeometry().height() <= screen.height() / 3);
    QVERIFY(box.button(QMessageBox::Ok)->isVisible());
    // A screen reader reads the whole text, as the box shows it where it is not shortened.
    if (shown.isEmpty())
        QCOMPARE(box.accessibleDescription(), whole);
    else
        QCOMPARE(box.accessibleDescription(), shown);
    QCOMPARE(results(), NoResults);

    box.button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void ErrorDisplayTest::heldArrowShowsOneBox_data() {
    QTest::addColumn<Action>("press");
    QTest::addColumn<Action>("release");

    QTest::newRow("spin arrow") << Action([](WindowFixture& t) {
        QTest::mousePress(t.form->UpDown3->upButton(), Qt::LeftButton);
    }) << Action([](WindowFixture& t) {
        QTest::mouseRelease(t.form->UpDown3->upButton(), Qt::LeftButton);
    });
    QTest::newRow("picker arrow") << Action([](WindowFixture& t) {
        t.focusPickerHour();
        QTest::mousePress(t.form->DateTimePicker1, Qt::LeftButton, {},
                          t.pickerArrow(QStyle::SC_SpinBoxUp));
    }) << Action([](WindowFixture& t) {
        QTest::mouseRelease(t.form->DateTimePicker1, Qt::LeftButton, {},
                            t.pickerArrow(QStyle::SC_SpinBoxUp));
    });
}

void ErrorDisplayTest::heldArrowShowsOneBox() {
    QFETCH(Action, press);
    QFETCH(Action, release);

    BoxWatcher boxes(true);
    form->Edit11->setText(QString());
    QTRY_COMPARE(boxes.seen.size(), 1);
    display().openBox()->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    boxes.seen.clear();

    const QString latitude = form->Edit10->text();
    const QTime time = form->DateTimePicker1->time();
    QVERIFY(perform(press));
    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().text, EmptyFieldText);
    // The arrows would repeat from their first delay on, at their pace: a timer due after three
    // repeats fires after any of them, so a repeat still running would have stepped by then.
    const int repeatsDueBy =
        std::max(form->UpDown3->upButton()->autoRepeatDelay() +
                     3 * form->UpDown3->upButton()->autoRepeatInterval(),
                 form->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold) +
                     3 * form->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate));
    bool due = false;
    QTimer::singleShot(repeatsDueBy, this, [&due] { due = true; });
    QTRY_VERIFY_WITH_TIMEOUT(due, 10 * repeatsDueBy);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(boxes.seen.size(), 1);
    const int steps = (form->Edit10->text().toInt() - latitude.toInt()) +
                      time.secsTo(form->DateTimePicker1->time()) / 3600;
    QCOMPARE(steps, 1);
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        QVERIFY(!button->isDown());
    display().openBox()->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(perform(release));
    QCOMPARE(boxes.seen.size(), 1);
}

TARVELIN_WINDOW_SUITE("error_display", ErrorDisplayTest);

#include "error_display_test.moc"
