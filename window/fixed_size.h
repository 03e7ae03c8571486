// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// A window's one size, where the window system may give it another.
#pragma once

#include <QWidget>

// On Wayland keeps the window (the main window, or a box) at the size it is first shown at
// through whatever the compositor does to it (maximise, full screen, an edge dragged), without
// the compositor ending the connection. On X11 the window's equal minimum and maximum size do
// that, and this does nothing.
void KeepFixedSize(QWidget& window);
