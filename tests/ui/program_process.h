#pragma once
// Vaultrix2.exe started as a user would: a copy of the program in a fresh folder (so that its
// settings file is the test's own), run with arguments as a separate process.
#include <windows.h>

#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/temp_folder.h"

namespace UiTest {

class ProgramCopy {
public:
    // Copies the built program into the folder; with settings, writes its settings file too.
    explicit ProgramCopy(const TestSupport::TempFolder& folder);
    void WriteSettings(const CSettings& settings) const;
    const std::u16string& Path() const { return m_path; }

private:
    std::u16string m_folder, m_path;
};

class ProgramRun {
public:
    ProgramRun(const std::u16string& program, const std::vector<std::u16string>& arguments);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    DWORD ProcessId() const { return m_process.dwProcessId; }
    bool Started() const { return m_process.hProcess != nullptr; }
    // The exit code once the process has ended within the time; throws DriverError otherwise.
    DWORD WaitForExit(DWORD milliseconds);

private:
    PROCESS_INFORMATION m_process{};
};

// The built Vaultrix2.exe beside this test's build folder.
std::u16string BuiltProgramPath();

}  // namespace UiTest
