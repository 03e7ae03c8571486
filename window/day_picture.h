// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The small picture of the day in the results' tooltip: the Sun's altitude over the clock day,
// the horizon, the rise and set marked beneath it, and the moment on screen as a dot on the curve.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <solar/solar_day.h>

namespace tarvelin {

// In pixels at 96 dpi; the picture is drawn at the screen's device pixel ratio beyond that.
inline constexpr QSize DayPictureSize{200, 90};

struct DayPictureColors {
    QColor background;
    QColor night;   // beneath the horizon
    QColor horizon; // the line, the hour ticks
    QColor curve;   // the altitude, the rise and set marks
    QColor moment;  // the dot at the moment on screen
};

// Colours that go with the tooltip's palette.
DayPictureColors DayPictureColorsFor(const QPalette& palette);

// Where a second of the clock day (0 to 86400) at an altitude (-90 to 90 degrees) lies in the
// picture, in pixels at 96 dpi.
QPointF DayPicturePoint(std::int32_t second, double altitude);

// The row of device pixels the horizon line fills (the rise-and-set level, where the curve meets
// it at the rise and the set).
int DayPictureHorizonRow(qreal devicePixelRatio);

// The picture of the day at the place, with the moment (a second of the day) marked on it,
// DayPictureSize times the device pixel ratio in device pixels.
QImage DrawDayPicture(const solar::DayPlace& place, const solar::SolarDay& day,
                      std::int32_t moment, qreal devicePixelRatio,
                      const DayPictureColors& colors);

} // namespace tarvelin
