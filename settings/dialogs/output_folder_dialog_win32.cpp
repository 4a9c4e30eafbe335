/*
 * Runs the output-folder dialog. The edit is filled from m_data on open and read back on OK, in
 * the form m_data.wide selects, and then checked. The browse button fills both forms at once.
 */
#include "settings/dialogs/output_folder_dialog_win32.h"

#include "framework/ui/message_box.h"
#include "legacy/ansi_code_page.h"
#include "res/dialog_ids.h"

COutputFolderDialog::COutputFolderDialog(bool wide, HWND parent, FolderPicker picker)
    : CDialog(IDD_OUTPUT_FOLDER, parent), m_picker(std::move(picker)) {
    m_data.wide = wide;
}

void COutputFolderDialog::Exchange(bool save) {
    if (m_data.wide) {
        if (save) m_data.folderW = GetItemTextW(IDC_OUTPUT_FOLDER);
        else SetItemTextW(IDC_OUTPUT_FOLDER, m_data.folderW);
    } else {
        if (save) m_data.folder = GetItemTextA(IDC_OUTPUT_FOLDER);
        else SetItemTextA(IDC_OUTPUT_FOLDER, m_data.folder);
    }
}

BOOL COutputFolderDialog::OnInitDialog() {
    Exchange(false);
    return TRUE;
}

void COutputFolderDialog::OnOK() {
    Exchange(true);
    // A nonzero id refuses: the message shows and the dialog stays open with the text as typed.
    if (const unsigned messageId = CheckOutputFolder(m_data)) {
        ShowMessageId(m_hWnd, messageId);
        return;
    }
    EndDialog(IDOK);
}

bool COutputFolderDialog::OnCommand(WORD id, WORD notifyCode) {
    if (id != IDC_BROWSE_FOLDER) return CDialog::OnCommand(id, notifyCode);
    // The browser starts at the edit's text read as UTF-16, whatever the caller's form. A
    // cancelled browse changes neither the data nor the edit.
    std::optional<std::u16string> chosen = m_picker(m_hWnd, GetItemTextW(IDC_OUTPUT_FOLDER));
    if (chosen) {
        m_data.folderW = *chosen;
        m_data.folder = SLTDLibV1::AnsiCodePage::FromWide(*chosen);
        SetItemTextW(IDC_OUTPUT_FOLDER, *chosen);
    }
    return true;
}
