// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What the program answers to --help and --version. Plain C++ without Qt: tarvelin.com, the
// console companion of the Windows program, prints the same texts as tarvelin.exe from here, so
// the console and the window's box never tell different things. TARVELIN_VERSION is the
// project's version, given by the build.
#pragma once

// Under "Usage:" in --help, and the application's description in Qt's own help (--help-all).
#define TARVELIN_COMMAND_LINE_DESCRIPTION                                                          \
    "Shows where the Sun stands in the sky for a place, a date and a time;\n"                      \
    "every input is in the window. Qt's own options apply (see --help-all),\n"                     \
    "any other argument is ignored."

namespace command_line {

inline constexpr char kDescription[] = TARVELIN_COMMAND_LINE_DESCRIPTION;

// The answer to --version.
inline constexpr char kVersion[] = "tarvelin " TARVELIN_VERSION "\n";

// The answer to --help on Windows, laid out as Qt lays out the options of a Windows program
// (where -? asks for help too), with the program's name where Qt puts the path it was started
// by.
inline constexpr char kWindowsHelp[] =
    "Usage: tarvelin [options]\n" TARVELIN_COMMAND_LINE_DESCRIPTION "\n"
    "\n"
    "Options:\n"
    "  -?, -h, --help  Displays help on commandline options.\n"
    "  --help-all      Displays help including Qt specific options.\n"
    "  -v, --version   Displays version information.\n";

} // namespace command_line
