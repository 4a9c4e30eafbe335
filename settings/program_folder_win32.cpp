#include <windows.h>

#include <vector>

#include "settings/program_folder.h"

std::u16string ProgramFolderW() {
    // The module path may be longer than MAX_PATH; grow until it fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return FolderOfModulePath(std::u16string(buffer.begin(), buffer.begin() + length));
        buffer.resize(buffer.size() * 2);
    }
}
