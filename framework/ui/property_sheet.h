#pragma once
// A modal property sheet over PropertySheetW: caption from the string table, an optional
// icon resource, no Help button, and pages in the order they are added. The sheet's window
// is subclassed while it runs, so that a derived sheet sees its messages (its buttons'
// commands, messages of its own) before the system's handling.
#include <windows.h>
#include <prsht.h>

#include <vector>

class CPropertyPage;

class CPropertySheet {
public:
    CPropertySheet(UINT captionId, HWND parent, UINT startPage = 0);
    virtual ~CPropertySheet() = default;
    CPropertySheet(const CPropertySheet&) = delete;
    CPropertySheet& operator=(const CPropertySheet&) = delete;

    void AddPage(CPropertyPage* page);
    // Runs the sheet: IDOK when it was closed with OK, IDCANCEL when cancelled or closed,
    // -1 when a page template is missing or the window cannot be made.
    INT_PTR DoModal();
    HWND GetSafeHwnd() const { return m_hWnd; }

    void SetActivePage(int index);

protected:
    // Every message of the sheet's window; the default is the system's handling.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_iconId = 0;  // icon resource of the caption; 0 for none
    HWND m_hWnd = nullptr;

private:
    static int CALLBACK SheetCallback(HWND window, UINT message, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);

    UINT m_captionId;
    HWND m_parent;
    UINT m_startPage;
    std::vector<CPropertyPage*> m_pages;
    INT_PTR m_result = IDCANCEL;
};
