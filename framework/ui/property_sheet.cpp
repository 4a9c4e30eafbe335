/*
 * Runs a modal property sheet over CPropertyPage objects and records whether it closed with OK.
 * DoModal describes each page and calls PropertySheetW. Because the sheet's creation callback
 * carries no user value, the object is handed over through a thread-local variable. SheetCallback
 * reads it at PSCB_INITIALIZED to store the window and subclass it. SubclassProc then routes
 * messages to the virtual HandleMessage and turns an accepted OK into the IDOK result.
 */
#include "framework/ui/property_sheet.h"

#include <commctrl.h>

#include <string>

#include "framework/ui/property_page.h"

namespace {

// The sheet whose window PropertySheetW is making on this thread: its creation callback
// carries no user value of its own.
thread_local CPropertySheet* tl_sheetInCreation = nullptr;

std::wstring LoadText(UINT id) {
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

}  // namespace

CPropertySheet::CPropertySheet(UINT captionId, HWND parent, UINT startPage)
    : m_captionId(captionId), m_parent(parent), m_startPage(startPage) {}

void CPropertySheet::AddPage(CPropertyPage* page) { m_pages.push_back(page); }

void CPropertySheet::SetActivePage(int index) {
    // Does nothing when no sheet window exists, before or after the modal run.
    if (m_hWnd != nullptr) SendMessageW(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

INT_PTR CPropertySheet::DoModal() {
    std::vector<PROPSHEETPAGEW> pages(m_pages.size());
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // A page without a template aborts with -1 before any window is made.
        if (!m_pages[i]->Describe(pages[i])) return -1;
    }
    const std::wstring caption = LoadText(m_captionId);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | (m_iconId != 0 ? PSH_USEICONID : 0);
    header.hwndParent = m_parent;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszIcon = MAKEINTRESOURCEW(m_iconId);
    header.pszCaption = caption.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = m_startPage;
    // The page descriptions and the caption are locals that live until PropertySheetW returns.
    header.ppsp = pages.data();
    header.pfnCallback = SheetCallback;

    // Set to IDCANCEL first, so a sheet closed any way other than an accepted OK reports IDCANCEL.
    m_result = IDCANCEL;
    tl_sheetInCreation = this;
    const INT_PTR shown = PropertySheetW(&header);
    // Cleared so that a later sheet on this thread cannot pick up this object.
    tl_sheetInCreation = nullptr;
    m_hWnd = nullptr;
    // A negative return from PropertySheetW means the sheet could not be shown.
    return shown < 0 ? -1 : m_result;
}

int CALLBACK CPropertySheet::SheetCallback(HWND window, UINT message, LPARAM) {
    CPropertySheet* sheet = tl_sheetInCreation;
    if (message == PSCB_INITIALIZED && sheet != nullptr) {
        sheet->m_hWnd = window;
        // The sheet object travels as the subclass's reference data, which SubclassProc receives
        // as self.
        SetWindowSubclass(window, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(sheet));
    }
    return 0;
}

LRESULT CALLBACK CPropertySheet::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
    auto* sheet = reinterpret_cast<CPropertySheet*>(self);
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        const LRESULT result = sheet->HandleMessage(message, wParam, lParam);
        // A sheet that accepted OK has no current page any more and ends its modal run.
        if (SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0) == 0) sheet->m_result = IDOK;
        return result;
    }
    if (message == WM_NCDESTROY) {
        // The subclass is removed during final destruction so the object is not reached through
        // this window afterwards.
        RemoveWindowSubclass(window, SubclassProc, 0);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return sheet->HandleMessage(message, wParam, lParam);
}

LRESULT CPropertySheet::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT CPropertySheet::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    // Passes the message to the next procedure in the subclass chain, ending with the sheet's own
    // procedure.
    return DefSubclassProc(m_hWnd, message, wParam, lParam);
}
