// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The application's standard error display: a failure that leaves an event handler is shown in
// a modal box, and the message loop goes on.
#pragma once

#include <exception>
#include <functional>

// Runs an event handler; a failure that leaves it goes to ShowFailure. Without an Application
// there is no error display, and the failure goes on to the caller.
void RunHandler(const std::function<void()>& handler);

// Lets go of every held button and spin arrow, then shows the failure's message in a modal box
// captioned with the application title, with the stop icon and one OK button, owned by the
// active window or, when none is active, by the main window; afterwards the window that was
// active is active again.
void ShowFailure(const std::exception& failure);
