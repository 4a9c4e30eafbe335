/*
 * Looks up shell folders' file-system paths into a MAX_PATH buffer and returns them as char16_t
 * text. SpecialFolder goes through an item-id list and reports failure as nullopt; DesktopFolder
 * reports failure as empty text.
 */
#include "settings/shell_win32.h"

#include <shlobj.h>


namespace ShellUtility {

std::optional<std::u16string> SpecialFolder(int csidl) {
    LPITEMIDLIST items = nullptr;
    // A success that hands back no list also counts as no folder.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || items == nullptr) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const BOOL found = SHGetPathFromIDListW(items, path);
    CoTaskMemFree(items);  // the shell's allocator
    if (!found) return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

std::u16string DesktopFolder() {
    wchar_t path[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

}  // namespace ShellUtility
