/*
 * Three modal password dialogs share one shape. OK reads the edits into m_data and runs the
 * matching check from dialog_data.h. The dialog then either closes with IDOK or shows the check's
 * message and stays open. The application and unlock dialogs pass each command to
 * ShowCommentOnButton before the base class sees it.
 */
#include "settings/dialogs/password_dialogs_win32.h"

#include "framework/ui/message_box.h"
#include "res/dialog_ids.h"
#include "settings/dialogs/comment_message_win32.h"
#include "settings/dialogs/settings_window_message.h"

namespace {

// Closes the dialog when the check found nothing; otherwise shows its message and stays.
void CloseUnlessRefused(HWND dialog, unsigned messageId) {
    if (messageId != 0) {
        ShowMessageId(dialog, messageId);
    } else {
        EndDialog(dialog, IDOK);
    }
}

}  // namespace

CAppPasswordDialog::CAppPasswordDialog(const std::string& expectedPassword, HWND parent)
    : CDialog(IDD_APP_PASSWORD, parent) {
    m_data.expected = expectedPassword;
}

// Only the ANSI form is read, because CheckAppPassword compares the ANSI text byte for byte.
void CAppPasswordDialog::Exchange() { m_data.typed = GetItemTextA(IDC_PASSWORD); }

void CAppPasswordDialog::OnOK() {
    Exchange();
    CloseUnlessRefused(m_hWnd, CheckAppPassword(m_data));
}

bool CAppPasswordDialog::OnCommand(WORD id, WORD notifyCode) {
    // When ShowCommentOnButton returns true, the command counts as handled and the base class
    // never sees it.
    return ShowCommentOnButton(id, m_hWnd, m_data.comment, m_data.commentW) || CDialog::OnCommand(id, notifyCode);
}

INT_PTR CAppPasswordDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Every other message goes to the base class. The activation request only unhides the dialog
    // and brings it to the front, answering TRUE.
    if (message != kActivateSettingsMessage) return CDialog::HandleMessage(message, wParam, lParam);
    ShowWindow(m_hWnd, SW_SHOW);
    SetForegroundWindow(m_hWnd);
    return TRUE;
}

CUnlockPasswordDialog::CUnlockPasswordDialog(void* container, uint16_t formatCode, HWND parent)
    : CDialog(IDD_UNLOCK_PASSWORD, parent) {
    m_data.container = container;
    m_data.formatCode = formatCode;
}

void CUnlockPasswordDialog::Exchange() {
    m_data.password = GetItemTextA(IDC_UNLOCK_PASSWORD);
    // Both forms are read: the check uses the ANSI one for the legacy format and the UTF-16 one
    // for the current format.
    m_data.passwordW = GetItemTextW(IDC_UNLOCK_PASSWORD);
}

void CUnlockPasswordDialog::OnOK() {
    Exchange();
    CloseUnlessRefused(m_hWnd, CheckUnlockPassword(m_data));
}

bool CUnlockPasswordDialog::OnCommand(WORD id, WORD notifyCode) {
    return ShowCommentOnButton(id, m_hWnd, m_data.comment, m_data.commentW) || CDialog::OnCommand(id, notifyCode);
}

CNewPasswordDialog::CNewPasswordDialog(HWND parent) : CDialog(IDD_NEW_PASSWORD, parent) {}

BOOL CNewPasswordDialog::OnInitDialog() {
    // Only the two password edits are limited, to 63 characters; the comment edit is not limited
    // here.
    LimitText(IDC_PASSWORD, kPasswordLimit);
    LimitText(IDC_PASSWORD_CONFIRM, kPasswordLimit);
    return TRUE;
}

void CNewPasswordDialog::Exchange() {
    m_data.password = GetItemTextA(IDC_PASSWORD);
    m_data.passwordW = GetItemTextW(IDC_PASSWORD);
    m_data.confirmation = GetItemTextA(IDC_PASSWORD_CONFIRM);
    m_data.confirmationW = GetItemTextW(IDC_PASSWORD_CONFIRM);
    m_data.comment = GetItemTextA(IDC_COMMENT_EDIT);
    m_data.commentW = GetItemTextW(IDC_COMMENT_EDIT);
}

void CNewPasswordDialog::OnOK() {
    Exchange();
    CloseUnlessRefused(m_hWnd, CheckNewPassword(m_data));
}
