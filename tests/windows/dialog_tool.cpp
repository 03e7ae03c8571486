// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What the tests of the installer and of the program's boxes do to windows of other programs of
// the same Wine prefix, as a user would see and click them:
//   dialog_tool windows                list every shown top-level window and its controls
//   dialog_tool press <window> <id>    press the button of that id in the window (hex handle)
//   dialog_tool detached <program> [arguments...]
//                                      start a program with no console and no standard handles,
//                                      as the desktop does, and print its process id
// The list, in UTF-8, a line each: "window <handle> <pid> <class>|<title>", then for each of
// its controls "control <handle> <id> <class> <checked: 0, 1 or -> <left>,<top>,<right>,<bottom>
// on the screen>|<text>", with line ends in texts written as \n.
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

// The text the window's own program holds, asked for across processes.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), LPARAM(text.data()), SMTO_ABORTIFHUNG,
                        2000, &copied);
    text.resize(copied);
    std::wstring escaped;
    for (const wchar_t c : text) {
        if (c == L'\r')
            continue;
        escaped += c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
    }
    return escaped;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::string Checked(HWND control) {
    if (_wcsicmp(ClassOf(control).c_str(), L"Button") != 0)
        return "-";
    const LONG_PTR kind = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    if (kind != BS_CHECKBOX && kind != BS_AUTOCHECKBOX && kind != BS_RADIOBUTTON &&
        kind != BS_AUTORADIOBUTTON)
        return "-";
    DWORD_PTR state = 0;
    SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return state == BST_CHECKED ? "1" : "0";
}

BOOL CALLBACK ListControl(HWND control, LPARAM) {
    if (!IsWindowVisible(control))
        return TRUE;
    RECT area{};
    GetWindowRect(control, &area);
    std::printf("control %p %ld %s %s %ld,%ld,%ld,%ld|%s\n", static_cast<void*>(control),
                long(GetDlgCtrlID(control)), Utf8(ClassOf(control)).c_str(),
                Checked(control).c_str(), long(area.left), long(area.top), long(area.right),
                long(area.bottom), Utf8(TextOf(control)).c_str());
    return TRUE;
}

BOOL CALLBACK ListWindow(HWND window, LPARAM) {
    if (!IsWindowVisible(window))
        return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::printf("window %p %lu %s|%s\n", static_cast<void*>(window), process,
                Utf8(ClassOf(window)).c_str(), Utf8(TextOf(window)).c_str());
    EnumChildWindows(window, ListControl, 0);
    return TRUE;
}

int Press(const wchar_t* windowText, const wchar_t* idText) {
    const HWND window = HWND(std::wcstoull(windowText, nullptr, 16));
    const int id = int(std::wcstol(idText, nullptr, 10));
    const HWND button = GetDlgItem(window, id);
    if (!IsWindow(window) || button == nullptr) {
        std::fprintf(stderr, "dialog_tool: no button %d in window %ls\n", id, windowText);
        return EXIT_FAILURE;
    }
    // As a click does: the button tells its dialog.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
    return EXIT_SUCCESS;
}

std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L'"';
}

int StartDetached(wchar_t** words, int count) {
    std::wstring commandLine;
    for (int i = 0; i < count; ++i)
        commandLine += (i ? L" " : L"") + Quoted(words[i]);
    // Nor a console of this program's to attach to.
    FreeConsole();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES; // all three null
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(words[0], commandLine.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "dialog_tool: cannot start %ls (error %lu)\n", words[0],
                     GetLastError());
        return EXIT_FAILURE;
    }
    std::printf("%lu\n", process.dwProcessId);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return EXIT_SUCCESS;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr || count < 2) {
        std::fputs("usage: dialog_tool windows | press <window> <id> | detached <program>...\n",
                   stderr);
        return 2;
    }
    const std::wstring command = words[1];
    int status = 2;
    if (command == L"windows") {
        EnumWindows(ListWindow, 0);
        status = EXIT_SUCCESS;
    } else if (command == L"press" && count == 4) {
        status = Press(words[2], words[3]);
    } else if (command == L"detached" && count >= 3) {
        status = StartDetached(words + 2, count - 2);
    }
    std::fflush(stdout);
    LocalFree(words);
    return status;
}
