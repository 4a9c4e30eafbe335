/*
 * Finds the ids of running processes whose program file has a given name, ignoring letter case,
 * and lists a process's top-level windows. CreateProcessEnumerator first tries an enumerator built
 * on PSAPI.DLL. That library is loaded at run time and held until the enumerator is destroyed.
 * When the library or any of its three functions is missing, a Toolhelp snapshot enumerator is
 * used instead. Both enumerators match only on the first module's file name. A process that cannot
 * be opened or snapshotted is skipped; only a failure to list the processes at all gives nothing.
 */
#include "settings/shell_win32.h"

#include <tlhelp32.h>


namespace {

// The first name runs to its zero terminator, the second by its length; TRUE makes the ordinal
// comparison ignore letter case.
bool SameProgramName(const wchar_t* a, const std::u16string& b) {
    return CompareStringOrdinal(a, -1, reinterpret_cast<const wchar_t*>(b.c_str()), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// Returns the text after the last backslash or slash: "C:\x\a.exe" gives "a.exe", and a bare name
// gives itself.
const wchar_t* FileNamePart(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/') name = p + 1;
    return name;
}

class CPsapiProcessEnumerator : public CProcessEnumerator {
public:
    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
    using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, wchar_t*, DWORD);

    CPsapiProcessEnumerator(HMODULE library, EnumProcessesFn enumProcesses, EnumProcessModulesFn enumModules,
                            GetModuleFileNameExFn moduleFileName)
        : m_library(library), m_enumProcesses(enumProcesses), m_enumModules(enumModules), m_moduleFileName(moduleFileName) {}
    ~CPsapiProcessEnumerator() override { FreeLibrary(m_library); }

    std::optional<std::vector<DWORD>> ProcessesByProgramName(const std::u16string& programName) override {
        // The list may have been cut when it filled the buffer: ask again with twice the room.
        std::vector<DWORD> ids(1024 / sizeof(DWORD));
        DWORD bytes = 0;
        for (;;) {
            if (!m_enumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes)) return std::nullopt;
            // A full buffer may hold a cut list, so only a shorter answer ends the loop: 256 ids
            // first, then 512, and so on.
            if (bytes < ids.size() * sizeof(DWORD)) break;
            ids.resize(ids.size() * 2);
        }
        // bytes counts only the ids that were written.
        ids.resize(bytes / sizeof(DWORD));

        std::vector<DWORD> matches;
        for (DWORD id : ids) {
            HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
            if (!process) continue;
            HMODULE first = nullptr;
            DWORD needed = 0;
            wchar_t path[MAX_PATH * 4] = {};
            // A one-handle buffer is enough, because the first module listed is the program
            // itself. Its path is cut to the file name before the comparison.
            if (m_enumModules(process, &first, sizeof first, &needed) &&
                m_moduleFileName(process, first, path, static_cast<DWORD>(std::size(path))) > 0 &&
                SameProgramName(FileNamePart(path), programName))
                matches.push_back(id);
            CloseHandle(process);
        }
        return matches;
    }

private:
    HMODULE m_library;
    EnumProcessesFn m_enumProcesses;
    EnumProcessModulesFn m_enumModules;
    GetModuleFileNameExFn m_moduleFileName;
};

class CToolhelpProcessEnumerator : public CProcessEnumerator {
public:
    std::optional<std::vector<DWORD>> ProcessesByProgramName(const std::u16string& programName) override {
        HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (processes == INVALID_HANDLE_VALUE) return std::nullopt;
        std::vector<DWORD> matches;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(processes, &entry); more; more = Process32NextW(processes, &entry)) {
            HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, entry.th32ProcessID);
            if (modules == INVALID_HANDLE_VALUE) continue;
            MODULEENTRY32W module{};
            module.dwSize = sizeof module;
            // The first module of a process is its program.
            if (Module32FirstW(modules, &module) && SameProgramName(module.szModule, programName))
                matches.push_back(entry.th32ProcessID);
            CloseHandle(modules);
        }
        CloseHandle(processes);
        return matches;
    }
};

template <class Fn>
Fn Function(HMODULE library, const char* name) {
    // GetProcAddress gives null for a missing export, which the caller checks before building the
    // enumerator.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

std::unique_ptr<CProcessEnumerator> CreatePsapiProcessEnumerator() {
    HMODULE library = LoadLibraryW(L"PSAPI.DLL");
    if (!library) return nullptr;
    auto enumProcesses = Function<CPsapiProcessEnumerator::EnumProcessesFn>(library, "EnumProcesses");
    auto enumModules = Function<CPsapiProcessEnumerator::EnumProcessModulesFn>(library, "EnumProcessModules");
    auto moduleFileName = Function<CPsapiProcessEnumerator::GetModuleFileNameExFn>(library, "GetModuleFileNameExW");
    // The library is freed here when a function is missing; otherwise the enumerator's destructor
    // frees it.
    if (!enumProcesses || !enumModules || !moduleFileName) {
        FreeLibrary(library);
        return nullptr;
    }
    return std::make_unique<CPsapiProcessEnumerator>(library, enumProcesses, enumModules, moduleFileName);
}

std::unique_ptr<CProcessEnumerator> CreateToolhelpProcessEnumerator() {
    return std::make_unique<CToolhelpProcessEnumerator>();
}

std::unique_ptr<CProcessEnumerator> CreateProcessEnumerator() {
    if (auto psapi = CreatePsapiProcessEnumerator()) return psapi;
    return CreateToolhelpProcessEnumerator();
}

namespace ShellUtility {

std::vector<HWND> WindowsOfProcess(DWORD processId) {
    std::vector<HWND> windows;
    // Walks the desktop's children, which are the top-level windows, in Z order; their own child
    // windows are not visited.
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId) windows.push_back(window);
    }
    return windows;
}

}  // namespace ShellUtility
