// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What differs between the systems the program runs on, each in a function of its own:
// platform_unix.cpp for Linux (X11, Wayland), platform_windows.cpp for Windows.
#pragma once

#include <QByteArray>
#include <cstring>

// The platform the command line names, as Qt reads it: "-platform <name>" or "--platform
// <name>"; empty where it names none.
inline QByteArray PlatformOnCommandLine(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    return {};
}

// The window system's defaults where the user chose none, set before the application object
// reads them. On Windows Qt's windows platform draws with FreeType: its default engine draws the
// carried Liberation Sans Bold as the regular face. Returns argc.
int& WithPlatformDefaults(int& argc, char** argv);

// Once the carried faces are added and the application's font is set: on Windows the faces
// installed beside the program, which the system does not provide, are added (Liberation Sans
// Narrow, from the fonts folder beside it), and the application's font, which every widget's
// inherits, is drawn with light hinting, as on Linux (Debian's fontconfig default): FreeType's
// full hinting, Qt's default on Windows, widens texts by a pixel here and there, and a label
// laid out to its text no longer holds it. On Linux fontconfig does both.
void UsePlatformFonts();

// Once the application's style is set: on Windows the selection of the calendar's table of days
// keeps its colours when the table lacks the focus, as on Linux. Nothing on Linux.
void UsePlatformPalette();

// Before --help or --version is answered. A Windows program of the GUI subsystem has no console
// of its own: its output goes where whoever started it sent it, or to the console of the
// program that started it. True where both standard output and standard error then reach
// something, and the program is to print its answer itself: Qt shows it in a message box unless
// it sees a console of the program's own or output redirected in Windows' usual way, which Wine,
// for one, does not mark. False on Linux, where Qt prints.
bool UseStartingConsole();

// No window system could be started: says so and ends the process with exit code 1. The line
// (ending in a newline) names the displays Linux needs and goes to standard error. On Windows,
// where there is no display to name, a line of its own says what Qt could not start, on
// standard error where that reaches something (UseStartingConsole), in a message box otherwise.
[[noreturn]] void ReportNoWindowSystem(const QByteArray& displayLine);

#ifdef _WIN32
// The answer to --help or --version where nobody reads the output (UseStartingConsole() is
// false): a box captioned "Tarvelin" that shows the text whole, in a fixed-pitch font, so that
// its columns stay aligned. Ends the process with exit code 0 once the box is closed.
[[noreturn]] void ShowAnswerBox(const char* text);
#endif
