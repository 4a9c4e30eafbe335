#pragma once
// One page of a property sheet, made from a template resource in the system dialog font
// (handed to the sheet as an indirect template). The page's window exists only after the
// sheet first shows it; until then GetSafeHwnd() is null.
#include <windows.h>
#include <prsht.h>

#include <vector>

#include "framework/ui/dialog.h"

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId);

    // Fills the sheet's description of this page; false when the template is missing. The
    // template stays owned by the page, which must outlive the sheet's window.
    bool Describe(PROPSHEETPAGEW& page);

    // Marks the page changed or unchanged; the sheet enables Apply while any page is changed.
    void SetModified(bool modified);

protected:
    // A page does not end like a dialog: the sheet's own buttons close the sheet.
    void OnOK() override {}
    void OnCancel() override {}
    HWND Sheet() const { return m_hWnd != nullptr ? GetParent(m_hWnd) : nullptr; }

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Answers a sheet notification through the dialog's message result.
    INT_PTR Reply(LONG_PTR result);

    std::vector<BYTE> m_template;
};
