// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// window_suites <suite> [QtTest's arguments...]: runs one of the main window's suites.
#include "application.h"
#include "window_suites.h"

#include <QtTest>
#include <cstdio>

int main(int argc, char** argv) {
    const auto suite = argc > 1 ? WindowSuites().find(argv[1]) : WindowSuites().end();
    if (suite == WindowSuites().end()) {
        std::fputs("usage: window_suites <suite> [QtTest's arguments...]; the suites:", stderr);
        for (const auto& [name, factory] : WindowSuites())
            std::fprintf(stderr, " %s", name.c_str());
        std::fputs("\n", stderr);
        return 2;
    }
    // The suite's name is the program's, as QtTest reads its arguments.
    argv[1] = argv[0];
    int count = argc - 1;
    Application app(count, argv + 1);
    const std::unique_ptr<QObject> test = suite->second();
    return QTest::qExec(test.get(), count, argv + 1);
}
