// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The application object: title, style, default font and icon, and the last resort for a failure
// that escapes an event handler. Where no window system can be reached, it writes one line that
// says which platform or display it needs and ends the process with exit code 1.
#pragma once

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Tarvelin");

    Application(int& argc, char** argv);

    // Runs the message loop until the window is closed. Where Qt is known to hang as it closes
    // its connection (Qt 6.4 on Wayland), the process is ended if its normal end has not come a
    // few seconds later.
    static int exec();

    // Every handler catches its own failures (ErrorDisplay::run). Should one escape all the same,
    // this logs it and leaves the message loop with exit code 1: nothing recovers from an
    // exception thrown through Qt's event delivery.
    bool notify(QObject* receiver, QEvent* event) override;
};
