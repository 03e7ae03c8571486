// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "monthcalendar.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <algorithm>

namespace {

const QString NarrowFamily = QStringLiteral("Liberation Sans Narrow");
constexpr int CellMargins = 6;

// Keeps a part reachable by a click but takes it out of the Tab chain.
void RemoveTabFocus(QWidget* widget) {
    if (widget->focusPolicy() & Qt::TabFocus)
        widget->setFocusPolicy((widget->focusPolicy() & Qt::ClickFocus) ? Qt::ClickFocus
                                                                        : Qt::NoFocus);
}

bool IsLeft(const QEvent* event) {
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// A part of Qt's calendar that the window needs and the Qt in use does not have: a debug build
// stops at once, a release build says so and goes on without what that part gives.
void ReportMissingPart(const char* part) {
#ifndef NDEBUG
    qFatal("MonthCalendar: Qt's calendar widget has no %s; this Qt is not one the window knows",
           part);
#else
    qWarning("MonthCalendar: Qt's calendar widget has no %s; this Qt is not one the window knows",
             part);
#endif
}

template <typename Part> Part* Required(Part* part, const char* what) {
    if (!part)
        ReportMissingPart(what);
    return part;
}

// The one tool button of the navigation bar with a menu: the month's.
QToolButton* FindMonthButton(const QWidget& calendar) {
    for (QToolButton* button : calendar.findChildren<QToolButton*>())
        if (button->menu())
            return button;
    return nullptr;
}

} // namespace

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
    // Before the calendar reports changes: what it is built with is no user's.
    setSelectionMode(QCalendarWidget::SingleSelection);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    QTextCharFormat header = headerTextFormat();
    header.setFontFamilies({NarrowFamily});
    setHeaderTextFormat(header);
    RemoveTabFocus(this);
    for (QWidget* part : findChildren<QWidget*>()) {
        RemoveTabFocus(part);
        // The month menu is a window of its own, whose release belongs to no click here.
        if (!part->isWindow())
            part->installEventFilter(this);
    }
    findParts();
    nameParts();
    connect(this, &QCalendarWidget::currentPageChanged, this, &MonthCalendar::carrySelection);
    connect(this, &QCalendarWidget::selectionChanged, this, &MonthCalendar::selectionChangedBy);
    if (yearField_)
        connect(yearField_, &QSpinBox::valueChanged, this, &MonthCalendar::yearFieldChanged);
    if (QMenu* menu = monthMenu())
        // Queued: the menu is gone, and the button's press with it, by the time it runs.
        connect(menu, &QMenu::aboutToHide, this, &MonthCalendar::drawMonthButtonReleased,
                Qt::QueuedConnection);
}

void MonthCalendar::drawMonthButtonReleased() {
    // The pointer was on the button when its menu opened, and Qt takes it for still there
    // until the pointer crosses the button again: the button stayed drawn raised, as under
    // the pointer, once a month had been picked elsewhere.
    if (!monthButton_->rect().contains(monthButton_->mapFromGlobal(QCursor::pos())))
        monthButton_->setAttribute(Qt::WA_UnderMouse, false);
    monthButton_->update();
}

void MonthCalendar::findParts() {
    // By kind where the kind tells the part; the two arrows differ only in their names.
    dayTable_ = Required(findChild<QTableView*>(), "table of days");
    yearField_ = Required(findChild<QSpinBox*>(), "year field");
    monthButton_ = Required(FindMonthButton(*this), "month button with its menu");
    previousMonth_ = Required(findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")),
                              "previous-month arrow (qt_calendar_prevmonth)");
    nextMonth_ = Required(findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")),
                          "next-month arrow (qt_calendar_nextmonth)");
    // The year's button is the bar's one other tool button.
    if (QWidget* bar = navigationBar())
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            if (button != monthButton_ && button != previousMonth_ && button != nextMonth_)
                yearButton_ = button;
    Required(yearButton_, "year button");
}

bool MonthCalendar::hasAllParts() const {
    return dayTable_ && yearField_ && monthButton_ && previousMonth_ && nextMonth_ && yearButton_ &&
           navigationBar();
}

QWidget* MonthCalendar::navigationBar() const {
    return monthButton_ ? monthButton_->parentWidget() : nullptr;
}

QMenu* MonthCalendar::monthMenu() const {
    return monthButton_ ? monthButton_->menu() : nullptr;
}

void MonthCalendar::nameParts() {
    // Parts that show only an icon, or nothing a screen reader could read as a name.
    const struct {
        QWidget* part;
        const char* name;
    } parts[] = {{previousMonth_, "Poprzedni miesiąc"},
                 {nextMonth_, "Następny miesiąc"},
                 {yearField_, "Rok"},
                 {dayTable_, "Dni miesiąca"},
                 {navigationBar(), "Miesiąc i rok"}};
    for (const auto& [part, name] : parts)
        if (part)
            part->setAccessibleName(QString::fromUtf8(name));
}

void MonthCalendar::selectByUser(QDate date) {
    if (!date.isValid())
        return;
    const QDate before = selectedDate();
    setSelectedDate(date);
    // As a click on the day already selected does, choosing it again recalculates.
    if (selectedDate() == before)
        emit userChanged();
}

int MonthCalendar::headerRows() const {
    return horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
}

QDate MonthCalendar::dateAt(int row, int column) const {
    if (!dayTable_ || row < 0 || row >= 6 || column < 0 || column >= 7)
        return {};
    const int day = dayTable_->model()->index(row + headerRows(), column).data().toInt();
    if (day <= 0)
        return {};
    // The page's first row may end the month before, its last rows begin the month after.
    QDate month(yearShown(), monthShown(), 1);
    if (row == 0 && day > 20)
        month = month.addMonths(-1);
    else if (row >= 4 && day < 15)
        month = month.addMonths(1);
    return QDate(month.year(), month.month(), day);
}

void MonthCalendar::resizeEvent(QResizeEvent* event) {
    QCalendarWidget::resizeEvent(event);
    chooseDayNames();
}

void MonthCalendar::chooseDayNames() {
    // The short day names in a narrow face where they fit a column (less the cell's margins),
    // else single letters.
    QFont narrow = font();
    narrow.setFamilies({NarrowFamily});
    const QFontMetrics metrics(narrow);
    int widest = 0;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        widest = std::max(widest,
                          metrics.horizontalAdvance(locale().dayName(day, QLocale::ShortFormat)));
    const bool fits = widest <= width() / 7 - CellMargins;
    setHorizontalHeaderFormat(fits ? QCalendarWidget::ShortDayNames
                                   : QCalendarWidget::SingleLetterDayNames);
}

void MonthCalendar::carrySelection(int year, int month) {
    // Keyboard moves and a date set turn the page to the selection: nothing to carry.
    const QDate selected = selectedDate();
    if (selected.year() == year && selected.month() == month)
        return;
    const int lastDay = QDate(year, month, 1).daysInMonth();
    // A change of the selection like any other: reported as the user's.
    setSelectedDate(QDate(year, month, std::min(selected.day(), lastDay)));
}

void MonthCalendar::selectionChangedBy() {
    if (delivering_)
        changedWhileDelivering_ = true;
    emit userChanged();
}

void MonthCalendar::yearFieldChanged(int year) {
    // Qt's calendar takes the year from its field only when the typing in it ends; the field
    // holds the year shown whenever the page turns. A year given the field without its focus
    // (a screen reader's value or text) turns the page at once, as the typing's end would.
    if (year == yearShown() || yearField_->hasFocus())
        return;
    setCurrentPage(year, monthShown());
}

bool MonthCalendar::isPart(const QObject* object) const {
    return object == this ||
           (object->isWidgetType() && isAncestorOf(static_cast<const QWidget*>(object)));
}

bool MonthCalendar::releaseInside(const QMouseEvent& release) const {
    return rect().contains(mapFromGlobal(release.globalPosition().toPoint()));
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    // While the year is edited, Qt's calendar watches the whole application for the press that
    // ends the editing: that is its own filter's business.
    if (delivering_ || !isPart(watched))
        return QCalendarWidget::eventFilter(watched, event);
    return filterMouse(watched, event) || QCalendarWidget::eventFilter(watched, event);
}

bool MonthCalendar::filterMouse(QObject* part, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (IsLeft(event))
            held_ = pressed_ = true;
        return false;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is no click, though it may still change the date.
        if (IsLeft(event)) {
            held_ = true;
            pressed_ = false;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (!IsLeft(event) || !held_)
            return false;
        finishRelease(part, static_cast<QMouseEvent*>(event));
        return true;
    default:
        return false;
    }
}

void MonthCalendar::finishRelease(QObject* part, QMouseEvent* release) {
    const bool click = pressed_ && releaseInside(*release);
    held_ = pressed_ = false;
    // The part handles the release first (it may still move the selection or turn the page),
    // and the event, and its copies for the parents it propagates to, pass this filter once more
    // on their way: that pass lets them through.
    delivering_ = true;
    changedWhileDelivering_ = false;
    QCoreApplication::sendEvent(part, release);
    delivering_ = false;
    // Reported once: the release that changed the date has been reported already.
    if (click && !std::exchange(changedWhileDelivering_, false))
        emit userChanged();
}
