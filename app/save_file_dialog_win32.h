#pragma once
// The system's save-file dialog for a new container, opened on a proposed path (its folder
// as the initial folder, its name as the initial name), centred on the screen, with the
// "*.lock" filter and default extension and the system's own overwrite prompt.
#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <string>

// The chosen full path; nullopt when cancelled.
std::optional<std::u16string> AskSavePathW(const std::u16string& proposed);
std::optional<std::string> AskSavePathA(const std::string& proposed);

// Flags: overwrite prompt, hide read-only, no change of directory, path must exist.
inline constexpr DWORD kSaveDialogFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
// Characters of the file-name buffer.
inline constexpr size_t kSaveDialogBuffer = 520;
