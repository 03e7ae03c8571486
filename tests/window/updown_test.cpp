// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The spin control's range on its own: whatever order its ends are set in, the range never turns
// empty, and the position and every step stay within it.
#include "updown.h"

#include <QLineEdit>
#include <QtTest>
#include <functional>

using Setup = std::function<void(UpDown&)>;
Q_DECLARE_METATYPE(Setup)

class UpDownTest : public QObject {
    Q_OBJECT

private slots:
    void range_data();
    void range();
};

void UpDownTest::range_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");

    QTest::newRow("as the window sets it") << Setup([](UpDown& u) {
        u.setMinimum(-180);
        u.setMaximum(180);
        u.setPosition(19);
    }) << -180 << 180 << 19;
    QTest::newRow("maximum below the minimum") << Setup([](UpDown& u) {
        u.setMinimum(10);
        u.setMaximum(5);
    }) << 5 << 5 << 5;
    QTest::newRow("maximum below the minimum, then a lower minimum") << Setup([](UpDown& u) {
        u.setMaximum(-10);
        u.setMinimum(-20);
    }) << -20 << -10 << -10;
    QTest::newRow("minimum above the maximum and the position") << Setup([](UpDown& u) {
        u.setPosition(50);
        u.setMinimum(200);
    }) << 200 << 200 << 200;
    QTest::newRow("position beyond the range") << Setup([](UpDown& u) {
        u.setMaximum(90);
        u.setPosition(95);
    }) << 0 << 90 << 90;
}

void UpDownTest::range() {
    QFETCH(Setup, setup);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);

    QWidget parent;
    auto* buddy = new QLineEdit(&parent);
    buddy->setObjectName(QStringLiteral("Edit"));
    auto* upDown = new UpDown(&parent);
    upDown->setAssociate(QStringLiteral("Edit"));
    setup(*upDown);
    QCOMPARE(upDown->minimum(), minimum);
    QCOMPARE(upDown->maximum(), maximum);
    QCOMPARE(upDown->position(), position);

    // A step from far beyond either end lands on that end.
    buddy->setText(QStringLiteral("1000000"));
    upDown->step(+1);
    QCOMPARE(buddy->text(), QString::number(maximum));
    buddy->setText(QStringLiteral("-1000000"));
    upDown->step(-1);
    QCOMPARE(buddy->text(), QString::number(minimum));
}

QTEST_MAIN(UpDownTest)
#include "updown_test.moc"
