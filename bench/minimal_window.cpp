// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The yardstick for the program's start-up time and memory: a Qt Widgets program with one empty
// window of the main window's size, built with the same settings, that does nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.setFixedSize(458, 266);
    window.show();
    return app.exec();
}
