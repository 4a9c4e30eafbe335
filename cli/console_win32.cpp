// Win32 backend of the console services.
#include <windows.h>
#include <shellapi.h>

#include "cli/console.h"
#include "platform/utf.h"

namespace Cli {
namespace {

HANDLE Handle(Stream stream) {
    switch (stream) {
        case Stream::kIn: return GetStdHandle(STD_INPUT_HANDLE);
        case Stream::kOut: return GetStdHandle(STD_OUTPUT_HANDLE);
        case Stream::kErr: return GetStdHandle(STD_ERROR_HANDLE);
    }
    return INVALID_HANDLE_VALUE;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode) != 0;
}

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    // A second interrupt falls through to the default handler, which ends the process.
    if (CancelRequested()) return FALSE;
    RequestCancel();
    return TRUE;
}

// One line from the console as UTF-16, without its line end.
bool ReadConsoleLine(std::u16string& line) {
    line.clear();
    line.reserve(1024);
    HANDLE in = Handle(Stream::kIn);
    for (;;) {
        wchar_t c = 0;
        DWORD got = 0;
        if (!ReadConsoleW(in, &c, 1, &got, nullptr) || CancelRequested()) return false;
        if (got == 0) return !line.empty();
        if (c == L'\n') break;
        if (c != L'\r') line.push_back(static_cast<char16_t>(c));
    }
    return true;
}

// One line of bytes from a redirected standard input, without its line end.
bool ReadByteLine(std::string& line) {
    line.clear();
    line.reserve(4096);
    HANDLE in = Handle(Stream::kIn);
    for (;;) {
        char c = 0;
        DWORD got = 0;
        if (!ReadFile(in, &c, 1, &got, nullptr) || got == 0) return !line.empty();
        if (c == '\n') break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

std::optional<std::vector<std::u16string>> CommandLineArguments(int, char**) {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) return std::nullopt;
    std::vector<std::u16string> args;
    for (int i = 1; i < count; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    LocalFree(argv);
    return args;
}

std::optional<std::u16string> EnvironmentVariable(std::u16string_view name) {
    std::wstring key(name.begin(), name.end());
    DWORD needed = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring value(needed, L'\0');
    DWORD length = GetEnvironmentVariableW(key.c_str(), value.data(), needed);
    if (length >= needed) return std::nullopt;
    value.resize(length);
    return std::u16string(value.begin(), value.end());
}

bool IsTerminal(Stream stream) { return IsConsole(Handle(stream)); }

int TerminalWidth() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(Handle(Stream::kErr), &info)) return info.srWindow.Right - info.srWindow.Left + 1;
    return 80;
}

void WriteText(Stream stream, std::string_view utf8) {
    HANDLE handle = Handle(stream);
    if (IsConsole(handle)) {
        std::u16string wide = Platform::ToUtf16(utf8);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // Redirected output is UTF-8 with bare line feeds: the same bytes as on POSIX, written
    // past the C runtime's text mode.
    DWORD written = 0;
    WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

bool ReadSecretLine(std::string_view prompt, SecretText& line) {
    HANDLE in = Handle(Stream::kIn);
    DWORD saved = 0;
    bool restore = GetConsoleMode(in, &saved) != 0;
    if (restore) SetConsoleMode(in, saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    WriteText(Stream::kErr, prompt);
    std::u16string wide;
    bool ok = ReadConsoleLine(wide);
    if (restore) SetConsoleMode(in, saved);
    WriteText(Stream::kErr, "\n");
    line.Clear();
    if (ok) line.Append(wide);
    WipeString(wide);
    return ok;
}

bool ReadLine(std::string& line) {
    if (!IsConsole(Handle(Stream::kIn))) return ReadByteLine(line);
    std::u16string wide;
    if (!ReadConsoleLine(wide)) return false;
    line = Platform::ToUtf8(wide);
    return true;
}

bool ReadFirstInputLine(std::string& line) { return ReadByteLine(line); }

void InstallInterruptHandler() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

}  // namespace Cli
