#pragma once
// Windows shell utilities: file icons, shortcut targets, special folders, and the listing of
// processes and their top-level windows. For Windows code only (*_win32.cpp files).
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/icon_location.h"

namespace ShellUtility {

// The icon the lookup picks for a path: the file itself for ".exe" and ".scr", the target's
// icon for a ".lnk", the file class's DefaultIcon for other extensions, and index 0 of the
// system's shell32.dll when any of that is missing.
IconLocation ResolveIconLocation(const std::u16string& path);

// Extracts the icon of ResolveIconLocation (large or small), falling back to shell32.dll's
// first icon; 0 when even that gives none. The caller destroys the icon.
HICON FileIcon(const std::u16string& path, bool large);

// The target path stored in a shortcut (".lnk") file; an empty target counts as resolved.
// nullopt when the file is not a shortcut the shell can load.
std::optional<std::u16string> ShortcutTarget(const std::u16string& linkPath);

// The file-system path of a shell folder (CSIDL value); nullopt when it has none.
std::optional<std::u16string> SpecialFolder(int csidl);

// The user's desktop directory, not created when missing; empty when the shell gives none.
std::u16string DesktopFolder();

// The top-level windows whose thread belongs to the process, in the desktop's order.
std::vector<HWND> WindowsOfProcess(DWORD processId);

}  // namespace ShellUtility

// Lists running processes by the file name of their program.
class CProcessEnumerator {
public:
    virtual ~CProcessEnumerator() = default;
    // Ids of the processes whose main module has this file name (name and extension, any
    // letter case); nullopt when the process list cannot be taken.
    virtual std::optional<std::vector<DWORD>> ProcessesByProgramName(const std::u16string& programName) = 0;
};

// Over the process-status functions of PSAPI.DLL, loaded at run time; nullptr when the
// library or one of its functions is missing.
std::unique_ptr<CProcessEnumerator> CreatePsapiProcessEnumerator();
// Over the tool-help snapshot functions of the kernel.
std::unique_ptr<CProcessEnumerator> CreateToolhelpProcessEnumerator();
// The PSAPI enumerator where it can be loaded, the tool-help one otherwise.
std::unique_ptr<CProcessEnumerator> CreateProcessEnumerator();
