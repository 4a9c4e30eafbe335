/*
 * Finds a process's windows by enumerating its visible top-level windows and filtering them by
 * dialog class or by control. The Wait functions repeat such a search every 10 ms until it yields
 * a window. Reads are sent and return their answers directly. Clicks are posted, either as
 * BN_CLICKED commands or as IDCANCEL to every window. ForegroundWindow and PumpFor act on the
 * test's own thread.
 */
#include "window_driver.h"

namespace UiTest {

namespace {

constexpr DWORD kPollMilliseconds = 10;
constexpr int kMessageStaticId = 0xFFFF;

bool IsDialogClass(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    // "#32770" is the system class of dialog boxes, message boxes included.
    return std::wstring(name) == L"#32770";
}

// A message box has the message static and none of our dialogs' edit controls.
bool IsMessageBox(HWND window) {
    // Message boxes carry their text in a static with id 0xFFFF. Any Edit child rules the window
    // out, even when such a static is present.
    if (!IsDialogClass(window) || GetDlgItem(window, kMessageStaticId) == nullptr) return false;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (_wcsicmp(name, L"Edit") == 0) return false;
    }
    return true;
}

}  // namespace

// Copies unit by unit, since wchar_t holds 16-bit UTF-16 units on Windows.
std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::wstring W(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

std::vector<HWND> TopLevelWindows(DWORD processId) {
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    // Returning TRUE keeps the enumeration going, so every matching window is collected.
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->processId && IsWindowVisible(window)) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> DialogWindows(DWORD processId) {
    std::vector<HWND> dialogs;
    for (HWND window : TopLevelWindows(processId)) {
        if (IsDialogClass(window)) dialogs.push_back(window);
    }
    return dialogs;
}

HWND WaitFor(const std::function<HWND()>& find, const std::string& what, DWORD milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        // find runs before the deadline is checked, so even a zero time-out gives one try.
        if (HWND window = find()) return window;
        if (GetTickCount64() > deadline) throw DriverError("timed out waiting for " + what);
        Sleep(kPollMilliseconds);
    }
}

HWND WaitForDialogWith(DWORD processId, int controlId, DWORD milliseconds) {
    return WaitFor(
        [&]() -> HWND {
            for (HWND dialog : DialogWindows(processId)) {
                if (GetDlgItem(dialog, controlId) != nullptr) return dialog;
            }
            return nullptr;
        },
        "a dialog with control " + std::to_string(controlId), milliseconds);
}

HWND WaitForMessageBox(DWORD processId, HWND except, DWORD milliseconds) {
    return WaitFor(
        [&]() -> HWND {
            for (HWND dialog : DialogWindows(processId)) {
                if (dialog != except && IsMessageBox(dialog)) return dialog;
            }
            return nullptr;
        },
        "a message box", milliseconds);
}

void WaitUntilGone(HWND window, DWORD milliseconds) {
    // WaitFor stops only on a non-null window, so the desktop handle serves as the signal that the
    // window is gone.
    WaitFor([&]() -> HWND { return IsWindow(window) ? nullptr : GetDesktopWindow(); }, "a window to close",
            milliseconds);
}

std::u16string TextOf(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // One extra character leaves room for the terminating null. For "OK", the length is 2, the
    // buffer holds 3, got is 2 and the text is resized to 2.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got));
    return U16(text);
}

std::u16string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

std::u16string MessageBoxText(HWND box) { return ItemText(box, kMessageStaticId); }

void SetItemText(HWND dialog, int id, const std::u16string& text) {
    const std::wstring value = W(text);
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

void TypeChars(HWND dialog, int id, const std::u16string& text) {
    HWND edit = GetDlgItem(dialog, id);
    // lParam 1 gives a repeat count of one for each character.
    for (char16_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
}

void PostClick(HWND dialog, int id) {
    // The command goes straight to the dialog procedure, so unlike PressButton it acts even when
    // the button is disabled.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::vector<wchar_t> AccessKeys(HWND dialog) {
    std::vector<wchar_t> keys;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::u16string text = TextOf(child);
        const size_t amp = text.find(u'&');
        // Only the first '&' is used. A trailing '&' yields no key.
        if (amp != std::u16string::npos && amp + 1 < text.size()) keys.push_back(static_cast<wchar_t>(towupper(text[amp + 1])));
    }
    return keys;
}

void CancelAllWindows(DWORD processId) {
    // HIWORD of wParam is 0, that is BN_CLICKED, and lParam is null.
    for (HWND window : TopLevelWindows(processId)) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}

ForegroundWindow::ForegroundWindow()
    : m_window(CreateWindowExW(0, L"STATIC", L"ui test", WS_POPUP | WS_VISIBLE, 0, 0, 120, 40, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr)) {
    // The system may refuse the foreground request, so callers check GetForegroundWindow.
    SetForegroundWindow(m_window);
}

ForegroundWindow::~ForegroundWindow() { DestroyWindow(m_window); }

void PumpFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG message;
    while (GetTickCount64() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    }
}

}  // namespace UiTest
