// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "day_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace tarvelin {

namespace {

// The curve's area within the picture: a margin all round for the dot and the marks.
constexpr double Margin = 4;
constexpr double MarkLength = 5;
constexpr double DotRadius = 2.5;

double PlotWidth() {
    return DayPictureSize.width() - 2 * Margin;
}

double PlotHeight() {
    return DayPictureSize.height() - 2 * Margin;
}

// The altitude over the day, one sample a device pixel across.
QPolygonF Curve(const solar::DayPlace& place, qreal devicePixelRatio) {
    const int columns = static_cast<int>(std::ceil(PlotWidth() * devicePixelRatio));
    QPolygonF curve;
    curve.reserve(columns + 1);
    for (int i = 0; i <= columns; ++i) {
        const auto second = static_cast<std::int32_t>(
            std::lround(static_cast<double>(solar::SecondsPerDay) * i / columns));
        curve.append(DayPicturePoint(second, solar::AltitudeAtSecond(place, second)));
    }
    return curve;
}

void DrawNightAndHorizon(QPainter& painter, const DayPictureColors& colors, qreal ratio) {
    const double horizonY = DayPictureHorizonRow(ratio) / ratio;
    painter.fillRect(QRectF(0, horizonY, DayPictureSize.width(),
                            DayPictureSize.height() - horizonY),
                     colors.night);
    // One row of device pixels, whole, so that it is the same row at every ratio.
    painter.fillRect(QRectF(0, horizonY, DayPictureSize.width(), 1 / ratio), colors.horizon);
    // Ticks at 00, 06, 12, 18 and 24 along the bottom.
    painter.setPen(QPen(colors.horizon, 1 / ratio));
    for (int hour = 0; hour <= 24; hour += 6) {
        const double x = DayPicturePoint(hour * 3600, 0).x();
        painter.drawLine(QPointF(x, DayPictureSize.height() - Margin),
                         QPointF(x, DayPictureSize.height()));
    }
}

// Each rise and set as a short stroke beneath the horizon, where the curve meets it.
void DrawEventMarks(QPainter& painter, const solar::SolarDay& day, const DayPictureColors& colors,
                    qreal ratio) {
    const double below = (DayPictureHorizonRow(ratio) + 1) / ratio + 1;
    painter.setPen(QPen(colors.curve, 1));
    for (const solar::DayEvent& event : day.Events) {
        const double x = DayPicturePoint(event.Second, 0).x();
        painter.drawLine(QPointF(x, below), QPointF(x, below + MarkLength));
    }
}

} // namespace

DayPictureColors DayPictureColorsFor(const QPalette& palette) {
    DayPictureColors colors;
    colors.background = palette.color(QPalette::ToolTipBase);
    colors.horizon = palette.color(QPalette::ToolTipText);
    colors.night = colors.horizon;
    colors.night.setAlpha(28);
    // The Sun's orange and a darker red: they read on a light tooltip and on a dark one.
    colors.curve = QColor(0xe0, 0x80, 0x00);
    colors.moment = QColor(0xc0, 0x20, 0x20);
    return colors;
}

QPointF DayPicturePoint(std::int32_t second, double altitude) {
    const double x = Margin + PlotWidth() * second / solar::SecondsPerDay;
    const double y = Margin + PlotHeight() * (90 - altitude) / 180;
    return {x, y};
}

int DayPictureHorizonRow(qreal devicePixelRatio) {
    return static_cast<int>(
        std::floor(DayPicturePoint(0, solar::RiseSetAltitude).y() * devicePixelRatio));
}

QImage DrawDayPicture(const solar::DayPlace& place, const solar::SolarDay& day,
                      std::int32_t moment, qreal devicePixelRatio,
                      const DayPictureColors& colors) {
    QImage image(DayPictureSize * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(colors.background);

    QPainter painter(&image);
    DrawNightAndHorizon(painter, colors, devicePixelRatio);
    DrawEventMarks(painter, day, colors, devicePixelRatio);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.curve, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(Curve(place, devicePixelRatio));

    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.moment);
    painter.drawEllipse(DayPicturePoint(moment, solar::AltitudeAtSecond(place, moment)),
                        DotRadius, DotRadius);
    return image;
}

} // namespace tarvelin
