#pragma once
// The program's application object: the start-up steps, the command line and the four run
// modes (settings window, encrypt, decrypt, error display). Every start does one task.
#include <memory>
#include <string>
#include <vector>

#include "app/job_command_line_info.h"
#include "app/single_instance_win32.h"
#include "framework/ui/win_app.h"
#include "settings/settings.h"
#include "settings/shell_win32.h"

class CFileCipherApp : public CWinApp {
public:
    // `arguments` is the split command line, the program itself first.
    CFileCipherApp(HINSTANCE instance, std::vector<std::u16string> arguments);

protected:
    bool InitInstance() override;
    int ExitInstance() override;

private:
    void OnSettingsMode();
    void OnEncryptMode();
    void OnDecryptMode();
    void OnErrorMode();

    std::vector<std::u16string> m_arguments;
    CSingleInstance m_singleInstance;
    CJobCommandLineInfo m_commandLine;
    CSettings m_settings;
    bool m_settingsFileMissing = false;
    std::unique_ptr<CProcessEnumerator> m_processes;
    bool m_comInitialized = false;
};
