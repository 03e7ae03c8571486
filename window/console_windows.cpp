// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// tarvelin.com, the console companion of tarvelin.exe in the same folder. cmd and PowerShell
// run "tarvelin" as tarvelin.com, which PATHEXT puts before tarvelin.exe, and wait for a console
// program to end: this one prints the answers to --help and --version itself, in the console it
// was started from, and ends with their status. For --help-all, whose list of Qt's options only
// Qt has, it runs tarvelin.exe with its own standard handles and waits for it. Anything else
// starts tarvelin.exe, the window, with the same arguments, and ends without waiting for it.
// No Qt: it starts at once.
#include "command_line_text.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace {

enum class Asked { Window, Version, Help, HelpWithQtOptions };

// As tarvelin.exe reads its command line (QCommandLineParser, each word after one dash or two a
// long option, a value after "=" part of it; "--" ends the options), in the order it answers.
Asked WhatIsAsked(const std::vector<std::wstring>& arguments) {
    bool version = false, help = false, helpAll = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& word = arguments[i];
        if (word == L"--")
            break;
        if (word.size() < 2 || word[0] != L'-')
            continue;
        std::wstring name = word.substr(word[1] == L'-' ? 2 : 1);
        name = name.substr(0, name.find(L'='));
        version = version || name == L"v" || name == L"version";
        help = help || name == L"?" || name == L"h" || name == L"help";
        helpAll = helpAll || name == L"help-all";
    }
    if (version)
        return Asked::Version;
    if (help)
        return Asked::Help;
    return helpAll ? Asked::HelpWithQtOptions : Asked::Window;
}

std::vector<std::wstring> CommandLineWords() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    if (words == nullptr)
        return arguments;
    for (int i = 0; i < count; ++i)
        if (const wchar_t* word = words[i])
            arguments.emplace_back(word, std::wcslen(word));
    LocalFree(words);
    return arguments;
}

// One argument as the C run-time and CommandLineToArgvW read it back: in quotes where it is
// empty or holds a blank or a quote; inside them a quote is escaped, and so is every backslash
// before a quote or before the closing one.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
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

// tarvelin.exe beside this program, whatever this one is called.
std::wstring WindowProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(2 * path.size());
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tarvelin.exe";
}

// A copy of a standard handle that the started program inherits; null where there is none.
HANDLE Inheritable(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

// Starts tarvelin.exe with the arguments after the first; waits for it and returns its exit
// code where asked to, else 0 once it runs.
int StartWindowProgram(const std::vector<std::wstring>& arguments, bool wait) {
    const std::wstring program = WindowProgram();
    // A path holds no quote: its first word is read up to the closing one, backslashes as
    // they are.
    std::wstring commandLine = L"\"" + program + L"\"";
    for (std::size_t i = 1; i < arguments.size(); ++i)
        commandLine += L' ' + Quoted(arguments[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (wait) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = Inheritable(STD_INPUT_HANDLE);
        startup.hStdOutput = Inheritable(STD_OUTPUT_HANDLE);
        startup.hStdError = Inheritable(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, wait ? TRUE : FALSE,
                        0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "tarvelin: cannot start %ls (error %lu)\n", program.c_str(),
                     GetLastError());
        return EXIT_FAILURE;
    }
    DWORD status = EXIT_SUCCESS;
    if (wait) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
}

int Print(const char* text) {
    std::fputs(text, stdout);
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main() {
    const std::vector<std::wstring> arguments = CommandLineWords();
    switch (WhatIsAsked(arguments)) {
    case Asked::Version:
        return Print(command_line::kVersion);
    case Asked::Help:
        return Print(command_line::kWindowsHelp);
    case Asked::HelpWithQtOptions:
        return StartWindowProgram(arguments, true);
    case Asked::Window:
        break;
    }
    return StartWindowProgram(arguments, false);
}
