// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The day beside the results: rise, culmination, set and the length of the day as the tooltip of
// the results group and of both result labels, with a small picture of the day, and as the
// result labels' accessible description. Both describe the inputs of the last recalculation that
// succeeded, so a failed run keeps the last day, as the results keep their last texts.
//
// Nothing is computed at a keystroke: the day (some 180 evaluations of the model, where a
// recalculation makes one) is computed when the tooltip is asked for and, while it is up, at
// each recalculation; for the description only while an assistive technology listens.
#pragma once

#include "recalculation.h"

#include <QAccessible>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <optional>

class QLabel;
class QWidget;

class DayTip : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT

public:
    // Shows the day over the group and the two labels inside it, which must outlive it (it is
    // the group's child).
    DayTip(QWidget* group, QLabel* altitude, QLabel* azimuth);
    ~DayTip() override;
    DayTip(const DayTip&) = delete;
    DayTip& operator=(const DayTip&) = delete;

    // The results of these control values are on screen now: the day follows them.
    void resultsShown(const tarvelin::ControlValues& values);

    // The lines of the day of the results on screen; none before the first result.
    QStringList lines() const;

    // The tooltip's window, made when first shown: a plain-text label of the lines
    // ("dayTipLines") above a label holding the picture ("dayTipPicture").
    QWidget* tipWindow() const { return tip_; }

    // Qt calls it when an assistive technology starts or stops listening.
    void accessibilityActiveChanged(bool active) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Day;
    std::optional<Day> computeDay() const;
    void showTip(const QPoint& globalPos);
    void fillTip(const Day& day, qreal devicePixelRatio);
    void hideTip();
    bool pointerOverGroup() const;
    void describe();

    QWidget* group_;
    QLabel* altitude_;
    QLabel* azimuth_;
    std::optional<tarvelin::ControlValues> values_;
    bool describing_ = false;
    QWidget* tip_ = nullptr;
    QLabel* tipLines_ = nullptr;
    QLabel* tipPicture_ = nullptr;
};
