/*
 * Gives the program's folder from the /proc/self/exe link, or empty when the link cannot be read.
 */
#include <filesystem>
#include <system_error>

#include "platform/utf.h"
#include "settings/program_folder.h"

std::u16string ProgramFolderW() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return FolderOfModulePath(Platform::ToUtf16(executable.string()));
}
