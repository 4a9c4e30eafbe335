/*
 * Finds the built program relative to the test executable, copies it into a test's temporary
 * folder so that its settings file lies beside that copy, and starts the copy as a separate
 * process with quoted arguments. A ProgramCopy comes first and supplies the path that ProgramRun
 * starts; WriteSettings has to run before the start for the program to see those settings.
 * ProgramRun owns the process and thread handles until it is destroyed.
 */
#include "program_process.h"

#include "settings/settings_file.h"
#include "support/quote_argument.h"
#include "window_driver.h"

namespace UiTest {

std::u16string BuiltProgramPath() {
    wchar_t own[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH * 2);
    std::wstring path(own);
    // build\win\tests\ui\ui_tests.exe -> build\win\app\Vaultrix2.exe
    for (int up = 0; up < 3; ++up) path.resize(path.find_last_of(L'\\'));
    return U16(path + L"\\app\\Vaultrix2.exe");
}

ProgramCopy::ProgramCopy(const TestSupport::TempFolder& folder)
    : m_folder(folder.Path()), m_path(folder.Join(u"Vaultrix2.exe")) {
    // FALSE lets the copy overwrite a file already there; any failure throws, so a constructed
    // ProgramCopy has its program file.
    if (!CopyFileW(W(BuiltProgramPath()).c_str(), W(m_path).c_str(), FALSE)) {
        throw DriverError("cannot copy the built Vaultrix2.exe");
    }
}

void ProgramCopy::WriteSettings(const CSettings& settings) const {
    // The settings file is written beside the copy under a fixed name, so only this test's copy
    // reads it.
    SettingsFile::Save(m_folder + u"\\Vaultrix2.dat", settings);
}

ProgramRun::ProgramRun(const std::u16string& program, const std::vector<std::u16string>& arguments) {
    std::wstring commandLine = TestSupport::QuoteArgument(program);
    for (const std::u16string& argument : arguments) commandLine += L" " + TestSupport::QuoteArgument(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW needs a writable command line, hence data(); on failure m_process is cleared
    // so Started() is false and the destructor returns at once.
    if (!CreateProcessW(W(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &m_process)) {
        m_process = {};
    }
}

ProgramRun::~ProgramRun() {
    if (m_process.hProcess == nullptr) return;
    // A process still running has its windows cancelled first so it can end by itself; only one
    // still alive after 3000 ms is terminated with exit code 1.
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
        CancelAllWindows(m_process.dwProcessId);
        if (WaitForSingleObject(m_process.hProcess, 3000) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 1);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

DWORD ProgramRun::WaitForExit(DWORD milliseconds) {
    // A timeout or a failed wait both count as not ending, and both throw.
    if (WaitForSingleObject(m_process.hProcess, milliseconds) != WAIT_OBJECT_0) {
        throw DriverError("Vaultrix2.exe did not end in time");
    }
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

}  // namespace UiTest
