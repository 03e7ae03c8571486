// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Tarvelin: where the Sun stands in the sky for a place, a date and a time.
#include "application.h"
#include "command_line_text.h"
#include "fixed_size.h"
#include "platform.h"
#include "tform1.h"
#include "window_placement.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// What the command line asks for besides the window. Anything but these options is no concern
// of the program's: Qt takes its own (-platform, -style...), the rest is ignored.
enum class Asked { Window, Version, Help, HelpWithQtOptions };

void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QString::fromLatin1(command_line::kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
}

// Read before any application object exists, so that help and version need no display. Qt's
// own options are words after a single dash: read as words, "-reverse" or "-platformtheme"
// never spell -v or -h letter by letter.
Asked WhatIsAsked(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AddOptions(parser);
    parser.parse(arguments); // an unknown option is Qt's or ignored, never an error
    // In the order Qt answers them when several are given.
    if (parser.isSet(QStringLiteral("version")))
        return Asked::Version;
    if (parser.isSet(QStringLiteral("help")))
        return Asked::Help;
    if (parser.isSet(QStringLiteral("help-all")))
        return Asked::HelpWithQtOptions;
    return Asked::Window;
}

// Prints what was asked and ends the program with status 0. On Windows the program answers
// --help and --version itself, with the texts tarvelin.com prints too: in the console it was
// started from (see UseStartingConsole), or else in a box of its own. Qt answers the rest, and
// --help-all, whose list of Qt's own options only Qt has.
[[noreturn]] void Answer(const QCoreApplication& app, const QString& option) {
    QCommandLineParser parser;
    AddOptions(parser);
#ifdef Q_OS_WIN
    if (option != u"--help-all") {
        const char* text =
            option == u"--version" ? command_line::kVersion : command_line::kWindowsHelp;
        if (!UseStartingConsole())
            ShowAnswerBox(text);
        std::fputs(text, stdout);
        std::fflush(stdout);
        std::exit(EXIT_SUCCESS);
    }
#endif
    parser.process({app.arguments().constFirst(), option});
    std::abort(); // process() has exited
}

// The command line, with "-platform offscreen" added where neither it nor QT_QPA_PLATFORM names
// a platform; ends in a null pointer, as argv does.
std::vector<char*> WithOffscreenUnlessNamed(int argc, char** argv) {
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    std::vector<char*> arguments(argv, argv + argc);
    if (PlatformOnCommandLine(argc, argv).isEmpty() &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        arguments.insert(arguments.end(), {platformOption, offscreen});
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELIN_VERSION));
    switch (WhatIsAsked(argc, argv)) {
    case Asked::Window:
        break;
    case Asked::Version: {
        QCoreApplication::setApplicationName(QStringLiteral("tarvelin"));
        const QCoreApplication app(argc, argv);
        Answer(app, QStringLiteral("--version"));
    }
    case Asked::Help: {
        const QCoreApplication app(argc, argv);
        Answer(app, QStringLiteral("--help"));
    }
    case Asked::HelpWithQtOptions: {
        // Only a widget application knows Qt's options of the window system and the widgets;
        // it opens no window here, so it needs no display unless the user names a platform.
        std::vector<char*> arguments = WithOffscreenUnlessNamed(argc, argv);
        int count = static_cast<int>(arguments.size()) - 1;
        const QApplication app(count, arguments.data());
        Answer(app, QStringLiteral("--help-all"));
    }
    }

    Application app(argc, argv);
    TForm1 Form1;
    Form1.FormCreate();
    KeepFixedSize(Form1);
    ShowCentred(Form1);
    return app.exec();
}
