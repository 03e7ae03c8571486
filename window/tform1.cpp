// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "tform1.h"

#include "accessible_calendar.h"
#include "accessible_check_box.h"
#include "accessible_time_picker.h"
#include "day_tip.h"
#include "error_display.h"
#include "fixed_point.h"
#include "own_background.h"
#include "polish_clock.h"
#include "recalculation.h"

#include <QDate>
#include <QSignalBlocker>
#include <QTime>
#include <initializer_list>
#include <utility>

namespace {

// A result as a screen reader reads it: the number with its unit. A number with a fraction
// takes "stopnia" ("23,67 stopnia"); the one whole number a result shows is the "0" before
// the first run ("0 stopni").
QString SpokenDegrees(const QString& number, QChar decimalSeparator) {
    const bool fraction = number.contains(decimalSeparator);
    return number + (fraction ? QStringLiteral(" stopnia") : QStringLiteral(" stopni"));
}

void ShowResult(QLabel& label, const QString& number, QChar decimalSeparator) {
    label.setText(number);
    label.setAccessibleName(SpokenDegrees(number, decimalSeparator));
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), errors_(new ErrorDisplay(*this)) {
    // Before any control is asked for its accessible interface.
    InstallAccessibleCheckBox();
    InstallAccessibleCalendar();
    InstallAccessibleTimePicker();
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The captions keep the blank at each end on screen; a screen reader reads the words alone.
    for (QGroupBox* group : {GroupBox1, GroupBox2, GroupBox3})
        group->setAccessibleName(group->title().trimmed());
    const QChar separator = tarvelin::RegionalDecimalSeparator();
    for (QLabel* result : {Label11, Label12})
        ShowResult(*result, result->text(), separator);
    dayTip_ = new DayTip(GroupBox3, Label11, Label12);
    // What a keystroke changes paints what lies beneath it itself, so that the group boxes
    // beneath are not drawn again for it.
    for (QWidget* changing :
         std::initializer_list<QWidget*>{Edit10, Edit11, Edit12, Edit13, Label11, Label12})
        OwnBackground::Install(*changing);
    // Bound only now, so the texts given while the window was built fire nothing.
    bindInputs();
    Button1->setFocus();
}

void TForm1::bindInputs() {
    connect(Button1, &QPushButton::clicked, this, &TForm1::recalculate);
    connect(MonthCalendar1, &MonthCalendar::userChanged, this, &TForm1::recalculate);
    connect(DateTimePicker1, &TimePicker::userChanged, this, &TForm1::recalculate);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::recalculate);
    for (QLineEdit* edit : {Edit10, Edit11, Edit12, Edit13})
        connect(edit, &QLineEdit::textChanged, this, &TForm1::recalculate);
}

void TForm1::recalculate() {
    errors_->run([this] { Button1Click(); });
}

void TForm1::FormCreate() {
    // The window's clock is Polish time, whatever the machine's clock is set to: the window
    // opens with the Sun's position now.
    const tarvelin::ClockReading now = tarvelin::PolishClock(QDateTime::currentDateTimeUtc());
    // The one place code sets the inputs: with their signals blocked, none of it is a user's
    // change (a ticked box by code emits no click anyway).
    const QSignalBlocker calendar(MonthCalendar1);
    const QSignalBlocker picker(DateTimePicker1);
    MonthCalendar1->setSelectedDate(now.date);
    DateTimePicker1->setTime(now.time);
    CheckBox1->setChecked(now.summerTime);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (std::exchange(shown_, true))
        return;
    // Queued: it runs once the window is up, after FormCreate and apart from the start-up, and
    // a failure shows its box over the window as any other.
    QMetaObject::invokeMethod(this, &TForm1::recalculate, Qt::QueuedConnection);
}

void TForm1::Button1Click() {
    tarvelin::ControlValues values;
    values.date = MonthCalendar1->selectedDate();
    values.time = DateTimePicker1->time();
    values.latitudeDegrees = Edit10->text();
    values.latitudeHundredths = Edit11->text();
    values.longitudeDegrees = Edit12->text();
    values.longitudeHundredths = Edit13->text();
    values.summerTime = CheckBox1->isChecked();
    values.decimalSeparator = tarvelin::RegionalDecimalSeparator();
    const tarvelin::ResultTexts results = tarvelin::Recalculate(values);
    ShowResult(*Label11, results.altitude, values.decimalSeparator);
    ShowResult(*Label12, results.azimuth, values.decimalSeparator);
    dayTip_->resultsShown(values);
}
