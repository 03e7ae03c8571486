// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The main window's layout: every control in its place with its text, settings and face, and
// the window centred on the desktop.

#include "own_background.h"
#include "window_fixture.h"
#include "window_suites.h"
#include "window_placement.h"

// Holds a live window against tables of literal expectations. init() opens a new window for every
// row of every slot and cleanup() destroys it, so a slot may change the form freely, as the last
// one does when it rewrites results and deletes child objects. In the tables for controls, fonts
// and spin settings the row's tag is also the object name that findChild() looks up, so renaming a
// row changes which widget is tested. showCentred() is the exception: it places a plain widget of
// its own and leaves the form alone.
class LayoutTest : public WindowFixture {
    Q_OBJECT

private slots:
    // When this check fails, Qt Test skips the slot for that row, which is why the slots use form
    // without testing it for null.
    void init() { QVERIFY(openExampleWindow()); }
    void cleanup() { form.reset(); }

    void controls_data();
    void controls();
    void creationOrder();
    void windowSettings();
    void fonts_data();
    void fonts();
    void spinSettings_data();
    void spinSettings();
    void pickerSpinsWithoutDropDown();
    void showCentred_data();
    void showCentred();
    void resultsPaintTheirOwnBackground_data();
    void resultsPaintTheirOwnBackground();
};

void LayoutTest::controls_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // Labels are as wide as their texts in the default font; the result labels span from the
    // end of their captions to x = 104, where the degree marks begin.
    const struct {
        // The name becomes the row's tag, and controls() finds the widget by it. The geometry is
        // relative to the parent, so the numbers also show how neighbours meet: Edit10 starts at x
        // = 32 and is 33 wide, so it ends at 65, where UpDown3 begins. The text is compared for
        // labels, group boxes, buttons and line edits only; for the calendar, the picker and the
        // spin controls the empty string is a filler.
        const char* name;
        const char* parent;
        QRect geometry;
        const char* text;
    } rows[] = {
        {"Button1", "Form1", {368, 280, 75, 25}, "Oblicz"},
        {"GroupBox1", "Form1", {216, 24, 225, 225}, " Data i czas "},
        {"MonthCalendar1", "GroupBox1", {16, 24, 191, 154}, ""},
        {"DateTimePicker1", "GroupBox1", {32, 192, 56, 21}, ""},
        {"CheckBox1", "GroupBox1", {120, 200, 73, 17}, "Czas letni"},
        {"GroupBox2", "Form1", {16, 24, 185, 145}, " Współrzędne lokalizacji "},
        {"Label23", "GroupBox2", {16, 24, 119, 13}, "Szerokość geograficzna"},
        {"Label24", "GroupBox2", {16, 80, 107, 13}, "Długość geograficzna"},
        {"Label17", "GroupBox2", {68, 37, 8, 13}, "o"},
        {"Label25", "GroupBox2", {68, 92, 8, 13}, "o"},
        {"Label26", "GroupBox2", {137, 41, 13, 16}, " ' "},
        {"Label27", "GroupBox2", {137, 97, 13, 16}, " ' "},
        {"Edit10", "Form1", {32, 64, 33, 21}, "50"},
        {"UpDown3", "Form1", {65, 64, 16, 21}, ""},
        {"Edit11", "Form1", {104, 64, 33, 21}, "16"},
        {"UpDown6", "Form1", {137, 64, 16, 21}, ""},
        {"Edit12", "Form1", {32, 120, 33, 21}, "19"},
        {"UpDown7", "Form1", {65, 120, 16, 21}, ""},
        {"Edit13", "Form1", {104, 120, 33, 21}, "1"},
        {"UpDown8", "Form1", {137, 120, 16, 21}, ""},
        {"GroupBox3", "Form1", {16, 184, 185, 65}, " Położenie słońca "},
        {"Label8", "GroupBox3", {8, 24, 50, 13}, "Wysokość"},
        {"Label11", "GroupBox3", {58, 24, 46, 13}, "0"},
        {"Label13", "GroupBox3", {8, 40, 37, 13}, "Azymut"},
        {"Label12", "GroupBox3", {58, 40, 46, 13}, "0"},
        {"Label1", "GroupBox3", {104, 19, 8, 13}, "o"},
        {"Label2", "GroupBox3", {104, 35, 8, 13}, "o"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.parent << row.geometry << QString::fromUtf8(row.text);
}

void LayoutTest::controls() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto* widget = form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    // The parent is checked along with the geometry because the same position means different
    // places under different parents: (16, 24) is used by GroupBox2 in the form, by MonthCalendar1
    // in GroupBox1 and by Label23 in GroupBox2.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        // The size hint is the room the whole text takes in the label's current font, so a wider
        // font or a longer text fails here instead of being cut off on screen.
        QVERIFY2(label->sizeHint().width() <= label->width(),
                 qPrintable(QStringLiteral("the text needs %1").arg(label->sizeHint().width())));
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        QCOMPARE(box->title(), text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), text);
    }
    // A check box is also a QAbstractButton, so its text was compared above; this second chain
    // adds the width check for it and the text check for line edits.
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        const QStyle* style = box->style();
        // The needed width is the indicator, the gap after it and the text's advance, all taken
        // from the style and font in use; for CheckBox1 the sum must stay within 73 pixels.
        const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
                           box->fontMetrics().horizontalAdvance(box->text());
        QVERIFY2(needed <= box->width(),
                 qPrintable(QStringLiteral("the text needs %1").arg(needed)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
    }
}

void LayoutTest::creationOrder() {
    // The later a sibling is created, the higher it lies: the fields lie over GroupBox2.
    QStringList order;
    // children() holds direct children only, in stacking order with the topmost last, so the
    // controls inside the group boxes do not appear. raise() or lower() on a child changes this
    // order too.
    for (QObject* child : form->children())
        if (child->isWidgetType())
            order << child->objectName();
    // Edit10 to UpDown8 must come after GroupBox2 because they are its siblings and share its
    // area: Edit10 at (32, 64) lies inside the box's x 16 to 201 and y 24 to 169, and would be
    // covered if it came first.
    const QStringList expected{"Button1", "GroupBox1", "GroupBox2", "Edit10",
                               "UpDown3", "Edit11",    "UpDown6",   "Edit12",
                               "UpDown7", "Edit13",    "UpDown8",   "GroupBox3"};
    QCOMPARE(order, expected);
}

void LayoutTest::windowSettings() {
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Tarvelin"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Tarvelin"));
    QCOMPARE(form->size(), QSize(458, 266));
    // Equal minimum and maximum sizes are what keep the user from resizing the window; the size
    // alone would not.
    QCOMPARE(form->minimumSize(), QSize(458, 266));
    QCOMPARE(form->maximumSize(), QSize(458, 266));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The mask is negated as a whole, so either hint on its own fails the check.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const QList<QSize> iconSizes = QApplication::windowIcon().availableSizes();
    for (const int size : {16, 32, 48, 64, 96})
        QVERIFY(iconSizes.contains(QSize(size, size)));
    // Button1 lies below the client area: never seen.
    QVERIFY(form->Button1->y() >= form->height());
}

void LayoutTest::fonts_data() {
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("pixelSize");

    for (const char* name : {"Label23", "Label8", "CheckBox1", "GroupBox2", "Button1"})
        QTest::newRow(name) << false << 11;
    for (const char* name :
         {"Edit10", "Edit13", "Label17", "Label1", "Label11", "Label12", "DateTimePicker1"})
        QTest::newRow(name) << true << 11;
    for (const char* name : {"Label26", "Label27"})
        QTest::newRow(name) << true << 13;
}

void LayoutTest::fonts() {
    QFETCH(bool, bold);
    QFETCH(int, pixelSize);

    auto* widget = form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QCOMPARE(widget->font().bold(), bold);
    // pixelSize() is -1 for a font set in points, so this also requires the size to be given in
    // pixels.
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    // The face has the Polish letters.
    const QFontMetrics metrics(widget->font());
    // Each of these letters is a single UTF-16 unit, so going through the string by QChar tests
    // whole letters.
    for (const QChar c : QStringLiteral("śłężóńŁŚŻ"))
        QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
}

// The positions repeat the texts that controls_data() expects in the buddy fields (50, 16, 19 and
// 1), so a changed default has to be changed in both tables.
void LayoutTest::spinSettings_data() {
    QTest::addColumn<QString>("buddy");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");

    QTest::newRow("UpDown3") << "Edit10" << 0 << 90 << 50;
    QTest::newRow("UpDown6") << "Edit11" << 0 << 99 << 16;
    QTest::newRow("UpDown7") << "Edit12" << -180 << 180 << 19;
    QTest::newRow("UpDown8") << "Edit13" << 0 << 99 << 1;
}

void LayoutTest::spinSettings() {
    QFETCH(QString, buddy);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);

    auto* upDown = form->findChild<UpDown*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(upDown);
    QVERIFY(upDown->buddy());
    QCOMPARE(upDown->buddy()->objectName(), buddy);
    QCOMPARE(upDown->minimum(), minimum);
    QCOMPARE(upDown->maximum(), maximum);
    QCOMPARE(upDown->position(), position);
}

// Whether its widest time fits is a question of its face: tests/window/fonts_test.cpp.

// Whether its widest time fits is a question of its face: tests/window/fonts_test.cpp.
void LayoutTest::pickerSpinsWithoutDropDown() {
    TimePicker* picker = form->DateTimePicker1;
    QVERIFY(!picker->calendarPopup());
    // The fixture's pickerArrow() computes its click points for up and down arrows; with other
    // symbols the clicks of the picker suite would miss them.
    QCOMPARE(picker->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
}

void LayoutTest::showCentred_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fits");

    QTest::newRow("the main window") << QSize(458, 266) << true;
    // This row counts on a desktop smaller than 5000 by 4000, as the row above counts on one that
    // holds the main window.
    QTest::newRow("wider and taller than the desktop") << QSize(5000, 4000) << false;
}

void LayoutTest::showCentred() {
    QFETCH(QSize, size);
    QFETCH(bool, fits);

    QWidget window;
    window.setFixedSize(size);
    ShowCentred(window);
    // The position is read only after the window is exposed, since the frame is not settled before
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The virtual geometry spans all screens of the desktop, not the primary one alone.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect outer = window.frameGeometry();
    // One pixel of tolerance covers integer halving: on a desktop 801 wide, a 458 wide window
    // starts at 171 and has its centre at 399, while the desktop's centre is 400. A window that
    // does not fit must start at the desktop's corner, because plain centring would give a
    // negative offset: 5000 on 1000 gives -2000.
    if (fits)
        QVERIFY(qAbs(outer.center().x() - desktop.center().x()) <= 1 &&
                qAbs(outer.center().y() - desktop.center().y()) <= 1);
    else
        QCOMPARE(outer.topLeft(), desktop.topLeft());
}

// The four fields and the two results paint what lies beneath them themselves, so that a
// keystroke or a new result repaints them alone and not the group boxes beneath; the window
// looks as it does when Qt draws the group boxes beneath them, in every result, locale and
// scale the suite runs in.
void LayoutTest::resultsPaintTheirOwnBackground_data() {
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("before a run") << NoResults;
    QTest::newRow("the example") << ExampleResults();
    QTest::newRow("the widest results") << Shown("-89.99", "359.99");
}

void LayoutTest::resultsPaintTheirOwnBackground() {
    QFETCH(QStringList, shown);

    form->Label11->setText(shown[0]);
    form->Label12->setText(shown[1]);
    const QList<QWidget*> own{form->Edit10,  form->Edit11,  form->Edit12,
                              form->Edit13,  form->Label11, form->Label12};
    for (QWidget* control : own)
        QVERIFY2(control->testAttribute(Qt::WA_OpaquePaintEvent), qPrintable(control->objectName()));
    // This picture has to be taken before the OwnBackground children are deleted; the second one,
    // taken after, shows the same window painted by Qt alone.
    const QImage painted = form->grab().toImage();
    for (QWidget* control : own)
        delete control->findChild<OwnBackground*>(QString(), Qt::FindDirectChildrenOnly);
    // Shows that the deletion really switched the painting over; otherwise the comparison below
    // could hold one way of painting against itself.
    QVERIFY(!form->Edit11->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(form->grab().toImage(), painted);
}

TARVELIN_WINDOW_SUITE("layout", LayoutTest);

#include "layout_test.moc"
