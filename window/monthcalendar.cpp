// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "monthcalendar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QToolButton>
#include <algorithm>
#include <utility>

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

} // namespace

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setSelectionMode(QCalendarWidget::SingleSelection);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    QTextCharFormat header = headerTextFormat();
    header.setFontFamilies({NarrowFamily});
    setHeaderTextFormat(header);
    RemoveTabFocus(this);
    for (QWidget* part : findChildren<QWidget*>()) {
        RemoveTabFocus(part);
        // The month menu is a window of its own: its mouse events belong to the press on the
        // month's button that opened it.
        if (!part->isWindow())
            part->installEventFilter(this);
    }
    monthButton_ = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    yearField_ = findChild<QWidget*>(QStringLiteral("qt_calendar_yearedit"));
    if (monthButton_ && monthButton_->menu())
        connect(monthButton_->menu(), &QMenu::triggered, this, [this] { monthChosen_ = true; });
    connect(this, &QCalendarWidget::currentPageChanged, this, &MonthCalendar::carrySelection);
    nameArrows();
}

void MonthCalendar::nameArrows() {
    // The arrows show only an icon; without a name a screen reader says just "button".
    const struct {
        const char* objectName;
        const char* name;
    } arrows[] = {{"qt_calendar_prevmonth", "Poprzedni miesiąc"},
                  {"qt_calendar_nextmonth", "Następny miesiąc"}};
    for (const auto& arrow : arrows)
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(arrow.objectName)))
            button->setAccessibleName(QString::fromUtf8(arrow.name));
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
    ++pageTurns_;
    // Keyboard moves and dates set in code turn the page to the selection: nothing to carry.
    const QDate selected = selectedDate();
    if (selected.year() == year && selected.month() == month)
        return;
    const int lastDay = QDate(year, month, 1).daysInMonth();
    setSelectedDate(QDate(year, month, std::min(selected.day(), lastDay)));
}

bool MonthCalendar::isPart(const QObject* object) const {
    return object == this ||
           (object->isWidgetType() && isAncestorOf(static_cast<const QWidget*>(object)));
}

bool MonthCalendar::releaseInside(const QMouseEvent& release) const {
    return rect().contains(mapFromGlobal(release.globalPosition().toPoint()));
}

void MonthCalendar::deliver(QObject* receiver, QEvent* event) {
    // The event, and its copies for the parents it propagates to, pass this filter once more on
    // their way: that pass lets them through.
    delivering_ = true;
    QCoreApplication::sendEvent(receiver, event);
    delivering_ = false;
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (delivering_)
        return QCalendarWidget::eventFilter(watched, event);
    if (!isPart(watched))
        return filterElsewhere(watched, event);
    return filterPart(watched, event) || QCalendarWidget::eventFilter(watched, event);
}

bool MonthCalendar::filterPart(QObject* part, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!IsLeft(event))
            return false;
        if (part == monthButton_) {
            // Its own pass while it opens the menu goes through untouched.
            if (openingMenu_)
                return false;
            openMonthMenu(part, event);
            return true;
        }
        held_ = pressed_ = true;
        turnsAtPress_ = pageTurns_;
        return false;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is no click, though it may still turn the page.
        if (IsLeft(event)) {
            held_ = true;
            pressed_ = false;
            turnsAtPress_ = pageTurns_;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (!IsLeft(event) || !held_)
            return false;
        finishRelease(part, static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::FocusOut:
        // A press on another control takes the focus from the year's field before anyone sees
        // the press: the field ends its editing and turns the page then.
        if (part != yearField_ ||
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            return false;
        {
            const int turns = pageTurns_;
            deliver(part, event);
            // A press on the calendar itself makes its own click.
            const QWidget* pressed = QApplication::focusWidget();
            if (pageTurns_ != turns && !(pressed && isPart(pressed)))
                reportClickSoon();
        }
        return true;
    case QEvent::Wheel: {
        const int turns = pageTurns_;
        deliver(part, event);
        if (pageTurns_ != turns)
            emit userClicked();
        return true;
    }
    default:
        return false;
    }
}

void MonthCalendar::finishRelease(QObject* part, QMouseEvent* release) {
    const bool click = pressed_ && releaseInside(*release);
    // Let the part handle the release first (it may still move the selection or turn the
    // page), then report the click.
    deliver(part, release);
    const bool turned = pageTurns_ != turnsAtPress_;
    held_ = pressed_ = false;
    if (click || turned)
        emit userClicked();
}

void MonthCalendar::openMonthMenu(QObject* button, QEvent* press) {
    // The press opens the month menu and returns only once the menu has closed; its release
    // goes to the menu. A press the menu closes with may land on another part meanwhile.
    held_ = pressed_ = false;
    monthChosen_ = false;
    const int turns = pageTurns_;
    // Not deliver(): the menu's own loop runs meanwhile, and the events it handles to the other
    // parts must be watched as ever.
    openingMenu_ = true;
    QCoreApplication::sendEvent(button, press);
    openingMenu_ = false;
    if (std::exchange(monthChosen_, false) || pageTurns_ != turns)
        emit userClicked();
}

bool MonthCalendar::filterElsewhere(QObject* watched, QEvent* event) {
    // While the year is edited the calendar watches the whole application: a press anywhere
    // else in the window that takes no focus ends the editing and may turn the page. The press
    // is taken for that.
    const int turns = pageTurns_;
    const bool taken = QCalendarWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && pageTurns_ != turns)
        reportClickSoon();
    return taken;
}

void MonthCalendar::reportClickSoon() {
    // Once the press that turned the page has been handled; its release lands elsewhere.
    if (std::exchange(clickPending_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            clickPending_ = false;
            emit userClicked();
        },
        Qt::QueuedConnection);
}
