// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The application object: title, style, default font and icon, and the last resort that sends a
// failure escaping any event handler to the error display. Where no window system can be
// reached, it writes one line that says which display it needs and ends the process with exit
// code 1.
#pragma once

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Tarvelin");

    Application(int& argc, char** argv);

    // Runs the message loop until the window is closed. On Wayland the process then ends at
    // once: Qt 6.4's Wayland client at times waits for ever for its event thread when it closes
    // its connection, and the compositor frees whatever the program leaves behind.
    static int exec();

    bool notify(QObject* receiver, QEvent* event) override;
};
