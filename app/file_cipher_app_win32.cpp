/*
 * Runs one task per start. InitInstance sets up common controls, COM, the C runtime locale, a
 * process enumerator and both engines, then loads the settings and parses the wide command line.
 * It then dispatches on the parsed run mode to the settings window, one encryption job, the
 * decryption jobs or an error message. The settings loaded at start are shared by every mode.
 * ExitInstance releases the enumerator, the single-instance lock and COM in that order.
 */
#include "app/file_cipher_app_win32.h"

#include <objbase.h>
#include <commctrl.h>

#include <clocale>

#include "app/error_text.h"
#include "app/job_windows_win32.h"
#include "app/legacy_command_line_info.h"
#include "app/other_instance_win32.h"
#include "app/settings_at_start.h"
#include "engine/engine_api.h"
#include "framework/ui/message_box.h"
#include "legacy/legacy_engine_api.h"
#include "settings/dialogs/password_dialogs_win32.h"
#include "settings/program_folder.h"
#include "settings/sheet/utility_sheet_win32.h"

namespace {
// How long a settings-mode start waits for the single-instance mutex.
constexpr DWORD kSingleInstanceWait = 10;
}  // namespace

CFileCipherApp::CFileCipherApp(HINSTANCE instance, std::vector<std::u16string> arguments)
    : CWinApp(instance), m_arguments(std::move(arguments)) {}

bool CFileCipherApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    // The folder browser needs COM on the user-interface thread.
    m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // An empty locale name switches the C runtime from the "C" locale to the user's default
    // locale.
    std::setlocale(LC_ALL, "");

    m_processes = CreateProcessEnumerator();
    SLTDLibV1::EngineInitialize();
    SLTDLibV2::EngineInitialize();

    // Settings are loaded before the command line is parsed, so every mode handler reads the same
    // m_settings. A missing file is remembered for the settings sheet, and a load message is shown
    // but does not stop the start.
    const SettingsAtStart loaded = LoadSettingsAtStart(SettingsFilePath(), m_settings);
    m_settingsFileMissing = loaded.fileMissing;
    if (!loaded.message.empty()) ShowMessageW(nullptr, loaded.message);

    // The parser settles m_nRunMode only after the last parameter, so the switch below sees the
    // final mode.
    ParseCommandLine<char16_t>(m_arguments, m_commandLine);
    switch (m_commandLine.m_nRunMode) {
    case RunMode::kSettings:
        OnSettingsMode();
        break;
    case RunMode::kEncrypt:
        OnEncryptMode();
        break;
    case RunMode::kDecrypt:
        OnDecryptMode();
        break;
    default:
        OnErrorMode();
        break;
    }
    // Returns false whichever mode ran; the chosen handler has already finished its modal work by
    // this point.
    return false;
}

int CFileCipherApp::ExitInstance() {
    m_processes.reset();
    m_singleInstance.Unlock();
    // CoUninitialize is only paired with a CoInitializeEx call that succeeded.
    if (m_comInitialized) CoUninitialize();
    return CWinApp::ExitInstance();
}

void CFileCipherApp::OnSettingsMode() {
    // Only the settings mode takes the single-instance lock, so encryption and decryption starts
    // never wait on it.
    if (!m_singleInstance.Lock(kSingleInstanceWait)) {
        // Another process shows the settings window: bring it forward and end.
        if (m_processes) ActivateOtherInstance(*m_processes);
        return;
    }
    // A nonzero IsOpenPassword puts the password dialog first, and anything but OK ends the start
    // without opening the sheet.
    if (m_settings.IsOpenPassword != 0) {
        CAppPasswordDialog password(m_settings.AppOpenPassword, nullptr);
        password.m_data.commentW = m_settings.CommentW;
        if (password.DoModal() != IDOK) return;
    }
    // The sheet turns an OS error from saving into a file-access message with an empty heading.
    CUtilitySheet sheet(m_settings, SettingsFilePath(), [](uint32_t osError) { return FileAccessMessageW(osError, {}); });
    // Without a settings file the first OK writes one, even when nothing was edited.
    if (m_settingsFileMissing) sheet.SetChanged();
    sheet.DoModal();
}

void CFileCipherApp::OnEncryptMode() {
    // EncodeVertion 1 selects the legacy format. The wide arguments are converted to ANSI and
    // parsed again by the legacy parser, which must also reach the encrypt mode; otherwise its
    // ANSI error, if any, is shown and nothing runs.
    if (m_settings.EncodeVertion == 1) {
        CLegacyCommandLineInfo legacy;
        ParseCommandLine<char>(AnsiArguments(m_arguments), legacy);
        if (legacy.m_nRunMode != RunMode::kEncrypt) {
            if (!legacy.m_errorTextA.empty()) ShowMessageA(nullptr, legacy.m_errorTextA);
            return;
        }
        CWindowsEncryptEnvironment<char> environment;
        RunEncryptJob<char>(legacy.m_inputs, m_settings, environment);
        return;
    }
    // An "e" switch without any path ends in the job at once: no container name can be
    // formed from nothing.
    CWindowsEncryptEnvironment<char16_t> environment;
    // m_allInputs holds every path as given, in order, and the job takes the container name from
    // the first.
    RunEncryptJob<char16_t>(m_commandLine.m_allInputs, m_settings, environment);
}

void CFileCipherApp::OnDecryptMode() {
    CWindowsDecryptEnvironment<char16_t> wide;
    CWindowsDecryptEnvironment<char> ansi;
    // Both widths are built because one start may list current containers (wide) and legacy
    // containers (ANSI) together.
    RunDecryptJobs(m_commandLine.m_currentContainers, m_commandLine.m_legacyContainers, m_settings, wide, ansi);
}

void CFileCipherApp::OnErrorMode() {
    // The wide text wins when both are set. With neither set, for example after an unclassifiable
    // path with no OS error, the start ends silently.
    if (!m_commandLine.m_errorTextW.empty()) {
        ShowMessageW(nullptr, m_commandLine.m_errorTextW);
    } else if (!m_commandLine.m_errorTextA.empty()) {
        ShowMessageA(nullptr, m_commandLine.m_errorTextA);
    }
}
