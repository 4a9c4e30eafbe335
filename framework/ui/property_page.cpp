#include "framework/ui/property_page.h"

#include "framework/ui/dialog_template.h"

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId, nullptr) {}

bool CPropertyPage::Describe(PROPSHEETPAGEW& page) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    m_template = LoadDialogTemplate(module, TemplateId());
    if (m_template.empty()) return false;
    page = PROPSHEETPAGEW{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT;  // no help button
    page.hInstance = module;
    page.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(m_template.data());
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return true;
}

void CPropertyPage::SetModified(bool modified) {
    if (HWND sheet = Sheet()) SendMessageW(sheet, modified ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A page's WM_INITDIALOG carries its sheet description, whose lParam is the page object.
    if (message == WM_INITDIALOG) {
        Attach(window, reinterpret_cast<CPropertyPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam));
    }
    auto* page = reinterpret_cast<CPropertyPage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return page != nullptr ? page->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CPropertyPage::Reply(LONG_PTR result) {
    SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CPropertyPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY:
        // The sheet that owns the pages checks and commits them before the system's Apply,
        // so each page accepts it.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) return Reply(PSNRET_NOERROR);
        return FALSE;
    case WM_NCDESTROY:
        // The sheet destroys pages with itself; the object stays, its window is gone.
        m_hWnd = nullptr;
        return FALSE;
    default:
        return CDialog::HandleMessage(message, wParam, lParam);
    }
}
