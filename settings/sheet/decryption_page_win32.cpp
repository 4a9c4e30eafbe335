/*
 * Binds the decryption page's dialog controls to DecryptionPageData. Exchange moves the output
 * part through the output-page helpers, and moves the four check boxes through one id table, in
 * either direction. UpdateEnabling adds the two dependent checks to the folder enabling of the
 * base page.
 */
#include "settings/sheet/decryption_page_win32.h"

#include <utility>

#include "res/dialog_ids.h"

namespace {
struct CheckBinding {
    int id;
    bool DecryptionPageData::*value;
};
// One table serves both directions of Exchange, so its ids and members must stay paired.
constexpr CheckBinding kChecks[] = {
    {IDC_AUTO_CREATE_FOLDER, &DecryptionPageData::autoCreateFolder},
    {IDC_NO_DOUBLED_FOLDER, &DecryptionPageData::noDoubledFolder},
    {IDC_CONFIRM_OVERWRITE, &DecryptionPageData::confirmOverwrite},
    {IDC_SKIP_NOT_OLDER, &DecryptionPageData::skipWhenNotOlder},
};
}  // namespace

CDecryptionPage::CDecryptionPage(const CSettings& reference, FolderPicker picker)
    : CDataPage(IDD_DECRYPTION_PAGE, reference, std::move(picker)) {}

void CDecryptionPage::Exchange(DecryptionPageData& data, bool save) {
    if (save) {
        data.output = ReadOutput();
        for (const CheckBinding& check : kChecks) data.*check.value = IsChecked(check.id);
    } else {
        ShowOutput(data.output);
        for (const CheckBinding& check : kChecks) SetCheck(check.id, data.*check.value);
    }
}

void CDecryptionPage::UpdateEnabling() {
    COutputPage::UpdateEnabling();
    // Read takes the controls' current state rather than the reference copy, so enabling follows
    // clicks that have not been applied yet.
    const DecryptionPageData data = Read();
    // Exchange reads every check whether or not its box is enabled, so a disabled dependent check
    // is still committed with its own state.
    EnableItem(IDC_NO_DOUBLED_FOLDER, IsNoDoubledFolderEnabled(data));
    EnableItem(IDC_SKIP_NOT_OLDER, IsSkipWhenNotOlderEnabled(data));
}
