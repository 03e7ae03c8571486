// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Linux: Qt chooses X11 or Wayland itself, fontconfig finds the installed faces, and the program
// writes to the terminal it was started from.
#include "platform.h"

#include <cstdio>
#include <cstdlib>

int& WithPlatformDefaults(int& argc, char**) {
    return argc;
}

void UsePlatformFonts() {}

void UsePlatformPalette() {}

bool UseStartingConsole() {
    return false;
}

void ReportNoWindowSystem(const QByteArray& displayLine) {
    std::fputs(displayLine.constData(), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE); // nothing has started that needs an end
}
