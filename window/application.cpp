// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "application.h"

#include "error_display.h"

#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QResource>
#include <QStyleFactory>
#include <exception>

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

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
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
    setWindowIcon(SunIcon());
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
