// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The time-of-day picker: the whole time on the 24-hour clock, hours, minutes and seconds of two
// Latin digits each, whatever the regional time format; spin arrows, no drop-down; and one
// signal for every change the user makes.
#pragma once

#include <QLineEdit>
#include <QTimeEdit>
#include <optional>

class TimePicker : public QTimeEdit {
    Q_OBJECT

public:
    // The one display format, in every locale: no AM/PM section a narrow field could hide, and
    // the hour where the recalculation reads it.
    static inline const QString DisplayFormat = QStringLiteral("HH:mm:ss");

    explicit TimePicker(QWidget* parent = nullptr);

    void stepBy(int steps) override;

    // A step of the section the user is in, or of the hours where none is chosen yet, as the
    // picker's arrows give it (a screen reader's Increase and Decrease).
    void stepByUser(int steps);
    // Sets the time as a user's change (a screen reader's value).
    void setTimeByUser(QTime time);

    // Ends a press on a spin arrow, and with it the arrow's auto-repeat; nothing where none is
    // held.
    void releaseHeldArrow();

    // The field the time is typed into.
    QLineEdit* textField() const { return lineEdit(); }

signals:
    // A digit typed, an arrow clicked or an arrow key pressed, whether or not the time changed;
    // a time committed (Tab, Enter, the focus leaving after a digit that could take another);
    // text or a value set through a screen reader. Once for each change; the time read then is
    // the one shown.
    void userChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void timeCommitted();
    void textEdited();

    // The text shown when the last change of the time was announced, until the next edit.
    QString announcedText_;
    // The time before the key being handled.
    std::optional<QTime> timeBeforeKey_;
    // The left button went down on a spin arrow and has not come up.
    bool arrowHeld_ = false;
};
