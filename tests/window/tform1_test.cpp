// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The main window driven through its real controls on the offscreen platform, with the real
// application object (font, title, error display).
#define QTEST_QPA_MOUSE_HANDLING // mouse input through the window system path: grabs, double clicks

#include "application.h"
#include "example_window.h"
#include "fixed_point.h"
#include "recalculation.h"
#include "tform1.h"
#include "window_placement.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <memory>

// Runs a Qt Test case that works the window by mouse, keyboard, wheel and accessibility actions,
// then reads back label texts, dates, times and error boxes. init() builds a shown window before
// each row and resets its result labels to "0", so a later successful recalculation shows in them.
// The _data slots fill tables, several of them with Action lambdas that get the fixture and use
// its public helpers; the slot of the same name fetches a row, arranges, acts and compares. A
// failing recalculation leaves the labels alone and opens a modal box instead, which BoxWatcher
// records and closes so that the test can go on.
class TForm1Test;
using Action = std::function<void(TForm1Test&)>;
// QTest::addColumn and QFETCH store and fetch row values by their meta-type, so the function type
// is declared here to serve as a column. The macro specialises a template of Qt's and has to stay
// at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(Action)

namespace {

// Result texts, written with '.', as the labels show them with the regional decimal separator.
QStringList Shown(const char* altitude, const char* azimuth) {
    // Expected texts follow the regional setting the suite runs under: with a comma as separator,
    // "23.67" becomes "23,67". Rows can therefore write all their numbers with a point.
    const QChar separator = tarvelin::RegionalDecimalSeparator();
    return {QString::fromLatin1(altitude).replace(u'.', separator),
            QString::fromLatin1(azimuth).replace(u'.', separator)};
}

// The example's results: latitude 50 and 16, longitude 19 and 1, 2009-11-05, 12:00, winter time.
QStringList ExampleResults() {
    return Shown("23.67", "188.52");
}

// The texts of a window's result labels.
QStringList ResultsOf(const TForm1& window) {
    // Altitude first, azimuth second, the same order as in Shown(). The two lists are compared
    // element by element, so a swap on one side alone would fail the tests that expect results.
    return {window.Label11->text(), window.Label12->text()};
}

// The labels as the layout gives them, and as the tests reset them: no recalculation shows "0".
const QStringList NoResults{QStringLiteral("0"), QStringLiteral("0")};

// What a shown message box said.
struct BoxSeen {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    // The number of buttons the box offered, taken from its button list. A plain error message is
    // expected to have one.
    int buttons;
};

// Closes every modal message box that opens, with its OK button, and notes what it said.
class BoxWatcher {
public:
    // A modal box keeps the call that opened it from returning until it is closed, so a test could
    // not close it from its next line. The timer goes on firing in the box's own event loop and
    // does it from there, within about 5 ms. The lambda holds a bare pointer to the watcher, which
    // is sound because timer_ is a member and ends with it.
    BoxWatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { closeOpenBox(); });
        timer_.start(5);
    }

    // Oldest first. Tests clear the list after arranging, so that its size then counts the boxes
    // of the tested action alone.
    QList<BoxSeen> seen;

private:
    void closeOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Most ticks end here: no modal widget is open, or it is no message box, and the cast
        // gives null. A box that is not visible yet is left for a later tick.
        if (!box || !box->isVisible())
            return;
        // Noted before the click below, while the box is still open and its texts and buttons can
        // be read.
        seen.append({box->windowTitle(), box->text(), box->icon(),
                     static_cast<int>(box->buttons().size())});
        // A box without an OK button is rejected instead, so that an unexpected kind of box ends
        // up in the list and fails a comparison rather than holding up the run.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer timer_;
};

} // namespace

// The helpers and the window are public because the Action lambdas in the tables are not members
// and reach them through the reference they are given. Q_OBJECT stands in a .cpp file here, which
// is why the generated .moc file has to be included at the end.
class TForm1Test : public QObject {
    Q_OBJECT

public:
    // Owned by the fixture and replaced for each row. A test that needs a window not yet shown
    // assigns a new one, and pointers to the old window's controls are dangling from then on.
    std::unique_ptr<TForm1> form;

    // Keys sent to the native window go to the widget that has the focus, as a user's do, so a row
    // has to set the focus before it types. The handle exists once the window has been shown;
    // key() and type() cannot be used before that.
    QWindow* window() const { return form->windowHandle(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window(), k, modifiers);
    }
    // One key click per character, so a field or picker sees each intermediate text: "95" passes
    // through "9". Characters outside Latin-1 have no toLatin1() value and cannot be typed this
    // way.
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    // A null position stands for the middle of the widget, which is what Qt Test makes of it; the
    // point (0, 0) can therefore not be asked for.
    void click(QWidget* widget, QPoint pos = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    }
    // Sends two presses and two releases, the second press arriving as a double click. Controls
    // that step on each press step twice, while the calendar's day grid counts one click.
    void doubleClick(QWidget* widget, QPoint pos = {}) {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    }
    QStringList results() const { return ResultsOf(*form); }
    // Writes to the labels alone and leaves the inputs as they are. Labels still at "0" afterwards
    // mean that no recalculation succeeded; whether one ran and failed shows in the boxes a
    // BoxWatcher has seen.
    void resetResults() {
        form->Label11->setText(QStringLiteral("0"));
        form->Label12->setText(QStringLiteral("0"));
    }

    // Focus into a field with its text selected, as a user about to retype it.
    void selectField(QLineEdit* edit) {
        // The click has to come first: it gives the field the focus through the real mouse path,
        // but also places the cursor, which would undo a selection made before it.
        click(edit);
        edit->selectAll();
    }

    // The day grid is a table view inside Qt's calendar widget. Mouse and wheel events for the
    // days belong to its viewport, and the positions from dayCentre() and dayNameCentre() are in
    // the viewport's coordinates.
    QWidget* calendarViewport() const {
        return form->MonthCalendar1->findChild<QTableView*>()->viewport();
    }
    // The centre of a day of the shown month, in the calendar view's viewport.
    QPoint dayCentre(int day) const {
        auto* view = form->MonthCalendar1->findChild<QTableView*>();
        const QAbstractItemModel* model = view->model();
        // Cells are numbered row by row, seven to a row, and the first seven hold the day names,
        // so the search starts at 7. The first cell showing 1 begins the shown month, since the
        // days before it are the end of the previous month and the next month's 1 comes later. If
        // that cell is 13 (row 1, column 6), day 5 is cell 17: row 2, column 3.
        for (int cell = 7; cell < 7 * model->rowCount(); ++cell) {
            if (model->index(cell / 7, cell % 7).data().toInt() == 1) {
                const int target = cell + day - 1;
                return view->visualRect(model->index(target / 7, target % 7)).center();
            }
        }
        return {};
    }
    QPoint dayNameCentre() const {
        auto* view = form->MonthCalendar1->findChild<QTableView*>();
        // Row 0 of the grid's model holds the day names; the third of them stands for all.
        return view->visualRect(view->model()->index(0, 2)).center();
    }
    // The names passed in are the ones Qt's calendar widget gives its own navigation buttons. They
    // are internal to Qt and no documented interface, so a Qt upgrade is the first thing to
    // suspect when a lookup finds nothing.
    QToolButton* calendarButton(const char* name) const {
        return form->MonthCalendar1->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    QToolButton* nextMonthButton() const { return calendarButton("qt_calendar_nextmonth"); }
    QToolButton* previousMonthButton() const { return calendarButton("qt_calendar_prevmonth"); }
    // A press on the month's button opens the month menu and returns once it has closed: what
    // is done in the menu is scheduled beforehand.
    void inMonthMenu(const std::function<void(QMenu&)>& use) {
        // Runs in the menu's own event loop, while the mousePress below has not returned. The
        // callback must therefore close the menu, by choosing an item, by a key or by a click
        // beside it, or the press goes on waiting. With the window as context object the call is
        // dropped if the window is gone. Where no menu is open, the callback is not run.
        QTimer::singleShot(50, form.get(), [use] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                use(*menu);
        });
        QToolButton* button = calendarButton("qt_calendar_monthbutton");
        // Press and release are sent apart because the press returns only after the menu has
        // closed. The release then completes the pair, so that the button is not left pressed for
        // the steps that follow.
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    }
    // Picks a month from the month menu with the mouse; false where the item does not lie
    // below the calendar although it should, or does although it should not.
    bool chooseMonth(int month, bool belowCalendar) {
        // Stays false if the menu never opens, so that the caller's QVERIFY fails instead of
        // passing without a month having been picked. Capturing it by reference works because
        // inMonthMenu() returns after the menu has closed.
        bool placed = false;
        inMonthMenu([&](QMenu& menu) {
            // Months count from 1 and the menu's actions from 0: November, month 11, is the action
            // at index 10.
            QAction* item = menu.actions().at(month - 1);
            // The menu is a window of its own, so both rectangles are taken to screen coordinates
            // before they are compared.
            const QRect itemOnScreen(menu.mapToGlobal(menu.actionGeometry(item).topLeft()),
                                     menu.actionGeometry(item).size());
            const QRect calendar(form->MonthCalendar1->mapToGlobal(QPoint(0, 0)),
                                 form->MonthCalendar1->size());
            // An item that touches the calendar at all counts as lying over it. The place matters
            // because the two cases take different paths: a release over the calendar could be
            // mistaken for a click on it, a release below it cannot. The check keeps a row from
            // testing the other path unnoticed when the menu's layout changes.
            placed = calendar.intersects(itemOnScreen) != belowCalendar;
            click(&menu, menu.actionGeometry(item).center());
        });
        return placed;
    }
    void wheelOverDays(int degrees) {
        QWidget* viewport = calendarViewport();
        const QPointF at = dayCentre(15);
        // Wheel angles are given in eighths of a degree: -15 degrees become -120, one notch of an
        // ordinary wheel, and -5 degrees become -40, a third of a notch. The event goes straight
        // to the viewport, with its position in local and in screen coordinates.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, degrees * 8}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    // Clicks the year, which opens its field with the year selected.
    void editYear() { click(calendarButton("qt_calendar_yearbutton")); }

    // The centre of one of the picker's spin arrows.
    QPoint pickerArrow(QStyle::SubControl arrow) const {
        // The picker's arrows are no child widgets but parts the style draws, so the style is
        // asked where they lie. The option has to describe the picker as it is, with a frame and
        // up and down arrows, or the rectangle would belong to another layout. The result is in
        // the picker's coordinates.
        QStyleOptionSpinBox option;
        option.initFrom(form->DateTimePicker1);
        option.subControls = QStyle::SC_All;
        option.frame = true;
        option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        return form->DateTimePicker1->style()
            ->subControlRect(QStyle::CC_SpinBox, &option, arrow, form->DateTimePicker1)
            .center();
    }
    // Digits, arrows and the Up and Down keys act on the current section, so fixing it makes a
    // step one hour. The section is set after the focus, because Qt's time editor selects a
    // section of its own when it gains the focus.
    void focusPickerHour() {
        form->DateTimePicker1->setFocus();
        form->DateTimePicker1->setSelectedSection(QDateTimeEdit::HourSection);
    }
    QLineEdit* pickerText() const { return form->DateTimePicker1->findChild<QLineEdit*>(); }
    // A point of the picker's text where a click puts the cursor at the given position.
    QPoint pickerCursorPoint(int position) const {
        // Tries every x at half the height until the line edit reports the wanted cursor position,
        // which makes the result independent of font and margins. In a text like 12:00:00,
        // position 1 lies between the digits of the hour, 4 between those of the minutes and 7
        // between those of the seconds.
        QLineEdit* text = pickerText();
        const int y = text->height() / 2;
        for (int x = 0; x < text->width(); ++x)
            if (text->cursorPositionAt({x, y}) == position)
                return {x, y};
        return {};
    }
    void clickPickerText(int position) { click(pickerText(), pickerCursorPoint(position)); }
    void toggleThroughAccessibility(const QString& action) {
        // Goes through the interface that assistive tools use. The action interface is null if the
        // box offers none, and the QVERIFY below then records the failure; it leaves this helper,
        // not the calling lambda.
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form->CheckBox1);
        QAccessibleActionInterface* actions = box ? box->actionInterface() : nullptr;
        QVERIFY(actions);
        // The state before the action, needed twice: right after doAction() it must be unchanged,
        // and a little later reversed. Together the two checks show that the action only schedules
        // the click.
        const bool ticked = form->CheckBox1->isChecked();
        actions->doAction(action);
        // The box is clicked once the action has returned.
        QCOMPARE(form->CheckBox1->isChecked(), ticked);
        // Keeps the event loop running until the scheduled click has been carried out. The
        // recalculation it starts, with an error box if there is one, also happens in here.
        QTRY_COMPARE(form->CheckBox1->isChecked(), !ticked);
    }

private slots:
    // Qt Test finds these slots by name. init() and cleanup() run around every row of a table, not
    // just once per slot, and a slot ending in _data supplies the rows for the slot without that
    // ending.
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void creationOrder();
    void windowSettings();
    void fonts_data();
    void fonts();
    void spinSettings_data();
    void spinSettings();
    void pickerSpinsWithoutDropDown();
    void formatWithoutZone_data();
    void formatWithoutZone();
    void showCentred_data();
    void showCentred();

    void startUp();
    void firstResultAtStart_data();
    void firstResultAtStart();
    void laterShowingRunsNothing();
    void boundInputRecalculates_data();
    void boundInputRecalculates();
    void calendarClick_data();
    void calendarClick();
    void pageTurn_data();
    void pageTurn();
    void heldArrowReleasedOutside();
    void pickerChange_data();
    void pickerChange();
    void spinStep_data();
    void spinStep();
    void valueBeyondRangeComputes();
    void resultsInTheRegionalDecimalSeparator();
    void tabCycle_data();
    void tabCycle();
    void enterOnlyOnButton1_data();
    void enterOnlyOnButton1();

    void emptiedFieldShowsConversionBox_data();
    void emptiedFieldShowsConversionBox();
    void heldArrowShowsOneBox_data();
    void heldArrowShowsOneBox();
};

void TForm1Test::init() {
    // A new window for every row, so that no text, date, focus or half-finished edit carries over
    // from the one before. If a check in this slot fails, Qt Test does not run the row's test.
    form = std::make_unique<TForm1>();
    QVERIFY(ShowWithExampleDateAndTime(*form));
    // The window opens with the example's results. Reset, the labels show whether a test's
    // action recalculates.
    QCOMPARE(results(), ExampleResults());
    resetResults();
}

void TForm1Test::cleanup() {
    // Destroys the window before the next init() builds another, so that two do not stand side by
    // side and compete for activation and focus.
    form.reset();
}

// ---- The layout ----

void TForm1Test::controls_data() {
    // The row's name is also the object name of the control. Geometry is relative to the parent:
    // the fields and their arrows belong to the form, although they are seen inside GroupBox2.
    // Each arrow pair starts where its field ends, 32 + 33 = 65 in the left column and 104 + 33 =
    // 137 in the right one.
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // Labels are as wide as their texts in the default font; the result labels span from the
    // end of their captions to x = 104, where the degree marks begin.
    const struct {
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
    // The texts hold Polish letters and are read as UTF-8. The text is compared for labels, group
    // boxes, buttons and line edits; for the calendar, the picker and the arrow pairs it is empty
    // and not looked at.
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.parent << row.geometry << QString::fromUtf8(row.text);
}

void TForm1Test::controls() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto* widget = form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        // A label whose text needs more room than the fixed geometry gives would be cut off
        // without any other sign, so the width is checked against the real font.
        QVERIFY2(label->sizeHint().width() <= label->width(),
                 qPrintable(QStringLiteral("the text needs %1").arg(label->sizeHint().width())));
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        QCOMPARE(box->title(), text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), text);
    }
    // A second chain, because a check box is also an abstract button and has already been handled
    // as one above. Here its width is checked: indicator, spacing and text together must fit.
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        const QStyle* style = box->style();
        const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
                           box->fontMetrics().horizontalAdvance(box->text());
        QVERIFY2(needed <= box->width(),
                 qPrintable(QStringLiteral("the text needs %1").arg(needed)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
    }
}

void TForm1Test::creationOrder() {
    // The later a sibling is created, the higher it lies: the fields lie over GroupBox2.
    QStringList order;
    // Qt keeps children in the order of their creation and moves a widget in this list when it is
    // raised or lowered, so the comparison also notices a later change of the stacking. Children
    // that are no widgets are skipped.
    for (QObject* child : form->children())
        if (child->isWidgetType())
            order << child->objectName();
    const QStringList expected{"Button1", "GroupBox1", "GroupBox2", "Edit10",
                               "UpDown3", "Edit11",    "UpDown6",   "Edit12",
                               "UpDown7", "Edit13",    "UpDown8",   "GroupBox3"};
    QCOMPARE(order, expected);
}

void TForm1Test::windowSettings() {
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Tarvelin"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Tarvelin"));
    QCOMPARE(form->size(), QSize(458, 266));
    // Equal minimum and maximum sizes are what make the window impossible to resize; the size
    // alone would not show it.
    QCOMPARE(form->minimumSize(), QSize(458, 266));
    QCOMPARE(form->maximumSize(), QSize(458, 266));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const QList<QSize> iconSizes = QApplication::windowIcon().availableSizes();
    for (const int size : {16, 32, 48, 64, 96})
        QVERIFY(iconSizes.contains(QSize(size, size)));
    // Button1 lies below the client area: never seen.
    QVERIFY(form->Button1->y() >= form->height());
}

void TForm1Test::fonts_data() {
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("pixelSize");

    // The row names are object names again. The size is compared in pixels, and QFont reports -1
    // there for a font that was set in points, so a switch to point sizes fails here.
    for (const char* name : {"Label23", "Label8", "CheckBox1", "GroupBox2", "Button1"})
        QTest::newRow(name) << false << 11;
    for (const char* name :
         {"Edit10", "Edit13", "Label17", "Label1", "Label11", "Label12", "DateTimePicker1"})
        QTest::newRow(name) << true << 11;
    for (const char* name : {"Label26", "Label27"})
        QTest::newRow(name) << true << 13;
}

void TForm1Test::fonts() {
    QFETCH(bool, bold);
    QFETCH(int, pixelSize);

    auto* widget = form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    // The face has the Polish letters.
    const QFontMetrics metrics(widget->font());
    // Tests the widget's own face for each letter, since a missing glyph would be drawn from a
    // substitute font or as a box.
    for (const QChar c : QStringLiteral("śłężóńŁŚŻ"))
        QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
}

void TForm1Test::spinSettings_data() {
    QTest::addColumn<QString>("buddy");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");

    // The positions are the numbers the fields show at start, 50, 16, 19 and 1. The degree ranges
    // include their ends, and the hundredths stop at 99 because 100 would be a full degree.
    QTest::newRow("UpDown3") << "Edit10" << 0 << 90 << 50;
    QTest::newRow("UpDown6") << "Edit11" << 0 << 99 << 16;
    QTest::newRow("UpDown7") << "Edit12" << -180 << 180 << 19;
    QTest::newRow("UpDown8") << "Edit13" << 0 << 99 << 1;
}

void TForm1Test::spinSettings() {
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
void TForm1Test::pickerSpinsWithoutDropDown() {
    TimePicker* picker = form->DateTimePicker1;
    QVERIFY(!picker->calendarPopup());
    // pickerArrow() describes a spin box with up and down arrows to the style, so the clicks on
    // the picker's arrows also rely on this setting.
    QCOMPARE(picker->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
}

void TForm1Test::formatWithoutZone_data() {
    QTest::addColumn<QString>("longFormat");
    QTest::addColumn<QString>("display");

    // The zone goes together with the space that set it apart, wherever it stands, so none is left
    // at an end or doubled in the middle: "h:mm:ss t AP" becomes "h:mm:ss AP". A run of several t
    // counts as one zone.
    QTest::newRow("zone last") << "HH:mm:ss t"
                               << "HH:mm:ss";
    QTest::newRow("long zone name") << "HH:mm:ss tttt"
                                    << "HH:mm:ss";
    QTest::newRow("zone first") << "t HH:mm:ss"
                                << "HH:mm:ss";
    QTest::newRow("zone between") << "h:mm:ss t AP"
                                  << "h:mm:ss AP";
    // Quoted text is literal in Qt's time formats, so the t of 'at' is no zone and has to survive,
    // while the bare one at the end goes.
    QTest::newRow("quoted t kept") << "HH 'at' mm t"
                                   << "HH 'at' mm";
    QTest::newRow("no zone") << "HH.mm.ss"
                             << "HH.mm.ss";
}

void TForm1Test::formatWithoutZone() {
    QFETCH(QString, longFormat);
    QFETCH(QString, display);
    QCOMPARE(TimePicker::formatWithoutZone(longFormat), display);
}

void TForm1Test::showCentred_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fits");

    QTest::newRow("the main window") << QSize(458, 266) << true;
    // The row rests on the desktop of the test platform being smaller than this.
    QTest::newRow("wider and taller than the desktop") << QSize(5000, 4000) << false;
}

void TForm1Test::showCentred() {
    QFETCH(QSize, size);
    QFETCH(bool, fits);

    QWidget window;
    window.setFixedSize(size);
    ShowCentred(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The geometry of the whole desktop, which can span several screens, is compared with the
    // window including its frame. The frame is settled once the window has been exposed, hence the
    // wait above.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect outer = window.frameGeometry();
    // QRect::center() rounds to whole pixels, so with odd and even sizes mixed the centres may
    // differ by one. A window that does not fit has its upper left corner in the desktop's corner
    // instead of running off on both sides.
    if (fits)
        QVERIFY(qAbs(outer.center().x() - desktop.center().x()) <= 1 &&
                qAbs(outer.center().y() - desktop.center().y()) <= 1);
    else
        QCOMPARE(outer.topLeft(), desktop.topLeft());
}

// ---- The events that recalculate ----

void TForm1Test::startUp() {
    TForm1 fresh;
    // Called by hand because constructing the window does not run it. This is a second window
    // beside the one from init(), which already holds the example's date and time.
    fresh.FormCreate();
    // FormCreate puts in today and now, and recalculates nothing.
    QCOMPARE(ResultsOf(fresh), NoResults);
    QCOMPARE(fresh.MonthCalendar1->selectedDate(), QDate::currentDate());
    // Allows two seconds, since the clock moves on between FormCreate() and this comparison.
    QVERIFY(qAbs(fresh.DateTimePicker1->time().secsTo(QTime::currentTime())) <= 2);
    // Once shown, the window computes the Sun's position for them.
    tarvelin::ControlValues now;
    // Collected from the controls before the window is shown. The expected texts come from the
    // same Recalculate() function that is called with these values, so this slot checks that the
    // window passes its inputs on and shows the answer, not whether the numbers are right; the
    // fixed results of the example do that.
    now.date = fresh.MonthCalendar1->selectedDate();
    now.time = fresh.DateTimePicker1->time();
    now.latitudeDegrees = fresh.Edit10->text();
    now.latitudeHundredths = fresh.Edit11->text();
    now.longitudeDegrees = fresh.Edit12->text();
    now.longitudeHundredths = fresh.Edit13->text();
    now.summerTime = fresh.CheckBox1->isChecked();
    now.decimalSeparator = tarvelin::RegionalDecimalSeparator();
    const tarvelin::ResultTexts expected = tarvelin::Recalculate(now);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    // The first computation comes some time after the showing, so the comparison is repeated while
    // the event loop runs.
    QTRY_COMPARE(ResultsOf(fresh), QStringList({expected.altitude, expected.azimuth}));
    QVERIFY(fresh.Button1->hasFocus());
}

// Each row sets the window's inputs in code before it is first shown (which recalculates
// nothing) and expects what its first showing computes: the results, or the error box of a
// failing run, with the labels left as they were.
void TForm1Test::firstResultAtStart_data() {
    QTest::addColumn<Action>("arrange");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("box");

    // With summer time ticked, the same 12:00 is an hour earlier by winter time. The Sun then
    // stands further east, by 188.52 - 172.75 = 15.77 degrees of azimuth.
    QTest::newRow("summer time ticked")
        << Action([](TForm1Test& t) { t.form->CheckBox1->setChecked(true); })
        << Shown("23.79", "172.75") << QString();
    QTest::newRow("a field that is no number") << Action([](TForm1Test& t) {
        const QSignalBlocker quiet(t.form->Edit10); // the text alone, without its recalculation
        t.form->Edit10->setText(QStringLiteral("x"));
    }) << NoResults << QStringLiteral("'x' is not a valid integer value.");
}

void TForm1Test::firstResultAtStart() {
    QFETCH(Action, arrange);
    QFETCH(QStringList, shown);
    QFETCH(QString, box);

    // Has to exist before the window is shown: the failing row opens its box from the event loop,
    // and without a watcher nobody would close it.
    BoxWatcher boxes;
    // Replaces the window from init(), which has been shown already and has had its first run.
    form = std::make_unique<TForm1>();
    form->FormCreate();
    form->MonthCalendar1->setSelectedDate(ExampleDate);
    form->DateTimePicker1->setTime(ExampleTime);
    // Last of the settings, so that a row can change the example's inputs. The comparison below
    // then shows that none of these steps has computed anything.
    arrange(*this);
    QCOMPARE(results(), NoResults);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (box.isEmpty()) {
        QTRY_COMPARE(results(), shown);
        QVERIFY(boxes.seen.isEmpty());
    } else {
        // The box is noted just before it is closed, so one entry means that the run has failed;
        // the labels must then still show the "0" they started with.
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().caption, QStringLiteral("Tarvelin"));
        QCOMPARE(boxes.seen.first().text, box);
        QCOMPARE(results(), shown);
    }
}

void TForm1Test::laterShowingRunsNothing() {
    // Hidden and shown again, the window keeps what its labels show.
    form->hide();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Gives a recalculation that showing the window might have queued the chance to run. Without
    // it the comparison could pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(results(), NoResults);
}

// Each row arranges the window (the labels are reset to "0" afterwards), acts as a user would
// and expects the results the recalculation then shows, or "0" and "0" where nothing may run,
// and the error box the run shows, if any. A binding deleted or tied to the wrong signal fails.
void TForm1Test::boundInputRecalculates_data() {
    // Most rows move one input away from the example in "arrange" and let the user's action bring
    // it back, so the example's results can only appear if the action was noticed and the new
    // value was read.
    QTest::addColumn<Action>("arrange");
    QTest::addColumn<Action>("act");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("box");

    // For rows that start from the window as init() leaves it, with Button1 focused and the
    // example's inputs in place.
    const Action nothing = [](TForm1Test&) {};
    const QStringList example = ExampleResults();
    const QString noBox;
    QTest::newRow("Button1 Enter")
        << nothing << Action([](TForm1Test& t) { t.key(Qt::Key_Return); }) << example << noBox;
    QTest::newRow("Button1 Space")
        << nothing << Action([](TForm1Test& t) { t.key(Qt::Key_Space); }) << example << noBox;
    QTest::newRow("calendar click on another day") << Action([](TForm1Test& t) {
        t.form->MonthCalendar1->setSelectedDate({2009, 11, 4});
    }) << Action([](TForm1Test& t) { t.click(t.calendarViewport(), t.dayCentre(5)); })
                                                   << example << noBox;
    QTest::newRow("calendar click on the selected day")
        << nothing << Action([](TForm1Test& t) { t.click(t.calendarViewport(), t.dayCentre(5)); })
        << example << noBox;
    QTest::newRow("calendar click on the day names") << nothing << Action([](TForm1Test& t) {
        t.click(t.calendarViewport(), t.dayNameCentre());
    }) << example << noBox;
    // One month early with the same day: the arrow turns to November and takes the selected 5th
    // along, which makes it the example's date again.
    QTest::newRow("calendar next-month arrow") << Action([](TForm1Test& t) {
        t.form->MonthCalendar1->setSelectedDate({2009, 10, 5});
    }) << Action([](TForm1Test& t) { t.click(t.nextMonthButton()); })
                                               << example << noBox;
    QTest::newRow("calendar month menu") << Action([](TForm1Test& t) {
        t.form->MonthCalendar1->setSelectedDate({2009, 3, 5});
    }) << Action([](TForm1Test& t) { QVERIFY(t.chooseMonth(11, true)); })
                                         << example << noBox;
    // The year is typed in "arrange" and stays in its open field. The click under test is what
    // ends the editing and makes the date 5 November 2009.
    QTest::newRow("calendar year typed, click elsewhere") << Action([](TForm1Test& t) {
        t.form->MonthCalendar1->setSelectedDate({2012, 11, 5});
        t.editYear();
        t.type(QStringLiteral("2009"));
    }) << Action([](TForm1Test& t) {
        // The point (100, 100) lies on bare GroupBox2: the fields above it end at y = 85 and
        // Label24 below starts at 24 + 80 = 104. The press therefore hits no input control.
        t.click(t.form.get(), {100, 100});
    }) << example << noBox;
    QTest::newRow("calendar year typed, click into a field") << Action([](TForm1Test& t) {
        t.form->MonthCalendar1->setSelectedDate({2012, 11, 5});
        t.editYear();
        t.type(QStringLiteral("2009"));
    }) << Action([](TForm1Test& t) { t.click(t.form->Edit10); })
                                                             << example << noBox;
    // The selected hour is replaced digit by digit, so an intermediate hour may be computed first.
    // The labels have to end with the result for 12:00.
    QTest::newRow("picker typed hour") << Action([](TForm1Test& t) {
        t.form->DateTimePicker1->setTime({11, 0});
        t.focusPickerHour();
    }) << Action([](TForm1Test& t) { t.type(QStringLiteral("12")); })
                                       << example << noBox;
    QTest::newRow("picker up arrow") << Action([](TForm1Test& t) {
        t.form->DateTimePicker1->setTime({11, 0});
        t.focusPickerHour();
    }) << Action([](TForm1Test& t) {
        t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
    }) << example << noBox;
    QTest::newRow("picker Down key") << Action([](TForm1Test& t) {
        t.form->DateTimePicker1->setTime({13, 0});
        t.focusPickerHour();
    }) << Action([](TForm1Test& t) { t.key(Qt::Key_Down); })
                                     << example << noBox;
    // Ticked in code and unticked by the user, which leads back to the example's winter time.
    QTest::newRow("check box by mouse")
        << Action([](TForm1Test& t) { t.form->CheckBox1->setChecked(true); })
        << Action([](TForm1Test& t) { t.click(t.form->CheckBox1); }) << example << noBox;
    QTest::newRow("check box by Space") << Action([](TForm1Test& t) {
        t.form->CheckBox1->setChecked(true);
        t.form->CheckBox1->setFocus();
    }) << Action([](TForm1Test& t) { t.key(Qt::Key_Space); })
                                        << example << noBox;
    // What a screen reader or an automation tool does through the accessibility bus.
    QTest::newRow("check box by its accessible toggle action") << Action([](TForm1Test& t) {
        t.form->CheckBox1->setChecked(true);
    }) << Action([](TForm1Test& t) {
        t.toggleThroughAccessibility(QAccessibleActionInterface::toggleAction());
    }) << example << noBox;
    QTest::newRow("check box by its accessible press action") << Action([](TForm1Test& t) {
        t.form->CheckBox1->setChecked(true);
    }) << Action([](TForm1Test& t) {
        t.toggleThroughAccessibility(QAccessibleActionInterface::pressAction());
    }) << example << noBox;
    // The action is answered before the run and its error box.
    QTest::newRow("check box by its accessible toggle action, a field emptied")
        << Action([](TForm1Test& t) { t.form->Edit11->setText(QString()); })
        << Action([](TForm1Test& t) {
               t.toggleThroughAccessibility(QAccessibleActionInterface::toggleAction());
           })
        << NoResults << QStringLiteral("'' is not a valid integer value.");
    // Clicks between the two digits of the hour. If the click only placed the cursor there, the
    // digits would be inserted instead of replacing the hour, and the results would differ.
    QTest::newRow("picker hour clicked, digits typed") << Action([](TForm1Test& t) {
        t.form->DateTimePicker1->setTime({9, 0});
    }) << Action([](TForm1Test& t) {
        t.clickPickerText(1);
        t.type(QStringLiteral("12"));
    }) << example << noBox;
    QTest::newRow("Edit10 typed digit") << Action([](TForm1Test& t) {
        t.form->Edit10->setText(QStringLiteral("5"));
        t.click(t.form->Edit10);
        // Puts the cursor behind the 5 whatever position the click has chosen, so that the typed 0
        // makes 50 and not 05. The Backspace row needs the same step to turn 500 into 50.
        t.form->Edit10->end(false);
    }) << Action([](TForm1Test& t) { t.type(QStringLiteral("0")); })
                                        << example << noBox;
    QTest::newRow("Edit11 pasted") << Action([](TForm1Test& t) {
        t.form->Edit11->setText(QStringLiteral("99"));
        t.selectField(t.form->Edit11);
        QGuiApplication::clipboard()->setText(QStringLiteral("16"));
    }) << Action([](TForm1Test& t) { t.key(Qt::Key_V, Qt::ControlModifier); })
                                   << example << noBox;
    QTest::newRow("Edit12 spin up arrow")
        << Action([](TForm1Test& t) { t.form->Edit12->setText(QStringLiteral("18")); })
        << Action([](TForm1Test& t) { t.click(t.form->UpDown7->upButton()); }) << example << noBox;
    QTest::newRow("Edit13 spin down arrow")
        << Action([](TForm1Test& t) { t.form->Edit13->setText(QStringLiteral("2")); })
        << Action([](TForm1Test& t) { t.click(t.form->UpDown8->downButton()); }) << example
        << noBox;
    QTest::newRow("Edit10 Up key") << Action([](TForm1Test& t) {
        t.form->Edit10->setText(QStringLiteral("49"));
        t.click(t.form->Edit10);
    }) << Action([](TForm1Test& t) { t.key(Qt::Key_Up); })
                                   << example << noBox;

    // Unticking recalculates (the rows above), and so does ticking.
    QTest::newRow("check box ticked by mouse")
        << nothing << Action([](TForm1Test& t) { t.click(t.form->CheckBox1); })
        << Shown("23.79", "172.75") << noBox;
    QTest::newRow("Edit10 Backspace") << Action([](TForm1Test& t) {
        t.form->Edit10->setText(QStringLiteral("500"));
        t.click(t.form->Edit10);
        t.form->Edit10->end(false);
    }) << Action([](TForm1Test& t) { t.key(Qt::Key_Backspace); })
                                      << example << noBox;
    // The fields recalculate on any change of their text, including one made in code. The check
    // box, the calendar and the picker differ: they report what the user does, as the rows that
    // set them in code show.
    QTest::newRow("Edit10 text set in code")
        << Action([](TForm1Test& t) { t.form->Edit10->setText(QStringLiteral("5")); })
        << Action([](TForm1Test& t) { t.form->Edit10->setText(QStringLiteral("50")); }) << example
        << noBox;
    // The recalculation runs and fails: the labels keep their texts.
    QTest::newRow("Edit12 minus typed over the text")
        << Action([](TForm1Test& t) { t.selectField(t.form->Edit12); })
        << Action([](TForm1Test& t) { t.type(QStringLiteral("-")); }) << NoResults
        << QStringLiteral("'-' is not a valid integer value.");
    // Nothing the user did: no recalculation.
    QTest::newRow("check box ticked in code")
        << nothing << Action([](TForm1Test& t) { t.form->CheckBox1->setChecked(true); })
        << NoResults << noBox;
    // A line edit does not signal a text equal to the one it has, so nothing is computed.
    QTest::newRow("Edit10 same text set in code")
        << nothing << Action([](TForm1Test& t) { t.form->Edit10->setText(QStringLiteral("50")); })
        << NoResults << noBox;
}

void TForm1Test::boundInputRecalculates() {
    QFETCH(Action, arrange);
    QFETCH(Action, act);
    QFETCH(QStringList, shown);
    QFETCH(QString, box);

    // Created before "arrange", since some rows raise a box there already and would otherwise wait
    // for it without end.
    BoxWatcher boxes;
    arrange(*this);
    // The order matters from here on: what "arrange" has computed and reported is wiped from the
    // labels and from the list, so that everything found later was caused by the action.
    resetResults();
    QVERIFY(!QApplication::activeModalWidget());
    boxes.seen.clear();
    act(*this);
    QCoreApplication::sendPostedEvents(); // what the loop does at once after the action
    QCOMPARE(results(), shown);
    QStringList texts;
    for (const BoxSeen& seen : boxes.seen)
        texts << seen.text;
    // Compares the whole list, so a failing recalculation that runs twice for one action is caught
    // as well as one that shows no box.
    QCOMPARE(texts, box.isEmpty() ? QStringList() : QStringList{box});
}

void TForm1Test::calendarClick_data() {
    QTest::addColumn<Action>("act");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QDate>("date");

    QTest::newRow("click on another day")
        << Action([](TForm1Test& t) { t.click(t.calendarViewport(), t.dayCentre(6)); }) << 1
        << QDate(2009, 11, 6);
    QTest::newRow("click on the selected day")
        << Action([](TForm1Test& t) { t.click(t.calendarViewport(), t.dayCentre(5)); }) << 1
        << ExampleDate;
    QTest::newRow("click on the day names")
        << Action([](TForm1Test& t) { t.click(t.calendarViewport(), t.dayNameCentre()); }) << 1
        << ExampleDate;
    // The two presses fall on the same day. The date must have moved to the 6th, but the click is
    // reported once, unlike on the arrows, where each press turns a page.
    QTest::newRow("double click: its second press is no click")
        << Action([](TForm1Test& t) { t.doubleClick(t.calendarViewport(), t.dayCentre(6)); }) << 1
        << QDate(2009, 11, 6);
    QTest::newRow("two separate clicks") << Action([](TForm1Test& t) {
        t.click(t.calendarViewport(), t.dayCentre(6));
        t.click(t.calendarViewport(), t.dayCentre(7));
    }) << 2 << QDate(2009, 11, 7);
    QTest::newRow("right button") << Action([](TForm1Test& t) {
        QTest::mouseClick(t.calendarViewport(), Qt::RightButton, {}, t.dayCentre(6));
    }) << 0 << ExampleDate;
    // The release point is a point of the form translated into the viewport's coordinates, because
    // the viewport holds the mouse from the press on and gets the release wherever it happens.
    QTest::newRow("released outside the calendar") << Action([](TForm1Test& t) {
        QWidget* viewport = t.calendarViewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, t.dayCentre(6));
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            viewport->mapFromGlobal(t.form->mapToGlobal(QPoint(100, 100))));
    }) << 0 << ExampleDate;
    // The mirror case: the press was on the form, so the form gets the release although it happens
    // over a day, and the position is given in the form's coordinates.
    QTest::newRow("pressed outside, released inside") << Action([](TForm1Test& t) {
        QTest::mousePress(t.form.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseRelease(
            t.form.get(), Qt::LeftButton, {},
            t.form->mapFromGlobal(t.calendarViewport()->mapToGlobal(t.dayCentre(6))));
    }) << 0 << ExampleDate;
    // Right goes from the 5th to the 6th and Down a week on, to the 13th. The date moves without a
    // click being reported.
    QTest::newRow("keyboard moves") << Action([](TForm1Test& t) {
        t.form->MonthCalendar1->setFocus();
        t.key(Qt::Key_Right);
        t.key(Qt::Key_Down);
    }) << 0 << QDate(2009, 11, 13);
    QTest::newRow("date set in code") << Action([](TForm1Test& t) {
        t.form->MonthCalendar1->setSelectedDate({2010, 1, 1});
    }) << 0 << QDate(2010, 1, 1);
}

void TForm1Test::calendarClick() {
    QFETCH(Action, act);
    QFETCH(int, clicks);
    QFETCH(QDate, date);

    // The date the recalculation would read, taken when the click is reported.
    QList<QDate> readAtClick;
    // Reading the date inside the slot is the point of the test: a calendar that reported the
    // click before moving the selection would give the old date here, although the date read
    // afterwards would be right.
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
void TForm1Test::pageTurn_data() {
    QTest::addColumn<Action>("arrange");
    QTest::addColumn<Action>("act");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QDate>("date");

    const Action nothing = [](TForm1Test&) {};
    // Makes an Action that selects a date in code. That is not counted as a click, so it serves as
    // "arrange" and, in the last row, as the tested action itself.
    const auto selected = [](QDate date) {
        return Action([date](TForm1Test& t) { t.form->MonthCalendar1->setSelectedDate(date); });
    };
    const Action next = [](TForm1Test& t) { t.click(t.nextMonthButton()); };
    const Action previous = [](TForm1Test& t) { t.click(t.previousMonthButton()); };
    // Leaves the year's field open with the new year typed but not yet taken over. The rows differ
    // in what ends the editing, and so in whether it counts as a click.
    const auto yearTyped = [](QDate start, const char* year) {
        return Action([start, year](TForm1Test& t) {
            t.form->MonthCalendar1->setSelectedDate(start);
            t.editYear();
            t.type(QString::fromLatin1(year));
        });
    };

    QTest::newRow("next-month arrow") << nothing << next << 1 << QDate(2009, 12, 5);
    QTest::newRow("previous-month arrow") << nothing << previous << 1 << QDate(2009, 10, 5);
    // February 2010 has 28 days, so the 31st becomes the 28th; from 31 March 2012 the way back
    // leads to the 29th, as 2012 is a leap year.
    QTest::newRow("next-month arrow from the 31st: the last day")
        << selected({2010, 1, 31}) << next << 1 << QDate(2010, 2, 28);
    QTest::newRow("previous-month arrow into a leap February")
        << selected({2012, 3, 31}) << previous << 1 << QDate(2012, 2, 29);
    QTest::newRow("next-month arrow into the next year")
        << selected({2009, 12, 31}) << next << 1 << QDate(2010, 1, 31);
    // The second press of a double click is no click, but the page it turns counts.
    QTest::newRow("double click on the next-month arrow")
        << nothing << Action([](TForm1Test& t) { t.doubleClick(t.nextMonthButton()); }) << 2
        << QDate(2010, 1, 5);
    QTest::newRow("month menu, a month over the calendar")
        << nothing << Action([](TForm1Test& t) { QVERIFY(t.chooseMonth(2, false)); }) << 1
        << QDate(2009, 2, 5);
    // The release lands on the menu, outside the calendar.
    QTest::newRow("month menu, a month below the calendar")
        << selected({2009, 1, 31})
        << Action([](TForm1Test& t) { QVERIFY(t.chooseMonth(11, true)); }) << 1
        << QDate(2009, 11, 30);
    // No page is turned and the date stays, yet choosing from the menu still counts as one click.
    QTest::newRow("month menu, the shown month")
        << nothing << Action([](TForm1Test& t) { QVERIFY(t.chooseMonth(11, true)); }) << 1
        << ExampleDate;
    QTest::newRow("month menu closed with Escape") << nothing << Action([](TForm1Test& t) {
        t.inMonthMenu([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    }) << 0 << ExampleDate;
    QTest::newRow("month menu, a click on a day closes it") << nothing << Action([](TForm1Test& t) {
        t.inMonthMenu([&t](QMenu& menu) {
            // A popup menu gets presses beside it as well, so the click is sent to the menu at the
            // day's place in the menu's coordinates. It closes the menu and neither selects the
            // 3rd nor counts.
            const QPoint day = t.calendarViewport()->mapToGlobal(t.dayCentre(3));
            QVERIFY(!menu.geometry().contains(day));
            t.click(&menu, menu.mapFromGlobal(day));
        });
    }) << 0 << ExampleDate;
    // Enter takes the year over by keyboard, so the date changes and no click is reported.
    QTest::newRow("year typed, Enter")
        << yearTyped(ExampleDate, "2012") << Action([](TForm1Test& t) { t.key(Qt::Key_Return); })
        << 0 << QDate(2012, 11, 5);
    QTest::newRow("year typed, Enter: from 29 February to a common year")
        << yearTyped({2012, 2, 29}, "2013") << Action([](TForm1Test& t) { t.key(Qt::Key_Return); })
        << 0 << QDate(2013, 2, 28);
    // A press outside the year's field ends its editing, and is taken by it.
    QTest::newRow("year typed, a click on the days")
        << yearTyped(ExampleDate, "2012")
        << Action([](TForm1Test& t) { t.click(t.calendarViewport(), t.dayCentre(6)); }) << 1
        << QDate(2012, 11, 5);
    QTest::newRow("year typed, a click outside the calendar")
        << yearTyped(ExampleDate, "2012") << Action([](TForm1Test& t) {
               t.click(t.form.get(), {100, 100});
           })
        << 1 << QDate(2012, 11, 5);
    // The field takes the focus first, and the year's field ends its editing as it loses it.
    QTest::newRow("year typed, a click into a field")
        << yearTyped(ExampleDate, "2012") << Action([](TForm1Test& t) {
               t.click(t.form->Edit12);
               QVERIFY(t.form->Edit12->hasFocus());
           })
        << 1 << QDate(2012, 11, 5);
    // Here the press has two effects: the year is taken over and counted as a click, and the arrow
    // still steps the hour from 12 to 13.
    QTest::newRow("year typed, a click on the picker's arrow")
        << yearTyped(ExampleDate, "2012") << Action([](TForm1Test& t) {
               t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
               QCOMPARE(t.form->DateTimePicker1->time(), QTime(13, 0));
           })
        << 1 << QDate(2012, 11, 5);
    QTest::newRow("year typed, Tab")
        << yearTyped(ExampleDate, "2012") << Action([](TForm1Test& t) { t.key(Qt::Key_Tab); }) << 0
        << QDate(2012, 11, 5);
    // The arrow's press ends the edit and goes no further; otherwise the date would be 5 December
    // 2012.
    QTest::newRow("year typed, a click on the next-month arrow")
        << yearTyped(ExampleDate, "2012") << next << 1 << QDate(2012, 11, 5);
    // Turning the wheel down leads to the next month. The row after it stays below the angle
    // needed for a page, so date and count do not change.
    QTest::newRow("wheel over the days, down")
        << nothing << Action([](TForm1Test& t) { t.wheelOverDays(-15); }) << 1
        << QDate(2009, 12, 5);
    QTest::newRow("wheel over the days, too little to turn")
        << nothing << Action([](TForm1Test& t) { t.wheelOverDays(-5); }) << 0 << ExampleDate;
    QTest::newRow("Page Down in the days")
        << Action([](TForm1Test& t) { t.form->MonthCalendar1->setFocus(); })
        << Action([](TForm1Test& t) { t.key(Qt::Key_PageDown); }) << 0 << QDate(2009, 12, 5);
    QTest::newRow("page turned in code")
        << nothing << Action([](TForm1Test& t) { t.form->MonthCalendar1->setCurrentPage(2010, 2); })
        << 0 << QDate(2010, 2, 5);
    QTest::newRow("date in another month set in code")
        << nothing << selected({2011, 6, 30}) << 0 << QDate(2011, 6, 30);
}

void TForm1Test::pageTurn() {
    QFETCH(Action, arrange);
    QFETCH(Action, act);
    QFETCH(int, clicks);
    QFETCH(QDate, date);

    // Runs before the connection below is made, so clicks reported while arranging are not
    // counted.
    arrange(*this);
    QList<QDate> readAtClick;
    connect(form->MonthCalendar1, &MonthCalendar::userClicked, this,
            [&] { readAtClick << form->MonthCalendar1->selectedDate(); });
    act(*this);
    // A click ended elsewhere is reported once its press has been handled.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(form->MonthCalendar1->selectedDate(), date);
    // The page shown has to follow the selected date. A calendar that changed only one of them
    // would show a month without its selection.
    QCOMPARE(form->MonthCalendar1->yearShown(), date.year());
    QCOMPARE(form->MonthCalendar1->monthShown(), date.month());
    QCOMPARE(readAtClick.size(), clicks);
    if (clicks > 0)
        QCOMPARE(readAtClick.last(), date);
}

void TForm1Test::heldArrowReleasedOutside() {
    // The arrow repeats while held; let go outside the calendar it makes no click, but the
    // pages it turned count as one.
    QList<QDate> readAtClick;
    connect(form->MonthCalendar1, &MonthCalendar::userClicked, this,
            [&] { readAtClick << form->MonthCalendar1->selectedDate(); });
    QToolButton* arrow = nextMonthButton();
    QTest::mousePress(arrow, Qt::LeftButton);
    // Starting from November, 5 January 2010 is reached with the second page, so waiting for it
    // proves that the arrow has repeated. The test is "at or after" because a slow run may see
    // further pages turned.
    QTRY_VERIFY(form->MonthCalendar1->selectedDate() >= QDate(2010, 1, 5));
    QTest::mouseRelease(arrow, Qt::LeftButton, {},
                        arrow->mapFromGlobal(form->mapToGlobal(QPoint(100, 100))));
    // Read after the release, since the arrow may turn more pages until then. How many there were
    // is left open: every month has a 5th, so the day is fixed and the single report must carry
    // this date.
    const QDate date = form->MonthCalendar1->selectedDate();
    QCOMPARE(date.day(), 5);
    QCOMPARE(readAtClick, QList<QDate>{date});
}

void TForm1Test::pickerChange_data() {
    QTest::addColumn<Action>("act");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QTime>("time");

    const auto up = [](TForm1Test& t) {
        t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
    };
    // Each digit is reported as a change, so two digits make two reports even where the hour ends
    // as it began. The seconds row types one digit and gets one.
    QTest::newRow("digits typed, same value")
        << Action([](TForm1Test& t) { t.type(QStringLiteral("12")); }) << 2 << QTime(12, 0);
    QTest::newRow("digits typed, new value")
        << Action([](TForm1Test& t) { t.type(QStringLiteral("09")); }) << 2 << QTime(9, 0);
    QTest::newRow("up arrow") << Action(up) << 1 << QTime(13, 0);
    QTest::newRow("down arrow") << Action([](TForm1Test& t) {
        t.click(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxDown));
    }) << 1 << QTime(11, 0);
    QTest::newRow("double click on the up arrow: two steps") << Action([](TForm1Test& t) {
        t.doubleClick(t.form->DateTimePicker1, t.pickerArrow(QStyle::SC_SpinBoxUp));
    }) << 2 << QTime(14, 0);
    QTest::newRow("Up key") << Action([](TForm1Test& t) { t.key(Qt::Key_Up); }) << 1
                            << QTime(13, 0);
    // The hour wraps from 23 to 0 instead of stopping, unlike the arrows of the degree fields,
    // which stay at their end.
    QTest::newRow("Up key at 23 wraps") << Action([](TForm1Test& t) {
        t.form->DateTimePicker1->setTime({23, 0});
        t.key(Qt::Key_Up);
    }) << 1 << QTime(0, 0);
    // Enter changes no value, so the picker reports nothing.
    QTest::newRow("Enter") << Action([](TForm1Test& t) { t.key(Qt::Key_Return); }) << 0
                           << QTime(12, 0);
    // A single click selects the section under it, as Tab does for the first one: the digits
    // typed next replace it.
    QTest::newRow("hour clicked from another control, digits typed") << Action([](TForm1Test& t) {
        t.form->Button1->setFocus();
        t.clickPickerText(1);
        t.type(QStringLiteral("09"));
    }) << 2 << QTime(9, 0);
    // Position 4 lies within the minutes and, in the next row, 7 within the seconds. The hour must
    // stay 12, which shows that the click has moved the selection away from the section set at the
    // start.
    QTest::newRow("minutes clicked, digits typed") << Action([](TForm1Test& t) {
        t.clickPickerText(4);
        t.type(QStringLiteral("45"));
    }) << 2 << QTime(12, 45);
    QTest::newRow("seconds clicked, a digit typed") << Action([](TForm1Test& t) {
        t.clickPickerText(7);
        t.type(QStringLiteral("7"));
    }) << 1 << QTime(12, 0, 7);
    QTest::newRow("hour clicked, nothing typed")
        << Action([](TForm1Test& t) { t.clickPickerText(1); }) << 0 << QTime(12, 0);
    QTest::newRow("time set in code") << Action([](TForm1Test& t) {
        t.form->DateTimePicker1->setTime({8, 30});
    }) << 0 << QTime(8, 30);
}

void TForm1Test::pickerChange() {
    QFETCH(Action, act);
    QFETCH(int, changes);
    QFETCH(QTime, time);

    // The common start of the rows: 12:00 with the hour selected. It is done before the
    // connection, so moving the focus cannot add to the count.
    focusPickerHour();
    // The time the recalculation would read, taken when the change is reported.
    QList<QTime> readAtChange;
    connect(form->DateTimePicker1, &TimePicker::userChanged, this,
            [&] { readAtChange << form->DateTimePicker1->time(); });
    act(*this);
    QCOMPARE(readAtChange.size(), changes);
    QCOMPARE(form->DateTimePicker1->time(), time);
    if (changes > 0)
        QCOMPARE(readAtChange.last(), time);
}

void TForm1Test::spinStep_data() {
    QTest::addColumn<QString>("upDown");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("text");

    // The direction picks the arrow to click, +1 the upper and -1 the lower one. The start text is
    // put into the arrow pair's field, its buddy.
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
    // The first step leads from 89 to 90, and the second meets the end of the range and changes
    // nothing.
    QTest::newRow("double click near the end") << "UpDown3"
                                               << "89" << +1 << true << "90";
    // The limit is applied after the step: 95 is above the maximum of 90, so one step up gives 90.
    QTest::newRow("typed beyond the range: back into it") << "UpDown3"
                                                          << "95" << +1 << false << "90";
    // An empty text gives no number to start from, so the arrow counts on from the position it had
    // before, 16, and writes 17.
    QTest::newRow("no number: from the last position") << "UpDown6"
                                                       << "" << +1 << false << "17";
    // The field's number may be written in hexadecimal with a dollar sign: $A is 10, and a step up
    // writes 11 in decimal.
    QTest::newRow("hexadecimal number") << "UpDown6"
                                        << "$A" << +1 << false << "11";
}

void TForm1Test::spinStep() {
    QFETCH(QString, upDown);
    QFETCH(QString, start);
    QFETCH(int, direction);
    QFETCH(bool, doubleClick);
    QFETCH(QString, text);

    BoxWatcher boxes; // an empty start text shows the conversion box
    auto* spin = form->findChild<UpDown*>(upDown);
    // Changing the text recalculates, so the labels are reset after it, not before. Where the
    // start equals the text already shown, nothing runs here.
    spin->buddy()->setText(start);
    resetResults();
    // Created after the start text has been set, so it records the changes made by the arrow
    // alone.
    QSignalSpy spy(spin->buddy(), &QLineEdit::textChanged);
    QToolButton* arrow = direction > 0 ? spin->upButton() : spin->downButton();
    // The fetched local variable doubleClick hides the member function of the same name, so the
    // call needs the explicit this.
    if (doubleClick)
        this->doubleClick(arrow);
    else
        click(arrow);
    QCOMPARE(spin->buddy()->text(), text);
    // Text, signal and labels must agree. At the end of a range the step writes the same text, the
    // field signals nothing, and the labels stay at "0".
    const bool changed = text != start;
    QCOMPARE(spy.isEmpty(), !changed);
    // An unchanged text runs no recalculation.
    QCOMPARE(results() != NoResults, changed);
}

void TForm1Test::valueBeyondRangeComputes() {
    BoxWatcher boxes;
    selectField(form->Edit10);
    // The digits replace the selected text, with a run for "9" and one for "95". The range up to
    // 90 binds the arrows only; a typed number outside it is neither corrected nor refused.
    type(QStringLiteral("95"));
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(form->Edit10->text(), QStringLiteral("95"));
    QCOMPARE(results(), Shown("-20.89", "188.36")); // latitude 95.16
}

void TForm1Test::resultsInTheRegionalDecimalSeparator() {
    // Qt's own formatting of the example's numbers in the locale the suite runs in.
    key(Qt::Key_Return);
    // Shown() builds its texts with RegionalDecimalSeparator(), so a wrong separator there would
    // go unnoticed in the other slots. Here the expected texts come from Qt's locale instead.
    const QLocale locale = QLocale::system();
    QCOMPARE(results(),
             QStringList({locale.toString(23.67, 'f', 2), locale.toString(188.52, 'f', 2)}));
    // The run under LC_ALL=pl_PL.UTF-8 must really be Polish, with its decimal comma.
    if (qEnvironmentVariable("LC_ALL").startsWith(u"pl_PL"))
        QCOMPARE(locale.decimalPoint(), QStringLiteral(","));
}

void TForm1Test::tabCycle_data() {
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QStringList>("focus");

    // Starting from Button1, the cycle has three stops. Each list repeats its first entry at the
    // end to show that the round closes and that the calendar and the number fields are not in it.
    QTest::newRow("Tab") << false
                         << QStringList{"DateTimePicker1", "CheckBox1", "Button1",
                                        "DateTimePicker1"};
    QTest::newRow("Shift+Tab") << true
                               << QStringList{"CheckBox1", "DateTimePicker1", "Button1",
                                              "CheckBox1"};
}

void TForm1Test::tabCycle() {
    QFETCH(bool, backward);
    QFETCH(QStringList, focus);

    QVERIFY(form->Button1->hasFocus());
    for (const QString& name : focus) {
        // Qt delivers Shift+Tab as a key of its own, Key_Backtab, together with the Shift
        // modifier.
        if (backward)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        else
            key(Qt::Key_Tab);
        auto* expected = form->findChild<QWidget*>(name);
        QVERIFY2(expected->hasFocus(), qPrintable(name));
    }
}

void TForm1Test::enterOnlyOnButton1_data() {
    QTest::addColumn<int>("tabs");
    QTest::addColumn<bool>("recalculates");

    // The numbers follow the cycle in tabCycle_data(): one Tab leads to the picker, two to the
    // check box and three back to Button1.
    QTest::newRow("right after start") << 0 << true;
    QTest::newRow("after one Tab") << 1 << false;
    QTest::newRow("after two Tabs") << 2 << false;
    QTest::newRow("back on Button1") << 3 << true;
}

void TForm1Test::enterOnlyOnButton1() {
    QFETCH(int, tabs);
    QFETCH(bool, recalculates);

    for (int i = 0; i < tabs; ++i)
        key(Qt::Key_Tab);
    key(Qt::Key_Return);
    // Two comparisons, so that the labels have to be either the example's results or untouched. A
    // run that gave other numbers would fail the second one in the rows where Enter must do
    // nothing.
    QCOMPARE(results() == ExampleResults(), recalculates);
    QCOMPARE(results() == NoResults, !recalculates);
}

// ---- The error display ----

void TForm1Test::emptiedFieldShowsConversionBox_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QStringList>("retyped"); // the results once the digit is typed

    // The digit replaces the whole field. In Edit10 it makes the latitude 5.16; in Edit11 a 1
    // means one hundredth, so the latitude is 50.01, and a 9 in Edit13 makes the longitude 19.09.
    QTest::newRow("Edit10") << "Edit10"
                            << "5" << Shown("67.57", "200.84");
    QTest::newRow("Edit11") << "Edit11"
                            << "1" << Shown("23.81", "188.53");
    QTest::newRow("Edit12") << "Edit12"
                            << "2" << Shown("23.59", "170.66");
    QTest::newRow("Edit13") << "Edit13"
                            << "9" << Shown("23.66", "188.61");
}

void TForm1Test::emptiedFieldShowsConversionBox() {
    QFETCH(QString, field);
    QFETCH(QString, digit);
    QFETCH(QStringList, retyped);

    // Fills the labels with real results first. Only then can the later check tell that a failing
    // run keeps the last results instead of clearing them.
    key(Qt::Key_Return);
    QCOMPARE(results(), ExampleResults());

    BoxWatcher boxes;
    auto* edit = form->findChild<QLineEdit*>(field);
    selectField(edit);
    // Returns after the box has been shown and closed, so its entry can be checked on the next
    // line without waiting.
    key(Qt::Key_Delete);
    QCOMPARE(boxes.seen.size(), 1);
    // Refers into the watcher's list, so it must not be used after another box may have been
    // added.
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

void TForm1Test::heldArrowShowsOneBox_data() {
    QTest::addColumn<Action>("press");
    QTest::addColumn<Action>("release");

    // Press and release are separate actions so that the test can hold the arrow down in between.
    // The picker's row selects the hour first, which makes one step an hour.
    QTest::newRow("spin arrow") << Action([](TForm1Test& t) {
        QTest::mousePress(t.form->UpDown3->upButton(), Qt::LeftButton);
    }) << Action([](TForm1Test& t) {
        QTest::mouseRelease(t.form->UpDown3->upButton(), Qt::LeftButton);
    });
    QTest::newRow("picker arrow") << Action([](TForm1Test& t) {
        t.focusPickerHour();
        QTest::mousePress(t.form->DateTimePicker1, Qt::LeftButton, {},
                          t.pickerArrow(QStyle::SC_SpinBoxUp));
    }) << Action([](TForm1Test& t) {
        QTest::mouseRelease(t.form->DateTimePicker1, Qt::LeftButton, {},
                            t.pickerArrow(QStyle::SC_SpinBoxUp));
    });
}

void TForm1Test::heldArrowShowsOneBox() {
    QFETCH(Action, press);
    QFETCH(Action, release);

    BoxWatcher boxes;
    // With this field empty every recalculation fails, so each step of an arrow would bring a box
    // of its own. Emptying it brings the first one, which is checked and then cleared.
    form->Edit11->setText(QString());
    QCOMPARE(boxes.seen.size(), 1);
    boxes.seen.clear();

    // The values before the press, from which the steps are counted below.
    const QString latitude = form->Edit10->text();
    const QTime time = form->DateTimePicker1->time();
    press(*this);
    // Held well beyond the auto-repeat delay: a repeat would step again and show more boxes.
    QTest::qWait(1500);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().text, QStringLiteral("'' is not a valid integer value."));
    // One sum serves both rows, since each presses one of the two arrows: the latitude goes from
    // 50 to 51, or the time moves by 3600 seconds, which is one step of the hour.
    const int steps = (form->Edit10->text().toInt() - latitude.toInt()) +
                      time.secsTo(form->DateTimePicker1->time()) / 3600;
    QCOMPARE(steps, 1);
    // The box appeared while the arrow was held, and the button has not been released yet. It must
    // not stay pressed, or it would go on repeating. The picker's arrows are no buttons of their
    // own, so for them the step count above is what tells.
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        QVERIFY(!button->isDown());
    // The release arrives late, after the box has already ended the press, and must not step again
    // or bring another box.
    release(*this);
    QCOMPARE(boxes.seen.size(), 1);
}

int main(int argc, char** argv) {
    // Written out instead of using QTEST_MAIN, which would create a plain QApplication. The
    // application object has to exist before any widget and outlive them all, so it is created
    // first.
    Application app(argc, argv);
    TForm1Test test;
    // The result is the number of failed tests, so the process ends with 0 only if none has
    // failed. Qt Test reads the same arguments, which allows single slots or rows to be run by
    // name.
    return QTest::qExec(&test, argc, argv);
}

#include "tform1_test.moc"
