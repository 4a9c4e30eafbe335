#include "sheet_driver.h"

#include <commctrl.h>
#include <prsht.h>

namespace UiTest {

HWND ShowPage(HWND sheet, int index) {
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

int CurrentPage(HWND sheet) {
    HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    return static_cast<int>(SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0));
}

void PressButton(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void ChooseItem(HWND page, int id, int item) {
    HWND box = GetDlgItem(page, id);
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

void Settle(HWND sheet) {
    // A sent message is handled after the posted ones queued before it have been taken.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(sheet, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    Sleep(20);
    SendMessageTimeoutW(sheet, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

bool IsEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

bool IsCheckedBox(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

int SelectedItem(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0)); }

std::u16string TabTexts(HWND sheet) {
    HWND tabs = GetDlgItem(sheet, kSheetTabs);
    std::u16string joined;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        if (i > 0) joined += u'|';
        for (const wchar_t* c = text; *c != 0; ++c) joined += static_cast<char16_t>(*c);
    }
    return joined;
}

}  // namespace UiTest
