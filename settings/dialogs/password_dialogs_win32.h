#pragma once
// The three password dialogs. Each keeps its data in a plain struct (dialog_data.h) that the
// caller fills before DoModal and reads after IDOK; Exchange moves it between the controls
// and the struct (the edits start empty, so only towards the struct), and OK closes only when the struct's check finds nothing to say.
#include "framework/ui/dialog.h"
#include "settings/dialogs/dialog_data.h"

// Dialog 150: the application password (IDOK only for the right one). It stands in front of
// the settings window, so a second start's activation request brings it to the front.
class CAppPasswordDialog : public CDialog {
public:
    CAppPasswordDialog(const std::string& expectedPassword, HWND parent);
    AppPasswordData m_data;

protected:
    void OnOK() override;
    bool OnCommand(WORD id, WORD notifyCode) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Exchange();  // the typed password from its edit
};

// Dialog 144: the password of an opened container, checked through its engine.
class CUnlockPasswordDialog : public CDialog {
public:
    CUnlockPasswordDialog(void* container, uint16_t formatCode, HWND parent);
    UnlockPasswordData m_data;

protected:
    void OnOK() override;
    bool OnCommand(WORD id, WORD notifyCode) override;

private:
    void Exchange();  // the password, in both forms, from its edit
};

// Dialog 133: a new password typed twice and an optional comment.
class CNewPasswordDialog : public CDialog {
public:
    explicit CNewPasswordDialog(HWND parent);
    NewPasswordData m_data;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Exchange();  // password, confirmation and comment, in both forms, from their edits
};
