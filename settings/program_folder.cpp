#include "settings/program_folder.h"

#include "platform/path_separator.h"

std::u16string FolderOfModulePath(std::u16string_view modulePath) {
    size_t end = modulePath.size();
    while (end > 0 && !Platform::IsPathSeparator(modulePath[end - 1])) --end;
    // end now follows the last separator (or is 0): drop the file name, then the separator.
    while (end > 0 && Platform::IsPathSeparator(modulePath[end - 1])) --end;
    return std::u16string(modulePath.substr(0, end));
}

std::u16string SettingsFilePath() {
    std::u16string path = ProgramFolderW();
    // Without a program folder there is no settings file (not one at the file-system root).
    if (path.empty()) return path;
    path += Platform::kPathSeparator;
    path += kSettingsFileName;
    return path;
}
