// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "monthcalendar.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTextCharFormat>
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

} // namespace

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setSelectionMode(QCalendarWidget::SingleSelection);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    QTextCharFormat header = headerTextFormat();
    header.setFontFamilies({NarrowFamily});
    setHeaderTextFormat(header);
    RemoveTabFocus(this);
    for (QWidget* part : findChildren<QWidget*>())
        watch(part);
}

void MonthCalendar::watch(QWidget* part) {
    RemoveTabFocus(part);
    part->installEventFilter(this);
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

bool MonthCalendar::releaseInside(const QMouseEvent& release) const {
    return rect().contains(mapFromGlobal(release.globalPosition().toPoint()));
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (IsLeft(event))
            pressed_ = true;
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click: the release after it is not a click.
        if (IsLeft(event))
            pressed_ = false;
        break;
    case QEvent::MouseButtonRelease:
        if (IsLeft(event) && pressed_ && !delivering_) {
            pressed_ = false;
            auto* release = static_cast<QMouseEvent*>(event);
            const bool inside = releaseInside(*release);
            // Let the part handle the release first (it may still move the selection or turn
            // the month), then report the click.
            delivering_ = true;
            QCoreApplication::sendEvent(watched, release);
            delivering_ = false;
            if (inside)
                emit userClicked();
            return true;
        }
        break;
    default:
        break;
    }
    return QCalendarWidget::eventFilter(watched, event);
}
