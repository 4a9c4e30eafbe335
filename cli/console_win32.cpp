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
bool ReadConsoleLine(HANDLE in, std::u16string& line) {
    line.clear();
    line.reserve(1024);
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

// The console a password prompt uses: standard input (prompting on standard error) when it
// is the console, otherwise the process's console opened for input and output. A console
// without a window (a process started hidden) has no one to type into it and is not used.
class PromptConsole {
public:
    PromptConsole() {
        if (IsConsole(Handle(Stream::kIn))) {
            m_in = Handle(Stream::kIn);
            return;
        }
        if (GetConsoleWindow() == nullptr) return;
        m_in = Open(L"CONIN$", GENERIC_READ | GENERIC_WRITE);
        m_out = Open(L"CONOUT$", GENERIC_WRITE);
        DWORD mode = 0;
        if (m_in != INVALID_HANDLE_VALUE && GetConsoleMode(m_in, &mode) == 0) Close(m_in);
    }
    ~PromptConsole() {
        if (m_in != Handle(Stream::kIn)) Close(m_in);
        Close(m_out);
    }
    PromptConsole(const PromptConsole&) = delete;
    PromptConsole& operator=(const PromptConsole&) = delete;

    bool Available() const { return m_in != INVALID_HANDLE_VALUE; }
    HANDLE In() const { return m_in; }

    void Show(std::string_view text) const {
        if (m_out == INVALID_HANDLE_VALUE) return WriteText(Stream::kErr, text);
        std::u16string wide = Platform::ToUtf16(text);
        DWORD written = 0;
        WriteConsoleW(m_out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }

private:
    static HANDLE Open(const wchar_t* name, DWORD access) {
        return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    static void Close(HANDLE& handle) {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }

    HANDLE m_in = INVALID_HANDLE_VALUE;
    HANDLE m_out = INVALID_HANDLE_VALUE;
};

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

bool CanPromptForSecrets() { return PromptConsole().Available(); }

SecretPrompt ReadSecretLine(std::string_view prompt, SecretText& line) {
    line.Clear();
    PromptConsole console;
    if (!console.Available()) return SecretPrompt::kEndOfInput;
    DWORD saved = 0;
    bool restore = GetConsoleMode(console.In(), &saved) != 0;
    if (restore) SetConsoleMode(console.In(), saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    console.Show(prompt);
    std::u16string wide;
    bool ok = ReadConsoleLine(console.In(), wide);
    if (restore) SetConsoleMode(console.In(), saved);
    console.Show("\n");
    // Ctrl-Z alone on a line is the console's end of input.
    const bool ended = !ok || wide == u"\x1a";
    if (!ended) line.Append(wide);
    WipeString(wide);
    if (!ended) return SecretPrompt::kAnswered;
    return CancelRequested() ? SecretPrompt::kInterrupted : SecretPrompt::kEndOfInput;
}

bool ReadLine(std::string& line) {
    if (!IsConsole(Handle(Stream::kIn))) return ReadByteLine(line);
    std::u16string wide;
    if (!ReadConsoleLine(Handle(Stream::kIn), wide)) return false;
    line = Platform::ToUtf8(wide);
    return true;
}

bool ReadFirstInputLine(std::string& line) { return ReadByteLine(line); }

void InstallInterruptHandler() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

}  // namespace Cli
