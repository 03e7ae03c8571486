// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What the widget suites of the main window share: the window opened with the example's date
// and time on the offscreen platform, real input to its controls, and the error boxes it shows.
#pragma once

#include "example_window.h"
#include "fixed_point.h"
#include "tform1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

class WindowFixture;
using Action = std::function<void(WindowFixture&)>;
Q_DECLARE_METATYPE(Action)

// Result texts, written with '.', as the labels show them with the regional decimal separator.
inline QStringList Shown(const char* altitude, const char* azimuth) {
    const QChar separator = tarvelin::RegionalDecimalSeparator();
    return {QString::fromLatin1(altitude).replace(u'.', separator),
            QString::fromLatin1(azimuth).replace(u'.', separator)};
}

// The example's results: latitude 50 and 16, longitude 19 and 1, 2009-11-05, 12:00, winter time.
inline QStringList ExampleResults() {
    return Shown("23.67", "188.52");
}

// The texts of a window's result labels.
inline QStringList ResultsOf(const TForm1& window) {
    return {window.Label11->text(), window.Label12->text()};
}

// The labels as the layout gives them, and as the tests reset them: no recalculation shows "0".
inline const QStringList NoResults{QStringLiteral("0"), QStringLiteral("0")};

// What a shown message box said, and how it was shown.
struct BoxSeen {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    int buttons;
    Qt::TextFormat format;
    QString description; // what a screen reader reads
    const QWidget* owner;
    Qt::WindowModality modality;
};

// Notes every message box as it is shown and closes it with its OK button once the event loop
// runs again, as a user who has read it would; boxes never pile up behind a test.
class BoxWatcher : public QObject {
public:
    // Closing can be left to the test (keepOpen), which then looks at the open box itself.
    explicit BoxWatcher(bool keepOpen = false) : keepOpen_(keepOpen) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BoxWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    QList<BoxSeen> seen;
    QStringList texts() const {
        QStringList list;
        for (const BoxSeen& box : seen)
            list << box.text;
        return list;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box && box->isWindow()) {
            seen.append({box->windowTitle(), box->text(), box->icon(),
                         static_cast<int>(box->buttons().size()), box->textFormat(),
                         box->accessibleDescription(), box->parentWidget(), box->windowModality()});
            if (!keepOpen_)
                QMetaObject::invokeMethod(
                    box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool keepOpen_;
};

// Uses the first menu shown while it lives, once the menu's own loop runs.
class MenuShown : public QObject {
public:
    explicit MenuShown(std::function<void(QMenu&)> use) : use_(std::move(use)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~MenuShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    MenuShown(const MenuShown&) = delete;
    MenuShown& operator=(const MenuShown&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (event->type() == QEvent::Show && menu && !used_) {
            used_ = true;
            QMetaObject::invokeMethod(
                menu, [this, menu] { use_(*menu); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(QMenu&)> use_;
    bool used_ = false;
};

// The window each test acts on, and the input a user gives it. The suites derive from it; their
// init() opens the window with openExampleWindow().
class WindowFixture : public QObject {
public:
    std::unique_ptr<TForm1> form;

    // A new window showing the example's results, then reset, so that the labels show whether
    // a test's action recalculates. False, with the reason logged, where it is not so: the test
    // checks the result and stops.
    [[nodiscard]] bool openExampleWindow() {
        form = std::make_unique<TForm1>();
        if (!ShowWithExampleDateAndTime(*form)) {
            qWarning("the window never became active");
            return false;
        }
        if (results() != ExampleResults()) {
            qWarning("the window opened with %s", qPrintable(results().join(u" / ")));
            return false;
        }
        resetResults();
        return true;
    }

    // Runs a table's action; false where a check inside it failed, so that the test stops there
    // (a failed check returns only from the action).
    [[nodiscard]] bool perform(const Action& action) {
        action(*this);
        return !QTest::currentTestFailed();
    }

    // Lets the loop do what it does at once after an action (an error box is opened then, and
    // closed by a BoxWatcher) and waits until no box is open.
    void settle() {
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    QWindow* window() const { return form->windowHandle(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window(), k, modifiers);
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    void click(QWidget* widget, QPoint pos = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    }
    void doubleClick(QWidget* widget, QPoint pos = {}) {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    }
    QStringList results() const { return ResultsOf(*form); }
    void resetResults() {
        form->Label11->setText(QStringLiteral("0"));
        form->Label12->setText(QStringLiteral("0"));
    }

    // Focus into a field with its text selected, as a user about to retype it.
    void selectField(QLineEdit* edit) {
        click(edit);
        edit->selectAll();
    }

    QWidget* calendarViewport() const {
        return form->MonthCalendar1->findChild<QTableView*>()->viewport();
    }
    // The centre of a day of the shown month, in the calendar view's viewport.
    QPoint dayCentre(int day) const {
        auto* view = form->MonthCalendar1->findChild<QTableView*>();
        const QAbstractItemModel* model = view->model();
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
        return view->visualRect(view->model()->index(0, 2)).center();
    }
    QToolButton* nextMonthButton() const { return form->MonthCalendar1->nextMonthButton(); }
    QToolButton* previousMonthButton() const { return form->MonthCalendar1->previousMonthButton(); }
    // A press on the month's button opens the month menu and returns once it has closed: what
    // is done in the menu is scheduled beforehand.
    void inMonthMenu(const std::function<void(QMenu&)>& use) {
        MenuShown shown(use);
        QTest::mousePress(form->MonthCalendar1->monthButton(), Qt::LeftButton);
        // The release of a press that opened the menu goes to the menu; once it has closed,
        // the button is let go where no control lies, so that nothing opens it again.
        QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(1, 1));
    }
    // Picks a month from the month menu with the mouse; false where the item does not lie
    // below the calendar although it should, or does although it should not.
    bool chooseMonth(int month, bool belowCalendar) {
        bool placed = false;
        inMonthMenu([&](QMenu& menu) {
            QAction* item = menu.actions().at(month - 1);
            const QRect itemOnScreen(menu.mapToGlobal(menu.actionGeometry(item).topLeft()),
                                     menu.actionGeometry(item).size());
            const QRect calendar(form->MonthCalendar1->mapToGlobal(QPoint(0, 0)),
                                 form->MonthCalendar1->size());
            placed = calendar.intersects(itemOnScreen) != belowCalendar;
            click(&menu, menu.actionGeometry(item).center());
        });
        return placed;
    }
    void wheelOverDays(int degrees) {
        QWidget* viewport = calendarViewport();
        const QPointF at = dayCentre(15);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, degrees * 8}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    // Clicks the year, which opens its field with the year selected.
    void editYear() { click(form->MonthCalendar1->yearButton()); }

    // The centre of one of the picker's spin arrows.
    QPoint pickerArrow(QStyle::SubControl arrow) const {
        QStyleOptionSpinBox option;
        option.initFrom(form->DateTimePicker1);
        option.subControls = QStyle::SC_All;
        option.frame = true;
        option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        return form->DateTimePicker1->style()
            ->subControlRect(QStyle::CC_SpinBox, &option, arrow, form->DateTimePicker1)
            .center();
    }
    void focusPickerHour() {
        form->DateTimePicker1->setFocus();
        form->DateTimePicker1->setSelectedSection(QDateTimeEdit::HourSection);
    }
    QLineEdit* pickerText() const { return form->DateTimePicker1->findChild<QLineEdit*>(); }
    // A point of the picker's text where a click puts the cursor at the given position.
    QPoint pickerCursorPoint(int position) const {
        QLineEdit* text = pickerText();
        const int y = text->height() / 2;
        for (int x = 0; x < text->width(); ++x)
            if (text->cursorPositionAt({x, y}) == position)
                return {x, y};
        return {};
    }
    void clickPickerText(int position) { click(pickerText(), pickerCursorPoint(position)); }
    void toggleThroughAccessibility(const QString& action) {
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form->CheckBox1);
        QAccessibleActionInterface* actions = box ? box->actionInterface() : nullptr;
        QVERIFY(actions);
        const bool ticked = form->CheckBox1->isChecked();
        actions->doAction(action);
        QCOMPARE(form->CheckBox1->isChecked(), !ticked);
    }
};
