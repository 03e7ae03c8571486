// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The application object: title, style, default font and icon. Where no window system can be
// reached, it writes one line that says which platform or display it needs, then Qt's own
// reason, and ends the process with exit code 1.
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
};
