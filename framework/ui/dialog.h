#pragma once
// A modal dialog made from a template resource in the system dialog font. The static dialog
// procedure keeps the object in the window's user data and forwards every message to the
// virtual HandleMessage; derived dialogs override the few handlers they need.
#include <windows.h>

#include <string>
#include <string_view>

class CDialog {
public:
    CDialog(UINT templateId, HWND parent);
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog until it ends: IDOK, IDCANCEL, another EndDialog value, or -1 when the
    // template is missing or the window cannot be made.
    INT_PTR DoModal();
    HWND GetSafeHwnd() const { return m_hWnd; }
    UINT TemplateId() const { return m_templateId; }

protected:
    // Controls are there; return TRUE to let the system set the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // A command from a control or menu; true when handled. The default serves IDOK and IDCANCEL.
    virtual bool OnCommand(WORD id, WORD notifyCode);
    // Every message; the default dispatches to the handlers above. Returns what the dialog
    // procedure returns.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void EndDialog(INT_PTR result);

    std::u16string GetItemTextW(int id) const;
    // The text in the ANSI code page, as the system converts it.
    std::string GetItemTextA(int id) const;
    void SetItemTextW(int id, std::u16string_view text);
    void SetItemTextA(int id, std::string_view text);
    bool IsChecked(int id) const;
    void SetCheck(int id, bool checked);
    void EnableItem(int id, bool enabled);
    // The most characters an edit control accepts from typing.
    void LimitText(int id, int characters);

    // Connects a window to its object; dialogs made another way (property pages) call it
    // from their own WM_INITDIALOG before forwarding.
    static void Attach(HWND window, CDialog* dialog);
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HWND m_parent;

private:
    UINT m_templateId;
};
