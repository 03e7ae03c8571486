// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The main window's suites, one for each concern, built into one program that runs the suite
// its first argument names (window_suites <suite> [QtTest's arguments...]): one program to link,
// where the window is linked with Qt statically, each suite a test of its own.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

using SuiteFactory = std::function<std::unique_ptr<QObject>()>;

// The suites by name, as each suite's source registers itself.
inline std::map<std::string, SuiteFactory>& WindowSuites() {
    static std::map<std::string, SuiteFactory> suites;
    return suites;
}

struct WindowSuiteRegistration {
    WindowSuiteRegistration(const char* name, SuiteFactory factory) {
        WindowSuites().emplace(name, std::move(factory));
    }
};

// Registers the suite class under the name the program is given.
#define TARVELIN_WINDOW_SUITE(name, Suite)                                                        \
    static const WindowSuiteRegistration registration##Suite(                                     \
        name, [] { return std::unique_ptr<QObject>(std::make_unique<Suite>()); })
