#pragma once
// Dialog 134: the output folder, typed or chosen with the folder browser.
#include "framework/ui/dialog.h"
#include "settings/dialogs/dialog_data.h"
#include "settings/dialogs/folder_browser_win32.h"

class COutputFolderDialog : public CDialog {
public:
    COutputFolderDialog(bool wide, HWND parent, FolderPicker picker = BrowseForFolder);
    OutputFolderData m_data;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WORD id, WORD notifyCode) override;

private:
    // Controls to struct (save) or struct to controls, in the form the caller chose.
    void Exchange(bool save);
    FolderPicker m_picker;
};
