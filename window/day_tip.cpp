// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "day_tip.h"

#include "day_picture.h"
#include "day_text.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>

struct DayTip::Day {
    solar::DayPlace place;
    solar::SolarDay day;
    std::int32_t moment = 0;
    QStringList lines;
};

namespace {

// A window of the tooltip kind, drawn as the style draws tooltips. Qt's own tooltip goes at the
// first key anywhere, so it could not follow the results while the user types; this one stays
// while the pointer rests on the results, and its texts are plain, never markup.
class TipWindow : public QWidget {
public:
    explicit TipWindow(QWidget* owner) : QWidget(owner, Qt::ToolTip) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setBackgroundRole(QPalette::ToolTipBase);
        setForegroundRole(QPalette::ToolTipText);
        const int margin = style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(margin + 2, margin + 1, margin + 2, margin + 2);
        layout->setSpacing(4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    }
};

QLabel* PlainLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::ToolTipText);
    parent->layout()->addWidget(label);
    return label;
}

} // namespace

DayTip::DayTip(QWidget* group, QLabel* altitude, QLabel* azimuth)
    : QObject(group), group_(group), altitude_(altitude), azimuth_(azimuth),
      describing_(QAccessible::isActive()) {
    for (QWidget* over : {group_, static_cast<QWidget*>(altitude_), static_cast<QWidget*>(azimuth_)})
        over->installEventFilter(this);
    group_->window()->installEventFilter(this);
    QAccessible::installActivationObserver(this);
}

DayTip::~DayTip() {
    QAccessible::removeActivationObserver(this);
}

void DayTip::resultsShown(const tarvelin::ControlValues& values) {
    // A keystroke's whole cost here while no tooltip is up and no screen reader listens: a copy
    // of the values (shared strings) and two flags.
    values_ = values;
    if (describing_)
        describe();
    if (tip_ && tip_->isVisible()) {
        if (const std::optional<Day> day = computeDay())
            fillTip(*day, tip_->devicePixelRatioF());
    }
}

std::optional<DayTip::Day> DayTip::computeDay() const {
    if (!values_)
        return std::nullopt;
    // The values gave a result, so they convert and compute again; should anything fail all
    // the same, there is no day to show, and nothing leaves towards Qt's event delivery.
    try {
        const solar::SolarInputs inputs = tarvelin::ReadInputs(*values_);
        Day day;
        day.place = tarvelin::DayPlaceOf(inputs);
        day.day = solar::ComputeSolarDay(day.place);
        day.moment = tarvelin::MomentOf(inputs);
        day.lines = tarvelin::DayLines(day.day, values_->decimalSeparator);
        return day;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QStringList DayTip::lines() const {
    const std::optional<Day> day = computeDay();
    return day ? day->lines : QStringList();
}

void DayTip::fillTip(const Day& day, qreal ratio) {
    tipLines_->setText(day.lines.join(u'\n'));
    const QImage picture =
        tarvelin::DrawDayPicture(day.place, day.day, day.moment, ratio,
                                 tarvelin::DayPictureColorsFor(tip_->palette()));
    // A pixmap with its ratio shows at the picture's size, one of its pixels a device pixel.
    tipPicture_->setPixmap(QPixmap::fromImage(picture));
    tip_->adjustSize();
}

void DayTip::showTip(const QPoint& globalPos) {
    const std::optional<Day> day = computeDay();
    if (!day)
        return;
    if (!tip_) {
        tip_ = new TipWindow(group_->window());
        tipLines_ = PlainLabel(tip_, "dayTipLines");
        tipPicture_ = PlainLabel(tip_, "dayTipPicture");
        tipPicture_->setFixedSize(tarvelin::DayPictureSize);
    }
    // Drawn for the screen under the pointer, where the tip goes.
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    fillTip(*day, screen ? screen->devicePixelRatio() : tip_->devicePixelRatioF());
    // Below and right of the pointer, as tooltips go, and on its screen.
    QRect area(globalPos + QPoint(2, 16), tip_->size());
    if (screen) {
        const QRect available = screen->availableGeometry();
        if (area.right() > available.right())
            area.moveRight(available.right());
        if (area.bottom() > available.bottom())
            area.moveBottom(globalPos.y() - 4);
    }
    tip_->move(area.topLeft());
    tip_->show();
}

void DayTip::hideTip() {
    if (tip_)
        tip_->hide();
}

bool DayTip::pointerOverGroup() const {
    return group_->isVisible() && group_->rect().contains(group_->mapFromGlobal(QCursor::pos()));
}

bool DayTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        if (watched != group_->window()) {
            // Nothing may leave towards Qt's event delivery: a tip that cannot be made is not
            // shown.
            try {
                showTip(static_cast<QHelpEvent*>(event)->globalPos());
            } catch (const std::exception&) {
                hideTip();
            }
            return values_.has_value(); // before the first result there is no tooltip
        }
        break;
    case QEvent::Leave:
        // Leaving a label for the group around it keeps the tip up.
        if (!pointerOverGroup())
            hideTip();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        hideTip();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DayTip::describe() {
    const QString description = lines().join(u'\n');
    // A change of the time alone leaves the day as it was: a screen reader hears no change then.
    for (QLabel* result : {altitude_, azimuth_})
        if (result->accessibleDescription() != description)
            result->setAccessibleDescription(description);
}

void DayTip::accessibilityActiveChanged(bool active) {
    describing_ = active;
    if (active)
        describe();
}
