// Windows process runner: CreateProcessW with pipes for the three standard streams.
#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "cli/process_runner.h"
#include "support/quote_argument.h"

namespace CliTest {
namespace {

using TestSupport::QuoteArgument;

// A path the build system gave in Unix form (beginning with "/") names drive Z: under Wine.
std::wstring ProgramPath(const std::u16string& program) {
    // Widens each UTF-16 unit to wchar_t one by one; on Windows both are 16-bit units, so the text
    // passes through unchanged.
    std::wstring path(program.begin(), program.end());
    // Only a leading slash triggers the rewrite: "/tmp/a.exe" becomes "Z:\tmp\a.exe". An empty
    // path, or one starting with a drive letter, is returned as is.
    if (!path.empty() && path[0] == L'/') {
        for (auto& c : path) c = c == L'/' ? L'\\' : c;
        path = L"Z:" + path;
    }
    return path;
}

// Returns once ReadFile fails or reads zero bytes, which happens when every write handle of the
// pipe is closed. Each stream gets its own thread so that neither pipe can fill up and stall the
// child.
void ReadAll(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) into.append(buffer, got);
}

}  // namespace

bool TerminalsSupported() { return false; }

void SetEnvironment(const std::u16string& name, const std::u16string& value) {
    // The casts rely on char16_t and wchar_t having the same 16-bit units on Windows.
    SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(name.c_str()), reinterpret_cast<const wchar_t*>(value.c_str()));
}

ProcessResult RunProcess(const std::u16string& program, const std::vector<std::u16string>& args,
                         const ProcessOptions& options) {
    ProcessResult result;
    std::wstring path = ProgramPath(program);
    // The program path is quoted as the first argument because the child receives one command
    // line, not an argument array.
    std::wstring commandLine = QuoteArgument(std::u16string(path.begin(), path.end()));
    for (const auto& arg : args) commandLine += L" " + QuoteArgument(arg);

    // All six ends start inheritable. Next, the parent's three ends are made non-inheritable, or
    // the child would hold its own stdin write end open and never see end of input.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(&inRead, &inWrite, &inherit, 0) || !CreatePipe(&outRead, &outWrite, &inherit, 0) ||
        !CreatePipe(&errRead, &errWrite, &inherit, 0)) {
        result.err = "CreatePipe failed with error " + std::to_string(GetLastError());
        return result;
    }
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    std::wstring folder(options.workingFolder.begin(), options.workingFolder.end());
    BOOL started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // Read before the CloseHandle calls below, which may overwrite the last error.
    const DWORD startError = started ? 0 : GetLastError();
    // The parent drops its copies of the child's ends, so the readers see end of output once the
    // child and its handles are gone.
    CloseHandle(inRead);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!started) {
        result.err = "CreateProcessW failed with error " + std::to_string(startError);
        CloseHandle(inWrite);
        CloseHandle(outRead);
        CloseHandle(errRead);
        return result;
    }
    // The readers start before the input is written, so a child that prints much before reading
    // all its input cannot deadlock against a blocked WriteFile.
    std::thread outReader(ReadAll, outRead, std::ref(result.out));
    std::thread errReader(ReadAll, errRead, std::ref(result.err));
    DWORD written = 0;
    if (!options.input.empty()) WriteFile(inWrite, options.input.data(), static_cast<DWORD>(options.input.size()), &written, nullptr);
    // Closing the write end gives the child end of input, also when there was no input to send.
    CloseHandle(inWrite);
    WaitForSingleObject(process.hProcess, INFINITE);
    outReader.join();
    errReader.join();
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exitCode = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(outRead);
    CloseHandle(errRead);
    return result;
}

}  // namespace CliTest
