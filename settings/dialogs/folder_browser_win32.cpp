/*
 * Shows the shell's folder browser under a string-table title and returns the chosen file-system
 * folder as UTF-16, or nothing on cancel or when the choice has no file-system path. The start
 * folder reaches SelectStart through the browse info's lParam, so startFolder must stay alive
 * until the modal browse returns.
 */
#include "settings/dialogs/folder_browser_win32.h"

#include <shlobj.h>

#include "res/string_ids.h"
#include "settings/resource_string.h"

namespace {

// Selects the start folder once the browser is up.
int CALLBACK SelectStart(HWND browser, UINT message, LPARAM, LPARAM start) {
    // Acts only once the browser is initialized; TRUE tells it that lParam is a path string, not
    // an item id list.
    if (message == BFFM_INITIALIZED && start != 0) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

}  // namespace

std::optional<std::u16string> BrowseForFolder(HWND owner, const std::u16string& start) {
    const std::u16string title = LoadResourceStringW(StringId::kBrowseFolderTitle);
    const std::wstring startFolder(start.begin(), start.end());
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;  // the desktop
    info.lpszTitle = reinterpret_cast<const wchar_t*>(title.c_str());
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = SelectStart;
    info.lParam = startFolder.empty() ? 0 : reinterpret_cast<LPARAM>(startFolder.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListW(chosen, path) != FALSE;
    // The item list is freed whether or not it yielded a path.
    CoTaskMemFree(chosen);
    if (!named) return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}
