#include "settings/sheet/utility_sheet_win32.h"

#include <utility>

#include "framework/file_exception.h"
#include "framework/ui/message_box.h"
#include "res/dialog_ids.h"
#include "res/string_ids.h"
#include "settings/dialogs/settings_window_message.h"
#include "settings/settings_file.h"

namespace {
// The sheet's Apply button.
constexpr WORD kApplyButton = 0x3021;
}  // namespace

CUtilitySheet::CUtilitySheet(const CSettings& settings, std::u16string settingsPath, FileErrorText fileErrorText,
                             FolderPicker picker)
    : CPropertySheet(StringId::kProductName, nullptr, 0),
      m_reference(settings),
      m_working(settings),
      m_settingsPath(std::move(settingsPath)),
      m_fileErrorText(fileErrorText),
      m_encryptionPage(m_reference, picker),
      m_decryptionPage(m_reference, picker),
      m_passwordPage(m_reference),
      m_versionPage(IDD_VERSION_PAGE) {
    m_iconId = IDI_PROGRAM;
    AddPage(&m_encryptionPage);
    AddPage(&m_decryptionPage);
    AddPage(&m_passwordPage);
    AddPage(&m_versionPage);
}

LRESULT CUtilitySheet::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kActivateSettingsMessage) {
        ComeToFront();
        return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDOK || LOWORD(wParam) == kApplyButton)) {
        // Only a successful Apply lets the system go on (close for OK, grey Apply).
        if (!Apply()) return 0;
    }
    return Default(message, wParam, lParam);
}

bool CUtilitySheet::Apply() {
    bool changed = false;
    for (CSettingsPage* page : {static_cast<CSettingsPage*>(&m_encryptionPage), static_cast<CSettingsPage*>(&m_decryptionPage)}) {
        if (page->GetSafeHwnd() != nullptr) changed = page->Commit(m_working) || changed;
    }
    if (m_passwordPage.GetSafeHwnd() != nullptr) {
        if (const unsigned message = m_passwordPage.Check(); message != 0) {
            ShowMessageId(GetSafeHwnd(), message);
            SetActivePage(kPasswordPage);
            return false;
        }
        changed = m_passwordPage.Commit(m_working) || changed;
    }
    if (changed) m_changed = 1;
    if (m_changed == 0) return true;
    m_changed = 0;
    if (Save()) return true;
    // The changes were not written: they stay pending, so that the next OK or Apply tries
    // again instead of closing as if they had been saved.
    m_changed = 1;
    return false;
}

bool CUtilitySheet::Save() {
    try {
        SettingsFile::Save(m_settingsPath, m_working);
    } catch (const CFileException& error) {
        ShowMessageW(GetSafeHwnd(), m_fileErrorText(static_cast<uint32_t>(error.m_lOsError)));
        return false;
    } catch (...) {
        return false;
    }
    m_reference = m_working;
    return true;
}

void CUtilitySheet::ComeToFront() {
    HWND sheet = GetSafeHwnd();
    if (!IsWindowVisible(sheet)) ShowWindow(sheet, SW_SHOW);
    // The system lets a window take the foreground only from the thread that has it: join
    // that thread's input and lift the foreground lock for the moment of the switch.
    const DWORD own = GetCurrentThreadId();
    const DWORD foreground = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const bool attached = foreground != 0 && foreground != own && AttachThreadInput(own, foreground, TRUE) != FALSE;
    DWORD lockTimeout = 0;
    SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &lockTimeout, 0);
    SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
    SetForegroundWindow(sheet);
    SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(static_cast<UINT_PTR>(lockTimeout)), 0);
    if (attached) AttachThreadInput(own, foreground, FALSE);
    SetActiveWindow(sheet);
}
