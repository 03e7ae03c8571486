// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The calendar's selected day on the windows platform, whose palette greys the selection of a
// view without the focus: drawn in the platform's active highlight wherever the focus is, as on
// Linux, where the palette has one highlight.
#include "application.h"
#include "example_window.h"
#include "monthcalendar.h"

#include <QGuiApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QPalette>
#include <QTableView>
#include <QtTest>
#include <cstdlib>
#include <memory>

class SelectionColourTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    QWidget* Named(const QString& name) const {
        return name == u"day table" ? form->MonthCalendar1->dayTable()
                                    : form->findChild<QWidget*>(name);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void platformGreysSelectionWithoutFocus();
    void dayTableKeepsHighlight();
    void selectedDayIsDrawnInHighlight_data();
    void selectedDayIsDrawnInHighlight();
};

void SelectionColourTest::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    form = std::make_unique<TForm1>();
    QVERIFY(ShowWithExampleDateAndTime(*form));
}

void SelectionColourTest::cleanupTestCase() {
    form.reset();
}

// What the program has to make up for: were the platform's colours the same, the test below
// would show nothing.
void SelectionColourTest::platformGreysSelectionWithoutFocus() {
    const QPalette palette = QGuiApplication::palette();
    QVERIFY2(palette.color(QPalette::Inactive, QPalette::Highlight) !=
                 palette.color(QPalette::Active, QPalette::Highlight),
             "the windows platform's palette has one highlight for both states");
}

void SelectionColourTest::dayTableKeepsHighlight() {
    const QPalette platform = QGuiApplication::palette();
    const QPalette table = form->MonthCalendar1->dayTable()->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        QCOMPARE(table.color(QPalette::Inactive, role), platform.color(QPalette::Active, role));
        QCOMPARE(table.color(QPalette::Active, role), platform.color(QPalette::Active, role));
    }
}

void SelectionColourTest::selectedDayIsDrawnInHighlight_data() {
    QTest::addColumn<QString>("focused");
    for (const char* name : {"day table", "DateTimePicker1", "Edit10", "Button1"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Near the colour, channel by channel: the style draws the focused selection in a gradient a
// shade lighter. The grey of the inactive selection is far from the blue of the highlight.
bool Near(QRgb colour, QRgb wanted) {
    return std::abs(qRed(colour) - qRed(wanted)) <= 48 &&
           std::abs(qGreen(colour) - qGreen(wanted)) <= 48 &&
           std::abs(qBlue(colour) - qBlue(wanted)) <= 48;
}

// The selected day's cell, as drawn with the focus in the given widget: most of it in the
// platform's active highlight, or the style's shades of it (the rest is the day's number).
void SelectionColourTest::selectedDayIsDrawnInHighlight() {
    QFETCH(QString, focused);
    QWidget* widget = Named(focused);
    QVERIFY(widget != nullptr);
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(widget->hasFocus());

    QTableView* table = form->MonthCalendar1->dayTable();
    const QModelIndexList selected = table->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    const QRect cell = table->visualRect(selected.constFirst());
    const QImage image = table->viewport()->grab(cell).toImage();
    const QRgb highlight =
        QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb();
    qsizetype near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            near += Near(image.pixel(x, y), highlight);
    const qsizetype area = qsizetype(image.width()) * image.height();
    QVERIFY2(4 * near > 3 * area,
             qPrintable(QStringLiteral("with the focus in %1, %2 of the cell's %3 pixels are "
                                       "near the highlight %4; its middle is %5")
                            .arg(focused)
                            .arg(near)
                            .arg(area)
                            .arg(QColor(highlight).name(),
                                 QColor(image.pixel(2, image.height() / 2)).name())));
}

int main(int argc, char** argv) {
    Application app(argc, argv);
    SelectionColourTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "selection_colour_test.moc"
