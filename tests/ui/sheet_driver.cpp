/*
 * Drives a property sheet running on another thread by sending window messages. Page changes and
 * control reads are sent and return their results at once. Clicks and combo-box notifications are
 * posted, so a handler that opens a window cannot block the driver. QueueMarker's Settle then
 * posts its own message behind those actions and waits until the sheet's thread has counted it.
 */
#include "sheet_driver.h"

#include <commctrl.h>
#include <prsht.h>

#include "window_driver.h"

namespace UiTest {

HWND ShowPage(HWND sheet, int index) {
    // PSM_SETCURSEL can be refused by the current page, so the returned window is whichever page
    // is current afterwards.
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
    // CB_SETCURSEL raises no CBN_SELCHANGE, so the page would not react. The notification is
    // posted by hand, with the box's id and handle, as the combo box itself would send it.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

namespace {
constexpr UINT kMarkerMessage = WM_APP + 1;
constexpr wchar_t kMarkerClass[] = L"VaultrixTestQueueMarker";
}  // namespace

QueueMarker::QueueMarker() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = MarkerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kMarkerClass;
    RegisterClassW(&windowClass);  // fails harmlessly when already registered
    // A message-only window belongs to the thread that creates it, so only that thread's message
    // loop handles the marker. User data is set after creation, so MarkerProc checks it for null.
    m_window = CreateWindowExW(0, kMarkerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

QueueMarker::~QueueMarker() { DestroyWindow(m_window); }

LRESULT CALLBACK QueueMarker::MarkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMarkerMessage) {
        auto* marker = reinterpret_cast<QueueMarker*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (marker != nullptr) InterlockedIncrement(&marker->m_handled);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void QueueMarker::Settle() {
    // InterlockedCompareExchange with 0, 0 works as an atomic read: it writes only a 0 over a 0,
    // so the count never changes here.
    const LONG before = InterlockedCompareExchange(&m_handled, 0, 0);
    PostMessageW(m_window, kMarkerMessage, 0, 0);
    const ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
    while (InterlockedCompareExchange(&m_handled, 0, 0) == before) {
        if (GetTickCount64() > deadline) throw DriverError("the sheet's thread did not take its messages");
        Sleep(5);
    }
}

bool IsEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

bool IsCheckedBox(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

int SelectedItem(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0)); }

std::u16string TabTexts(HWND sheet) {
    HWND tabs = GetDlgItem(sheet, kSheetTabs);
    std::u16string joined;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Each tab's text is cut to 63 characters. Tabs "General" and "Keys" give "General|Keys".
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
