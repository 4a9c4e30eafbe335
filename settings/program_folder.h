#pragma once
// The folder that holds the program file, and the settings file kept there.
#include <string>
#include <string_view>

inline constexpr std::u16string_view kSettingsFileName = u"Vaultrix2.dat";

// The folder part of a module path, without a trailing separator ("C:\a\b.exe" gives "C:\a",
// "C:\b.exe" gives "C:").
std::u16string FolderOfModulePath(std::u16string_view modulePath);

// The folder of the running program file; empty when the system does not tell.
std::u16string ProgramFolderW();

// ProgramFolderW(), the path separator and "Vaultrix2.dat"; empty when the program's folder
// is unknown.
std::u16string SettingsFilePath();
