// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The application's standard error display. A failure is caught inside the handler that raised
// it, so that nothing is thrown through Qt's event delivery, and shown in a box once that handler
// has returned: no handler waits for the user, and no message loop runs inside one.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QEvent;
class QFontMetrics;
class QWidget;

class ErrorDisplay : public QObject {
    Q_OBJECT

public:
    // Boxes are owned by, and modal to, the given window.
    explicit ErrorDisplay(QWidget& window);

    // Runs an event handler. Whatever it throws is caught here and reported; nothing leaves.
    // A run that succeeds withdraws the failure, whether or not its box is open yet: its message
    // is no longer true of the inputs.
    void run(const std::function<void()>& handler) noexcept;

    // Lets go of the button or spin arrow held and of the mouse grab, then shows the message, with
    // a full stop appended as ErrorBoxText does, in a box captioned with the application title,
    // with the stop icon and one OK button, once control is back in the message loop. One box at a
    // time: a failure while a box is open puts its message into that box. Closing the box gives the
    // window back the focus it had.
    void report(const QString& message);

    // The box being shown, if any.
    QMessageBox* openBox() const { return box_; }

    // The message a failure shows: its text; for a field that holds no whole number, built from
    // the field's whole text, its control characters (NUL, line breaks) as blanks, and isolated
    // from the words around it where it carries explicit direction controls (which would
    // otherwise turn the rest of the sentence round).
    static QString MessageOf(const std::exception& failure);

    // The text shown in the box for a message: the whole message on one line, control
    // characters as blanks, or where it is wider than fits, its beginning and end around "…"
    // within at most maxWidth pixels of the given font.
    static QString ShownText(const QString& message, const QFontMetrics& metrics, int maxWidth);

signals:
    // A box has been opened with the given full text.
    void boxShown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void withdraw();
    void showPending();
    void fillBox(QMessageBox& box, const QString& text) const;
    void boxClosed();

    QWidget& window_;
    QPointer<QMessageBox> box_;
    QString pending_; // the full text of a box not shown yet
    bool showQueued_ = false;
    QPointer<QWidget> focusBefore_;
};
