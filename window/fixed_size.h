// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// The main window's one size, where the window system may give it another.
#pragma once

#include <QWidget>

// On Wayland keeps the window at the size it has now through whatever the compositor does to it
// (maximise, full screen, an edge dragged), without the compositor ending the connection. On
// X11 the window's equal minimum and maximum size do that, and this does nothing.
void KeepFixedSize(QWidget& window);
