/*
 * Binds the password page's controls to PasswordPageData. Exchange copies one way, chosen by save:
 * controls into the data, or the data into the controls. Show sets the length cap on both password
 * edits, then hands over to the base. UpdateEnabling and Check work on the data that Read returns.
 */
#include "settings/sheet/password_page_win32.h"

#include "res/dialog_ids.h"
#include "settings/sheet/page_limits.h"

CPasswordPage::CPasswordPage(const CSettings& reference) : CDataPage(IDD_PASSWORD_PAGE, reference) {}

void CPasswordPage::Exchange(PasswordPageData& data, bool save) {
    if (save) {
        data.askAtStart = IsChecked(IDC_ASK_PASSWORD);
        data.useForEncryption = IsChecked(IDC_PASSWORD_FOR_ENCRYPTION);
        data.password = GetItemTextA(IDC_PASSWORD);
        data.confirmation = GetItemTextA(IDC_PASSWORD_CONFIRM);
        data.commentW = GetItemTextW(IDC_COMMENT_EDIT);
    } else {
        SetCheck(IDC_ASK_PASSWORD, data.askAtStart);
        SetCheck(IDC_PASSWORD_FOR_ENCRYPTION, data.useForEncryption);
        SetItemTextA(IDC_PASSWORD, data.password);
        SetItemTextA(IDC_PASSWORD_CONFIRM, data.confirmation);
        SetItemTextW(IDC_COMMENT_EDIT, data.commentW);
    }
}

void CPasswordPage::Show() {
    // The same cap applies to the password and its confirmation, so the two can be compared at
    // equal length.
    const int limit = static_cast<int>(PageLimits::PasswordCharacters());
    LimitText(IDC_PASSWORD, limit);
    LimitText(IDC_PASSWORD_CONFIRM, limit);
    CDataPage::Show();
}

void CPasswordPage::UpdateEnabling() {
    // IDC_ASK_PASSWORD is not in the list, so it stays enabled and can switch the other four back
    // on.
    const bool enabled = ArePasswordControlsEnabled(Read());
    for (int id : {IDC_PASSWORD_FOR_ENCRYPTION, IDC_PASSWORD, IDC_PASSWORD_CONFIRM, IDC_COMMENT_EDIT}) EnableItem(id, enabled);
}

unsigned CPasswordPage::Check() { return CheckPasswordPage(Read()); }
