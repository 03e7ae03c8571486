// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Stands in for tarvelin.exe beside a copy of tarvelin.com: writes the arguments it was given,
// as Qt reads a Windows program's command line (CommandLineToArgvW), the program's own name
// left out, into arguments.txt beside itself, one a line in UTF-8; the file appears whole, once
// written. Then it stays until release.txt appears beside it (or two minutes have passed), so
// that a program that waits for it to end is seen to wait; it deletes release.txt as it ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr)
        return EXIT_FAILURE;
    std::string lines;
    for (int i = 1; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr,
                                             nullptr);
        std::string word(std::size_t(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, words[i], -1, word.data(), size, nullptr, nullptr);
        word.resize(std::size_t(size > 0 ? size - 1 : 0));
        lines += word + '\n';
    }
    LocalFree(words);

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder.resize(folder.find_last_of(L'\\') + 1);
    const std::wstring written = folder + L"arguments.txt.new";
    FILE* file = _wfopen(written.c_str(), L"wb");
    if (file == nullptr)
        return EXIT_FAILURE;
    const bool whole = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
    if (std::fclose(file) != 0 || !whole)
        return EXIT_FAILURE;
    if (!MoveFileExW(written.c_str(), (folder + L"arguments.txt").c_str(),
                     MOVEFILE_REPLACE_EXISTING))
        return EXIT_FAILURE;
    const std::wstring release = folder + L"release.txt";
    for (int poll = 0; poll < 1200; ++poll) {
        if (GetFileAttributesW(release.c_str()) != INVALID_FILE_ATTRIBUTES)
            return DeleteFileW(release.c_str()) ? EXIT_SUCCESS : EXIT_FAILURE;
        Sleep(100);
    }
    return EXIT_FAILURE;
}
