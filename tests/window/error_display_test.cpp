// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The error box: what it says for a field that is no whole number, and that the window goes on
// afterwards.
#define QTEST_QPA_MOUSE_HANDLING // mouse input through the window system path: grabs, double clicks

#include "application.h"
#include "window_fixture.h"

class ErrorDisplayTest : public WindowFixture {
    Q_OBJECT

private slots:
    void init() { openExampleWindow(); }
    void cleanup() { form.reset(); }

    void emptiedFieldShowsConversionBox_data();
    void emptiedFieldShowsConversionBox();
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

    BoxWatcher boxes;
    auto* edit = form->findChild<QLineEdit*>(field);
    selectField(edit);
    key(Qt::Key_Delete);
    QCOMPARE(boxes.seen.size(), 1);
    const BoxSeen& box = boxes.seen.first();
    QCOMPARE(box.caption, QStringLiteral("Tarvelin"));
    QCOMPARE(box.text, QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(results(), ExampleResults());
    QCOMPARE(edit->text(), QString());

    // The loop goes on: the focus is back in the field and a digit computes again.
    QTRY_VERIFY(edit->hasFocus());
    type(digit);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(edit->text(), digit);
    QCOMPARE(results(), retyped);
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

    BoxWatcher boxes;
    form->Edit11->setText(QString());
    QCOMPARE(boxes.seen.size(), 1);
    boxes.seen.clear();

    const QString latitude = form->Edit10->text();
    const QTime time = form->DateTimePicker1->time();
    press(*this);
    // Held well beyond the auto-repeat delay: a repeat would step again and show more boxes.
    QTest::qWait(1500);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().text, QStringLiteral("'' is not a valid integer value."));
    const int steps = (form->Edit10->text().toInt() - latitude.toInt()) +
                      time.secsTo(form->DateTimePicker1->time()) / 3600;
    QCOMPARE(steps, 1);
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        QVERIFY(!button->isDown());
    release(*this);
    QCOMPARE(boxes.seen.size(), 1);
}

int main(int argc, char** argv) {
    Application app(argc, argv);
    ErrorDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "error_display_test.moc"
