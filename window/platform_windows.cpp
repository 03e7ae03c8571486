// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Windows: a program of the GUI subsystem, so no console window opens with it; Qt is linked in
// statically, with the windows and offscreen platforms; Liberation Sans Narrow lies in the fonts
// folder beside the program.
#include "platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPalette>
#include <QPluginLoader>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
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

// ---- the box that answers --help and --version ----

constexpr int kAnswerTextId = 100;

// Pixels at the box's DPI for a length given at 96 DPI.
int Scaled(int length, HWND window) {
    return MulDiv(length, int(GetDpiForWindow(window)), 96);
}

// What the title bar needs to show "Tarvelin" whole: its icon, the caption and the close box,
// with room to spare.
int CaptionWidth(HWND box) {
    const UINT dpi = GetDpiForWindow(box);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return 0;
    const HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    const HDC dc = GetDC(box);
    const HGDIOBJ before = SelectObject(dc, font);
    SIZE caption{};
    GetTextExtentPoint32W(dc, L"Tarvelin", 8, &caption);
    SelectObject(dc, before);
    ReleaseDC(box, dc);
    DeleteObject(font);
    return caption.cx + GetSystemMetricsForDpi(SM_CXSMICON, dpi) +
           3 * GetSystemMetricsForDpi(SM_CXSIZE, dpi);
}

// The text whole, in a fixed-pitch font, so that the option names and their descriptions keep
// their columns; the box sized to it, centred on its monitor, with the program's icon.
void LayOutAnswerBox(HWND box, const wchar_t* text) {
    const HWND label = GetDlgItem(box, kAnswerTextId);
    const HWND button = GetDlgItem(box, IDOK);
    const HFONT font = CreateFontW(-Scaled(13, box), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
    SetWindowLongPtrW(box, GWLP_USERDATA, LONG_PTR(font));
    SendMessageW(label, WM_SETFONT, WPARAM(font), FALSE);
    SetWindowTextW(label, text);

    RECT needed{};
    const HDC dc = GetDC(label);
    const HGDIOBJ before = SelectObject(dc, font);
    DrawTextW(dc, text, -1, &needed, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, before);
    ReleaseDC(label, dc);

    const int margin = Scaled(12, box);
    const int buttonWidth = Scaled(88, box), buttonHeight = Scaled(26, box);
    const int width = std::max({int(needed.right), buttonWidth, CaptionWidth(box)}) + 2 * margin;
    const int height = needed.bottom + buttonHeight + 3 * margin;
    MoveWindow(label, margin, margin, needed.right, needed.bottom, FALSE);
    MoveWindow(button, width - margin - buttonWidth, 2 * margin + needed.bottom, buttonWidth,
               buttonHeight, FALSE);

    RECT frame{0, 0, width, height};
    AdjustWindowRectExForDpi(&frame, DWORD(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                             DWORD(GetWindowLongPtrW(box, GWL_EXSTYLE)), GetDpiForWindow(box));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    SetWindowPos(box, nullptr, area.left + std::max(0, int(area.right - area.left - frameWidth) / 2),
                 area.top + std::max(0, int(area.bottom - area.top - frameHeight) / 2), frameWidth,
                 frameHeight, SWP_NOZORDER);
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    SendMessageW(box, WM_SETICON, ICON_BIG, LPARAM(icon));
    SendMessageW(box, WM_SETICON, ICON_SMALL, LPARAM(icon));
}

INT_PTR CALLBACK AnswerBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        LayOutAnswerBox(box, reinterpret_cast<const wchar_t*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(box, IDOK);
        return TRUE;
    case WM_DESTROY:
        DeleteObject(HGDIOBJ(GetWindowLongPtrW(box, GWLP_USERDATA)));
        return FALSE;
    default:
        return FALSE;
    }
}

// A dialog template in memory: a caption, one text and an OK button; the sizes are set once
// the text is measured.
class AnswerBoxTemplate {
public:
    AnswerBoxTemplate() {
        Add(DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
        Add(DWORD(0)); // extended style
        Add(WORD(2));  // items
        Add(WORD(0), WORD(0), WORD(100), WORD(50)); // placed and sized at WM_INITDIALOG
        Add(WORD(0), WORD(0));                      // no menu, the dialog class
        Add(L"Tarvelin");
        Add(WORD(9));
        Add(L"MS Shell Dlg");
        Item(WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kAnswerTextId, 0x0082, L"");
        Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 0x0080, L"OK");
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

private:
    void Add(WORD word) { words.push_back(word); }
    void Add(DWORD value) { Add(LOWORD(value), HIWORD(value)); }
    template <typename... Words> void Add(WORD first, Words... rest) {
        Add(first);
        (Add(rest), ...);
    }
    void Add(const wchar_t* text) {
        for (; *text; ++text)
            words.push_back(WORD(*text));
        words.push_back(0);
    }
    void Item(DWORD style, WORD id, WORD windowClass, const wchar_t* text) {
        if (words.size() % 2)
            Add(WORD(0)); // each item starts on a 32-bit boundary
        Add(style);
        Add(DWORD(0));
        Add(WORD(0), WORD(0), WORD(10), WORD(10), id);
        Add(WORD(0xFFFF), windowClass);
        Add(text);
        Add(WORD(0)); // no creation data
    }

    std::vector<WORD> words;
};

} // namespace

void UsePlatformPalette() {
    // Windows' palette greys the selection of a view without the focus, which leaves the
    // calendar's selected day, every time another field has the focus, hard to see; as on
    // Linux, it keeps the colours it has with the focus.
    QPalette palette = QApplication::palette("QTableView");
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    QApplication::setPalette(palette, "QTableView");
}

void ShowAnswerBox(const char* text) {
    // Windows' line ends, which the text of a box keeps when it is copied.
    std::wstring shown;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n')
            shown += L'\r';
        shown += wchar_t(static_cast<unsigned char>(*c));
    }
    while (!shown.empty() && (shown.back() == L'\n' || shown.back() == L'\r'))
        shown.pop_back();
    const AnswerBoxTemplate box;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.get(), nullptr, AnswerBoxProcedure,
                            reinterpret_cast<LPARAM>(shown.c_str()));
    std::exit(EXIT_SUCCESS);
}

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
