/*
 * Runs modal dialogs from a font-patched copy of a template resource and routes their messages to
 * the object. DoModal passes this as the init parameter of DialogBoxIndirectParamW. On
 * WM_INITDIALOG, DialogProc stores the object in the window's user data, then forwards each
 * message it can match to an object on to the virtual HandleMessage, whose default sends OK and
 * Cancel commands to OnOK and OnCancel. The item helpers all act on m_hWnd, so they only work
 * while the dialog window exists.
 */
#include "framework/ui/dialog.h"

#include <vector>

#include "framework/ui/dialog_template.h"

CDialog::CDialog(UINT templateId, HWND parent) : m_parent(parent), m_templateId(templateId) {}

INT_PTR CDialog::DoModal() {
    HINSTANCE module = GetModuleHandleW(nullptr);
    const std::vector<BYTE> dialogTemplate = LoadDialogTemplate(module, m_templateId);
    // An empty template means the resource is missing; this is reported as -1, the same value as a
    // window that cannot be made.
    if (dialogTemplate.empty()) return -1;
    // The call returns only when the dialog ends, so the local template buffer outlives the whole
    // modal run.
    const INT_PTR result = DialogBoxIndirectParamW(module, reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                                                   m_parent, DialogProc, reinterpret_cast<LPARAM>(this));
    // The window is destroyed by now; clearing the handle makes GetSafeHwnd return null again.
    m_hWnd = nullptr;
    return result;
}

void CDialog::Attach(HWND window, CDialog* dialog) {
    dialog->m_hWnd = window;
    // DialogProc reads the object back from this slot for every later message.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The lParam of WM_INITDIALOG is the value DoModal passed, the object itself.
    if (message == WM_INITDIALOG) Attach(window, reinterpret_cast<CDialog*>(lParam));
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent before WM_INITDIALOG (WM_SETFONT) find no object yet.
    return dialog != nullptr ? dialog->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        // LOWORD holds the control or menu id and HIWORD the notification code; TRUE tells the
        // system the message was processed.
        return OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

bool CDialog::OnCommand(WORD id, WORD) {
    switch (id) {
    case IDOK:
        OnOK();
        return true;
    case IDCANCEL:
        OnCancel();
        return true;
    default:
        return false;
    }
}

void CDialog::EndDialog(INT_PTR result) { ::EndDialog(m_hWnd, result); }

std::u16string CDialog::GetItemTextW(int id) const {
    HWND item = GetDlgItem(m_hWnd, id);
    // One extra unit for the terminator. GetWindowTextW returns the count copied without it, and
    // the resize trims to that count: "abc" gives a 4-unit buffer cut back to 3.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

std::string CDialog::GetItemTextA(int id) const {
    HWND item = GetDlgItem(m_hWnd, id);
    // The ANSI length may be up to twice the UTF-16 length (double-byte characters).
    std::string text(static_cast<size_t>(GetWindowTextLengthW(item)) * 2 + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

void CDialog::SetItemTextW(int id, std::u16string_view text) {
    const std::wstring value(text.begin(), text.end());
    SetDlgItemTextW(m_hWnd, id, value.c_str());
}

void CDialog::SetItemTextA(int id, std::string_view text) { SetDlgItemTextA(m_hWnd, id, std::string(text).c_str()); }

bool CDialog::IsChecked(int id) const { return IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

void CDialog::SetCheck(int id, bool checked) { CheckDlgButton(m_hWnd, id, checked ? BST_CHECKED : BST_UNCHECKED); }

void CDialog::EnableItem(int id, bool enabled) { EnableWindow(GetDlgItem(m_hWnd, id), enabled ? TRUE : FALSE); }

void CDialog::LimitText(int id, int characters) {
    SendDlgItemMessageW(m_hWnd, id, EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}
