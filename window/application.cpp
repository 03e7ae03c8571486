// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "application.h"

#include "platform.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QResource>
#include <QStyleFactory>
#include <QVersionNumber>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The window is laid out to the pixel in Liberation Sans, so the program carries its regular and
// bold faces: no other face of that name on the system stands in for them. Qt reads the system's
// fonts all at once at its first font query, and of two faces of one family and style the one
// registered last is drawn; so the system's are read first and the carried ones added after.
// The font tests prove that the carried faces are the ones drawn; where one cannot be added the
// window is drawn in whatever stands in, and the user is told.
void AddCarriedFonts() {
    QFontDatabase::families();
    for (const char* face :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
        if (QFontDatabase::addApplicationFontFromData(
                QResource(QString::fromLatin1(face)).uncompressedData()) < 0)
            qWarning("tarvelin: the face %s the program carries could not be added; the window "
                     "is drawn in another one",
                     face + 8);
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
// process with its reason and a list of its plugins. So its messages are held back meanwhile:
// once a platform is up they go on as Qt gave them, and when none starts one line says which
// platform was asked for or which displays the window needs, followed by Qt's own last words,
// and before them the messages held, where its plugin or logging variables ask for them.

bool HasWaylandPlugin() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

QByteArray Shown(const char* variable) {
    return qEnvironmentVariableIsSet(variable) ? variable + QByteArray("=") + qgetenv(variable)
                                               : variable + QByteArray(" unset");
}

QByteArray platformAsked; // by the command line or QT_QPA_PLATFORM; empty: Qt's own choice
const char* platformAskedBy = nullptr;
QByteArray availablePlatforms; // as Qt lists them when none starts

QByteArray Displays() {
    return Shown("DISPLAY") + ", " + Shown("WAYLAND_DISPLAY");
}

QByteArray MissingDisplayLine() {
    QByteArray line = "tarvelin: cannot open the window: ";
    if (!platformAsked.isEmpty()) {
        line += "the platform \"" + platformAsked + "\" asked for by " + platformAskedBy +
                " could not be started (" + Displays() + ')';
        if (!availablePlatforms.isEmpty())
            line += "; Qt has the platforms " + availablePlatforms;
    } else {
        line +=
            "it needs an X11 or a Wayland display, and none could be opened (" + Displays() + ')';
    }
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !HasWaylandPlugin())
        line += "; Wayland needs Qt's Wayland plugin (Debian package qt6-wayland)";
    return line + '\n';
}

// Qt's own account of what it tried, where its variables ask for it.
bool QtDiagnosticsAsked() {
    return qEnvironmentVariableIntValue("QT_DEBUG_PLUGINS") != 0 ||
           qEnvironmentVariableIsSet("QT_LOGGING_RULES");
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

// Qt's list in its last words: "... Available platform plugins are: a, b, c."
QByteArray AvailablePlatformsIn(const QString& fatal) {
    const QString marker = QStringLiteral("Available platform plugins are: ");
    const qsizetype at = fatal.indexOf(marker);
    if (at < 0)
        return {};
    QString list = fatal.mid(at + marker.size()).section(u'\n', 0, 0).trimmed();
    if (list.endsWith(u'.'))
        list.chop(1);
    return list.toLocal8Bit();
}

[[noreturn]] void ReportMissingDisplay(const QString& fatal) {
    availablePlatforms = AvailablePlatformsIn(fatal);
    QByteArray report = MissingDisplayLine();
    if (QtDiagnosticsAsked()) {
        const std::lock_guard lock(heldMutex);
        for (const HeldMessage& message : heldMessages)
            report += message.text.toLocal8Bit() + '\n';
    }
    // Qt's own reason always follows: a display that is there may still fail to start (a
    // missing xcb library, a broken plugin), and only Qt knows which.
    report += fatal.toLocal8Bit() + '\n';
    ReportNoWindowSystem(report); // on Windows a message box, with no display named
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) // while the platform starts, Qt's one fatal message: none started
        ReportMissingDisplay(text);
    const std::lock_guard lock(heldMutex);
    heldMessages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

// Called where the base class is given its arguments, so that it runs before the platform starts.
int& WithStartMessagesHeld(int& argc, char** argv) {
    platformAsked = PlatformOnCommandLine(argc, argv);
    platformAskedBy = "-platform";
    if (platformAsked.isEmpty() && qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        platformAsked = qgetenv("QT_QPA_PLATFORM");
        platformAskedBy = "QT_QPA_PLATFORM";
    }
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

// Qt 6.4's Wayland client at times waits for ever for its event thread when it closes its
// connection.
bool ShutdownMayHang() {
    return QGuiApplication::platformName().startsWith(u"wayland") &&
           QLibraryInfo::version() < QVersionNumber(6, 5);
}

// The normal end (every destructor, and a sanitizer's leak check) gets a few seconds; a process
// still there then is ended with the loop's status.
void EndAfterGracePeriod(int status) {
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::fputs("tarvelin: Qt did not close its Wayland connection; ending\n", stderr);
        std::fflush(nullptr);
        std::_Exit(status);
    }).detach();
}

// Every handler of the window catches its own failures (ErrorDisplay::run), and an exception
// thrown through Qt's event delivery is not something Qt defines: should one leave a handler
// all the same, the program says what it was as it ends.
[[noreturn]] void EndAtUncaughtFailure() {
    const char* what = "an exception of unknown type";
    try {
        if (const std::exception_ptr failure = std::current_exception())
            std::rethrow_exception(failure);
        what = "no exception";
    } catch (const std::exception& failure) {
        what = failure.what();
    } catch (...) {
    }
    std::fprintf(stderr, "tarvelin: a failure escaped an event handler: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(WithStartMessagesHeld(WithPlatformDefaults(argc, argv), argv), argv) {
    PassHeldMessagesOn(); // the platform is up
    std::set_terminate(EndAtUncaughtFailure);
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
    UsePlatformPalette();
    setWindowIcon(SunIcon());
}

int Application::exec() {
    const int status = QApplication::exec();
    if (ShutdownMayHang())
        EndAfterGracePeriod(status);
    return status;
}
