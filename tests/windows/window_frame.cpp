// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What Windows knows of the program's shown window, which the end-to-end test of the installed
// program (installer_e2e.py) checks: its frame's style and where the frame lies.
//   window_frame.exe
// finds the visible top-level window titled "Tarvelin" and prints one line for each:
//   style <name>...           the frame's parts: caption, sysmenu, minimizebox, maximizebox,
//                             thickframe (a border to resize by), dlgframe (a fixed one)
//   frame <left> <top> <right> <bottom>      the window with its visible frame, in screen pixels
//   client <left> <top> <right> <bottom>     its client area
//   screen <left> <top> <right> <bottom>     the whole virtual screen
// and ends with status 1 if there is no such window.
// The desktop window manager's interface needs windows.h first.
// clang-format off
#include <windows.h>
#include <dwmapi.h>
// clang-format on

#include <cstdio>
#include <cwchar>

namespace {

BOOL CALLBACK Remember(HWND window, LPARAM found) {
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (IsWindowVisible(window) && std::wcscmp(title, L"Tarvelin") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void PrintStyle(HWND window) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const struct {
        LONG_PTR bits;
        const char* name;
    } parts[] = {{WS_CAPTION, "caption"},         {WS_SYSMENU, "sysmenu"},
                 {WS_MINIMIZEBOX, "minimizebox"}, {WS_MAXIMIZEBOX, "maximizebox"},
                 {WS_THICKFRAME, "thickframe"},   {WS_DLGFRAME, "dlgframe"}};
    std::printf("style");
    for (const auto& part : parts)
        if ((style & part.bits) == part.bits)
            std::printf(" %s", part.name);
    std::printf("\n");
}

// Windows 10 and later draw the borders of a frame left, right and below invisible, as wide as
// the border a window is resized by: the frame a user sees, and the one Qt centres, is the
// smaller one the desktop window manager tells. Where it tells none (Wine has no such borders),
// the frame is taken as Windows would draw it.
RECT VisibleFrame(HWND window) {
    RECT frame{};
    if (DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(frame)) == S_OK)
        return frame;
    GetWindowRect(window, &frame);
    const int border = GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    return RECT{frame.left + border, frame.top, frame.right - border, frame.bottom - border};
}

} // namespace

int main() {
    HWND window = nullptr;
    EnumWindows(Remember, reinterpret_cast<LPARAM>(&window));
    if (!window) {
        std::fputs("no visible window titled Tarvelin\n", stderr);
        return 1;
    }
    PrintStyle(window);
    const RECT frame = VisibleFrame(window);
    std::printf("frame %ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("client %ld %ld %ld %ld\n", origin.x, origin.y, origin.x + client.right,
                origin.y + client.bottom);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    std::printf("screen %d %d %d %d\n", left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    return 0;
}
