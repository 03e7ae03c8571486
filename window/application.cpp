// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "application.h"

#include "error_display.h"
#include "platform.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QResource>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

namespace {

// The window is laid out to the pixel in Liberation Sans, so the program carries its regular and
// bold faces: no other face of that name on the system stands in for them. Qt reads the system's
// fonts all at once at its first font query, and of two faces of one family and style the one
// registered last is drawn; so the system's are read first and the carried ones added after.
void AddCarriedFonts() {
    QFontDatabase::families();
    for (const char* face :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
        QFontDatabase::addApplicationFontFromData(
            QResource(QString::fromLatin1(face)).uncompressedData());
}

QFont DefaultFont() {
    // A sans-serif face of 11 pixels that has the Polish letters.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QIcon SunIcon() {
    QIcon icon;
    // 64 and 96 serve 32 and 48 at a scale factor of 2; they are drawn from sun.svg.
    for (const int size : {16, 32, 48, 64, 96})
        icon.addFile(QStringLiteral(":/icons/sun-%1.png").arg(size), QSize(size, size));
    return icon;
}

// ---- the start of the window system ----
//
// While the platform starts, Qt reports each platform it tries, and when none starts it ends the
// process with a list of its plugins that tells a user nothing. So its messages are held back
// meanwhile: once a platform is up they go on as Qt gave them, and when none starts one line
// says which display the window needs.

bool HasWaylandPlugin() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

QByteArray Shown(const char* variable) {
    return qEnvironmentVariableIsSet(variable) ? variable + QByteArray("=") + qgetenv(variable)
                                               : variable + QByteArray(" unset");
}

QByteArray MissingDisplayLine() {
    QByteArray line = "tarvelin: cannot open the window: it needs an X11 or a Wayland display, "
                      "and none could be opened (" +
                      Shown("DISPLAY") + ", " + Shown("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        line += ", " + Shown("QT_QPA_PLATFORM");
    line += ')';
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !HasWaylandPlugin())
        line += "; Wayland needs Qt's Wayland plugin (Debian package qt6-wayland)";
    return line + '\n';
}

[[noreturn]] void ReportMissingDisplay() {
    ReportNoWindowSystem(MissingDisplayLine()); // on Windows a message box, with no display named
}

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex heldMutex; // Qt may report from a thread of the platform's own
std::vector<HeldMessage> heldMessages;
QtMessageHandler handlerBeforeStart = nullptr;

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) // while the platform starts, Qt's one fatal message: none started
        ReportMissingDisplay();
    const std::lock_guard lock(heldMutex);
    heldMessages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

// Called where the base class is given its arguments, so that it runs before the platform starts.
int& WithStartMessagesHeld(int& argc) {
    handlerBeforeStart = qInstallMessageHandler(HoldStartMessage);
    return argc;
}

// Null where Qt gave no text (a release build names no file or function).
const char* OrNull(const QByteArray& bytes) {
    return bytes.isNull() ? nullptr : bytes.constData();
}

void PassHeldMessagesOn() {
    qInstallMessageHandler(handlerBeforeStart);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(heldMutex);
        held.swap(heldMessages);
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(OrNull(message.file), message.line,
                                         OrNull(message.function), OrNull(message.category));
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(WithStartMessagesHeld(WithPlatformDefaults(argc, argv)), argv) {
    PassHeldMessagesOn();      // the platform is up
    Q_INIT_RESOURCE(tarvelin); // the icons and the fonts live in a static library
    Q_INIT_RESOURCE(fonts);
    setApplicationName(Title);
    setApplicationDisplayName(Title);
    // Desktops match the window to its menu entry by this name (on Wayland the only way the
    // window gets its icon); the id is the one the installation uses.
    setDesktopFileName(QStringLiteral(TARVELIN_APP_ID));
    // One style everywhere: the layout is drawn to the pixel.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    AddCarriedFonts();
    setFont(DefaultFont());
    UsePlatformFonts();
    setWindowIcon(SunIcon());
}

int Application::exec() {
    const int status = QApplication::exec();
    if (platformName().startsWith(u"wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // The last resort for a failure that escaped a handler not run through RunHandler.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        return false;
    }
}
