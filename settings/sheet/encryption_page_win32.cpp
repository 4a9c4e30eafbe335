/*
 * Binds the encryption page's controls to EncryptionPageData. Show fills the format combo box with
 * its two items before the base Show puts the data into the controls. Exchange moves the selected
 * item index and the output part in either direction.
 */
#include "settings/sheet/encryption_page_win32.h"

#include <utility>

#include "res/dialog_ids.h"

namespace {
// The format list, in item order: the current format, then the legacy one.
constexpr const wchar_t* kFormatItems[] = {L"Vaultrix2形式（AES 256bit）", L"Sealtide形式（AES 128bit）"};
}  // namespace

CEncryptionPage::CEncryptionPage(const CSettings& reference, FolderPicker picker)
    : CDataPage(IDD_ENCRYPTION_PAGE, reference, std::move(picker)) {}

void CEncryptionPage::Exchange(EncryptionPageData& data, bool save) {
    HWND list = GetDlgItem(m_hWnd, IDC_FORMAT_LIST);
    if (save) {
        data.output = ReadOutput();
        // The combo index is taken as the format item directly, so kFormatItems must keep the
        // current format at index 0 and the legacy one at index 1.
        data.formatItem = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
    } else {
        ShowOutput(data.output);
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(data.formatItem), 0);
    }
}

void CEncryptionPage::Show() {
    HWND list = GetDlgItem(m_hWnd, IDC_FORMAT_LIST);
    // The items must be in the list before CDataPage::Show selects one through Exchange, or the
    // selection would find no item.
    for (const wchar_t* item : kFormatItems) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CDataPage::Show();
}
