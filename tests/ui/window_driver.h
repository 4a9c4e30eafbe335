#pragma once
// Driving real windows from a test: finding a process's dialogs and message boxes, typing
// into edits, clicking buttons and reading texts. Actions that may open a window are posted
// (a sent click whose handler opens a message box would wait on the driver itself); reads
// are sent. Every wait polls with a time-out and throws DriverError when it runs out.
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace UiTest {

struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr DWORD kWaitMilliseconds = 10000;

std::u16string U16(const std::wstring& text);
std::wstring W(const std::u16string& text);

// Visible top-level windows of the process, in the desktop's order.
std::vector<HWND> TopLevelWindows(DWORD processId);
// Visible dialog-class windows of the process (our dialogs and message boxes alike).
std::vector<HWND> DialogWindows(DWORD processId);

// Polls until the predicate gives a window; throws `what` on time-out.
HWND WaitFor(const std::function<HWND()>& find, const std::string& what, DWORD milliseconds = kWaitMilliseconds);
// The first dialog-class window of the process that has a control with this id.
HWND WaitForDialogWith(DWORD processId, int controlId, DWORD milliseconds = kWaitMilliseconds);
// A message box of the process other than `except` (a window with the message static).
HWND WaitForMessageBox(DWORD processId, HWND except, DWORD milliseconds = kWaitMilliseconds);
void WaitUntilGone(HWND window, DWORD milliseconds = kWaitMilliseconds);

std::u16string TextOf(HWND window);
std::u16string ItemText(HWND dialog, int id);
// The text of a message box (its static 0xFFFF).
std::u16string MessageBoxText(HWND box);

void SetItemText(HWND dialog, int id, const std::u16string& text);
// Types each character as a key press would (WM_CHAR), so edit limits apply.
void TypeChars(HWND dialog, int id, const std::u16string& text);
void PostClick(HWND dialog, int id);

// The access keys ("&X") of the dialog's child controls, upper case, in child order.
std::vector<wchar_t> AccessKeys(HWND dialog);

// Posts IDCANCEL to every top-level window of the process (used after a failure so that
// modal loops end instead of hanging the test).
void CancelAllWindows(DWORD processId);

// A top-level window of the test's own, made the foreground window while it lives.
class ForegroundWindow {
public:
    ForegroundWindow();
    ~ForegroundWindow();
    ForegroundWindow(const ForegroundWindow&) = delete;
    ForegroundWindow& operator=(const ForegroundWindow&) = delete;
    HWND Handle() const { return m_window; }

private:
    HWND m_window;
};

// Dispatches this thread's messages for a while.
void PumpFor(DWORD milliseconds);

}  // namespace UiTest
