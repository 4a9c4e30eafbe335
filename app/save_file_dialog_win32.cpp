/*
 * Runs the system save dialog for a container in UTF-16 or ANSI through one template. Ask splits
 * the proposed path into an initial folder and a name, which goes into a zero-filled buffer. It
 * builds the filter, fills the OPENFILENAME structure and runs the dialog inside a scope that
 * holds a per-thread hook. That hook centres the dialog on its WM_INITDIALOG and then removes
 * itself. The result is the buffer's text, or nullopt.
 */
#include "app/save_file_dialog_win32.h"

#include <commdlg.h>

#include <vector>

#include "app/job_path.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"

namespace {

// The hook that centres the save dialog once it has initialised (after its own handler has
// laid it out); one per thread, removed by itself at that moment or by the caller after the
// dialog.
thread_local HHOOK t_centringHook = nullptr;

void CentreOnScreen(HWND window) {
    RECT rect{};
    // Without a window rectangle, the window is not moved.
    if (!GetWindowRect(window, &rect)) return;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centring within the work area: with a work area 1920 wide and a window 600 wide, x = (1920 -
    // 600) / 2 = 660.
    const int x = work.left + ((work.right - work.left) - (rect.right - rect.left)) / 2;
    const int y = work.top + ((work.bottom - work.top) - (rect.bottom - rect.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A WH_CALLWNDPROCRET hook sees a message after the window procedure has handled it, so centring
// comes after the dialog's own layout.
LRESULT CALLBACK CentringHook(int code, WPARAM wParam, LPARAM lParam) {
    // The handle is copied first because it is cleared below, while CallNextHookEx still needs it.
    const HHOOK hook = t_centringHook;
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (message->message == WM_INITDIALOG) {
            // The dialog's own frame: the explorer-style dialog initialises a child first.
            HWND frame = GetAncestor(message->hwnd, GA_ROOT);
            CentreOnScreen(frame != nullptr ? frame : message->hwnd);
            // Only the first WM_INITDIALOG is handled, because the hook removes itself at that
            // point.
            UnhookWindowsHookEx(hook);
            t_centringHook = nullptr;
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

class CentringHookScope {
public:
    // A failed installation leaves the handle null, and the destructor then has nothing to remove.
    CentringHookScope() { t_centringHook = SetWindowsHookExW(WH_CALLWNDPROCRET, CentringHook, nullptr, GetCurrentThreadId()); }
    ~CentringHookScope() {
        // If the hook already removed itself, the handle is null here and nothing is unhooked
        // twice.
        if (t_centringHook != nullptr) UnhookWindowsHookEx(t_centringHook);
        t_centringHook = nullptr;
    }
    CentringHookScope(const CentringHookScope&) = delete;
    CentringHookScope& operator=(const CentringHookScope&) = delete;
};

// The filter: one entry, "<string 163>\0*.lock\0\0".
template <class Char>
std::basic_string<Char> Filter(std::basic_string<Char> display) {
    // The trailing 0 ends the array as a C string, so += copies only the six characters.
    const Char pattern[] = {'*', '.', 'l', 'o', 'c', 'k', 0};
    display += Char(0);
    display += pattern;
    // With the string's own terminator, this makes the double NUL that ends the filter list.
    display += Char(0);
    return display;
}

template <class Char, class Dialog, class Structure>
std::optional<std::basic_string<Char>> Ask(const std::basic_string<Char>& proposed, std::basic_string<Char> display,
                                           Dialog dialog) {
    using String = std::basic_string<Char>;
    const String folder = JobPath<Char>::FolderPart(proposed);
    // The name is whatever follows the folder part returned by FolderPart.
    const String name = proposed.substr(folder.size());
    std::vector<Char> file(kSaveDialogBuffer, Char(0));
    // At most size - 1 characters are copied, so the zero-filled buffer always keeps a terminator;
    // a longer name is cut.
    name.copy(file.data(), std::min(name.size(), file.size() - 1));
    const String filter = Filter<Char>(std::move(display));
    const Char defaultExtension[] = {'l', 'o', 'c', 'k', 0};

    Structure parameters{};
    parameters.lStructSize = sizeof parameters;
    // The casts are needed because char16_t and wchar_t are distinct types of the same width on
    // Windows. filter, file and folder must live until the dialog returns.
    parameters.lpstrFilter = reinterpret_cast<decltype(parameters.lpstrFilter)>(filter.c_str());
    parameters.nFilterIndex = 1;
    parameters.lpstrFile = reinterpret_cast<decltype(parameters.lpstrFile)>(file.data());
    parameters.nMaxFile = static_cast<DWORD>(file.size());
    // With no folder part, the dialog falls back to its own initial folder.
    parameters.lpstrInitialDir = folder.empty() ? nullptr : reinterpret_cast<decltype(parameters.lpstrInitialDir)>(folder.c_str());
    parameters.lpstrDefExt = reinterpret_cast<decltype(parameters.lpstrDefExt)>(defaultExtension);
    parameters.Flags = kSaveDialogFlags;

    // The hook must be in place before the dialog call so that it sees the dialog's WM_INITDIALOG.
    CentringHookScope centring;
    // A false return, from Cancel or a failure, gives nullopt.
    if (!dialog(&parameters)) return std::nullopt;
    // The chosen path is read up to its first NUL.
    return String(file.data());
}

}  // namespace

std::optional<std::u16string> AskSavePathW(const std::u16string& proposed) {
    return Ask<char16_t, decltype(&GetSaveFileNameW), OPENFILENAMEW>(
        proposed, LoadResourceStringW(StringId::kContainerFilter), &GetSaveFileNameW);
}

std::optional<std::string> AskSavePathA(const std::string& proposed) {
    return Ask<char, decltype(&GetSaveFileNameA), OPENFILENAMEA>(proposed, LoadResourceStringA(StringId::kContainerFilter),
                                                                 &GetSaveFileNameA);
}
