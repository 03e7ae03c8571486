// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// Where the main window first appears.
#pragma once

#include <QWidget>

// Shows the window for the first time centred on the whole virtual desktop, its frame counted,
// never above or left of the desktop's origin. On a real X server it follows the frame the
// window manager adds after mapping, until the user first presses a key or a button; on Windows
// the frame is the thin one of a window of one size.
void ShowCentred(QWidget& window);
