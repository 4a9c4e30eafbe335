#include "app/other_instance_win32.h"

#include <cstring>
#include <string>

#include "res/string_ids.h"
#include "settings/dialogs/settings_window_message.h"
#include "settings/resource_string.h"

namespace {

// Returns this executable's file name without its folder, taken from the module path of the
// running program.
std::u16string OwnProgramName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length equal to the buffer size means the path was cut short, so the buffer doubles
        // and the call repeats: 260 characters become 520, then 1040.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Copies element by element; wchar_t and char16_t are both 16-bit on Windows.
    return std::u16string(name.begin(), name.end());
}

}  // namespace

// Looks through every process running a program of the same file name, skipping this one. In each,
// it looks for a window whose title equals the product name.
int ActivateOtherInstance(CProcessEnumerator& enumerator) {
    const DWORD own = GetCurrentProcessId();
    const std::string title = LoadResourceStringA(StringId::kProductName);
    const auto processes = enumerator.ProcessesByProgramName(OwnProgramName());
    // A failed enumeration counts as no other instance: 0.
    if (!processes) return 0;
    int posted = 0;
    for (DWORD process : *processes) {
        if (process == own) continue;
        for (HWND window : ShellUtility::WindowsOfProcess(process)) {
            char text[512] = {};
            // The title is read as ANSI into 512 characters, so longer titles are cut and cannot
            // match.
            GetWindowTextA(window, text, static_cast<int>(sizeof text));
            if (title == text) {
                // Windows lets a process take the foreground only when the one in front allows it.
                AllowSetForegroundWindow(process);
                PostMessageW(window, kActivateSettingsMessage, 0, 0);
                ++posted;
                // Only the first matching window of a process gets the message; the search then
                // moves on to the next process.
                break;
            }
        }
    }
    return posted;
}
