#pragma once
// What the encryption and decryption pages share: the four output radios, the folder edit
// and its browse button.
#include "settings/dialogs/folder_browser_win32.h"
#include "settings/sheet/output_choice.h"
#include "settings/sheet/settings_page_win32.h"

class COutputPage : public CSettingsPage {
protected:
    COutputPage(UINT templateId, const CSettings& reference, FolderPicker picker);

    OutputChoice ReadOutput();
    void ShowOutput(const OutputChoice& choice);
    // The folder edit and browse button follow the "given folder" radio.
    void UpdateEnabling() override;
    // The browse button opens the folder picker; derived pages call this for their own.
    void OnControl(WORD id, WORD notifyCode) override;

private:
    FolderPicker m_picker;
};
