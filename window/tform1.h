// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The main window: its controls come from tform1.ui and are public members named as there.
#pragma once

#include "ui_tform1.h"

#include <QWidget>

class DayTip;
class ErrorDisplay;

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // Puts the date and the time of day of the window's clock, Polish time, into the calendar and
    // the picker, and ticks the summer-time box while summer time is in force there. Runs no
    // recalculation.
    void FormCreate();
    // The recalculation every input is bound to. A failure leaves it; the inputs' handlers run it
    // through the error display, which catches and shows it.
    void Button1Click();

    // Where the window's failures are shown.
    ErrorDisplay& errorDisplay() const { return *errors_; }

protected:
    // The first showing queues one recalculation, so that the window opens with a result.
    void showEvent(QShowEvent* event) override;

private:
    void bindInputs();
    // Button1Click as an input's handler: a failure shows in the error box, none leaves.
    void recalculate();

    ErrorDisplay* errors_;
    // The day of the results, as their tooltip and accessible description.
    DayTip* dayTip_ = nullptr;
    bool shown_ = false;
};
