#pragma once
// The settings window: four pages over two copies of the application's settings. The pages
// compare against the reference copy and write into the working copy; OK and Apply save the
// working copy when something changed. Cancel and the close box write nothing.
#include <cstdint>
#include <string>

#include "framework/ui/property_sheet.h"
#include "settings/dialogs/folder_browser_win32.h"
#include "settings/sheet/decryption_page_win32.h"
#include "settings/sheet/encryption_page_win32.h"
#include "settings/sheet/password_page_win32.h"

// The message shown when the settings file cannot be written, for an operating-system error.
using FileErrorText = std::u16string (*)(uint32_t osError);

class CUtilitySheet : public CPropertySheet {
public:
    // Copies `settings` twice; saves go to `settingsPath`.
    CUtilitySheet(const CSettings& settings, std::u16string settingsPath, FileErrorText fileErrorText,
                  FolderPicker picker = BrowseForFolder);

    // Set by the opener when no settings file existed, so that the first OK writes one.
    void SetChanged() { m_changed = 1; }

    enum PageIndex : int { kEncryptionPage = 0, kDecryptionPage, kPasswordPage, kVersionPage };

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Commits every opened page, checks the password page and saves when something changed.
    // False keeps the sheet open (a message was shown, or the save failed).
    bool Apply();
    bool Save();
    // Shows the sheet when hidden and brings it to the foreground and activates it.
    void ComeToFront();

    CSettings m_reference;
    CSettings m_working;
    int32_t m_changed = 0;
    std::u16string m_settingsPath;
    FileErrorText m_fileErrorText;
    CEncryptionPage m_encryptionPage;
    CDecryptionPage m_decryptionPage;
    CPasswordPage m_passwordPage;
    CPropertyPage m_versionPage;
};
