// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Windows: a program of the GUI subsystem, so no console window opens with it; Qt is linked in
// statically, with the windows and offscreen platforms; Liberation Sans Narrow lies in the fonts
// folder beside the program.
#include "platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace {

// The platform the command line or the environment asked for, as Qt reads it.
QByteArray askedPlatform;

// The platforms linked into the program: with a static Qt there are no others.
QStringList LinkedPlatforms() {
    QStringList names;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        const QJsonObject data = plugin.metaData();
        if (!data.value(QLatin1String("IID")).toString().contains(u"QPA.QPlatformIntegration"))
            continue;
        const QJsonArray keys =
            data.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
        for (const QJsonValue& key : keys)
            names << key.toString();
    }
    return names;
}

bool IsOpen(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void AddInstalledFaces() {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    const QStringList faces = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    if (faces.isEmpty())
        qWarning("tarvelin: no faces in %s: the time picker and the calendar are drawn in another",
                 qPrintable(QDir::toNativeSeparators(folder.path())));
    for (const QString& face : faces)
        if (QFontDatabase::addApplicationFont(folder.filePath(face)) < 0)
            qWarning("tarvelin: %s is no font Qt can read",
                     qPrintable(QDir::toNativeSeparators(folder.filePath(face))));
}

} // namespace

int& WithPlatformDefaults(int& argc, char** argv) {
    askedPlatform = PlatformOnCommandLine(argc, argv);
    if (askedPlatform.isEmpty())
        askedPlatform = qgetenv("QT_QPA_PLATFORM");
    if (askedPlatform.isEmpty()) {
        askedPlatform = "windows:fontengine=freetype";
        qputenv("QT_QPA_PLATFORM", askedPlatform);
    }
    return argc;
}

void UsePlatformFonts() {
    AddInstalledFaces();
    QFont font = QGuiApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QGuiApplication::setFont(font);
}

bool UseStartingConsole() {
    // Output sent elsewhere by whoever started the program stays where it goes.
    const bool out = IsOpen(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool err = IsOpen(GetStdHandle(STD_ERROR_HANDLE));
    if (out && err)
        return true;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false; // started from the desktop: nobody reads the output
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
    return true;
}

void ReportNoWindowSystem(const QByteArray&) {
    const QString reason =
        QStringLiteral("Qt's platform \"%1\" did not start. This program has the platforms %2; "
                       "with neither -platform nor QT_QPA_PLATFORM given it uses \"windows\".")
            .arg(QString::fromLocal8Bit(askedPlatform),
                 LinkedPlatforms().join(QStringLiteral(", ")));
    if (UseStartingConsole()) {
        std::fputs(qPrintable(QStringLiteral("tarvelin: cannot open the window: %1\n").arg(reason)),
                   stderr);
        std::fflush(stderr);
    } else {
        const QString text = QStringLiteral("Tarvelin cannot open its window.\n\n") + reason;
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"Tarvelin",
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    }
    std::_Exit(EXIT_FAILURE); // nothing has started that needs an end
}
