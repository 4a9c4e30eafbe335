// Windows shell utilities under a real shell: file classes in the registry, shortcut files,
// special folders, and processes and windows this test creates itself.
#include "settings/shell_win32.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "settings/program_folder.h"
#include "support/display_required.h"
#include "support/temp_folder.h"

namespace {

// Each wchar_t is copied into a char16_t. Both are 16-bit UTF-16 units on Windows, so every unit
// passes unchanged.
std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
// The cast is valid because wchar_t and char16_t have the same 16-bit UTF-16 layout on Windows.
const wchar_t* W(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

std::u16string ModulePath() {
    // Room for four times MAX_PATH lets long paths fit. The zeroed buffer gives an empty string if
    // the call fails.
    wchar_t path[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return reinterpret_cast<const char16_t*>(path);
}

// This shell32.dll path is both a DefaultIcon target and the fallback icon file in the cases
// below.
std::u16string SystemShell32() {
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return U16(folder) + u"\\shell32.dll";
}

// Builds the shortcut through IShellLinkW, sets its target path and saves it through IPersistFile.
// Returns true only if the save succeeded.
bool WriteShortcut(const std::u16string& linkPath, const std::u16string& target) {
    bool saved = false;
    // SUCCEEDED also covers S_FALSE, when COM was already initialised on this thread, so
    // CoUninitialize balances every successful call and is skipped after a failed one.
    const HRESULT init = CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->SetPath(W(target))) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            saved = SUCCEEDED(file->Save(W(linkPath), TRUE));
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return saved;
}

// Creates or opens the key under HKEY_CLASSES_ROOT and sets its default value.
void SetClassesRootDefault(const std::u16string& subKey, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, W(subKey), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

// A file class of our own: ".vxtesticon" -> "VxTestIconFile" -> DefaultIcon.
class FileClassFixture : public ::testing::Test {
protected:
    // Sets up three classes. One has DefaultIcon "shell32.dll,-3", one has a bare module path with
    // no comma, and one has no DefaultIcon key at all, each reached through its own extension.
    void SetUp() override {
        SetClassesRootDefault(u".vxtesticon", u"VxTestIconFile");
        SetClassesRootDefault(u".vxtestplain", u"VxTestPlainFile");
        SetClassesRootDefault(u"VxTestIconFile\\DefaultIcon", SystemShell32() + u",-3");
        SetClassesRootDefault(u".vxtestnoicon", u"VxTestNoIconFile");
        SetClassesRootDefault(u"VxTestNoIconFile", u"no DefaultIcon below");
        SetClassesRootDefault(u"VxTestPlainFile\\DefaultIcon", ModulePath());
    }
    // RegDeleteTreeW also deletes subkeys, so each class's DefaultIcon goes with it.
    void TearDown() override {
        for (const wchar_t* key : {L".vxtesticon", L".vxtestplain", L".vxtestnoicon", L"VxTestIconFile",
                                   L"VxTestNoIconFile", L"VxTestPlainFile"})
            RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }
};

TEST_F(FileClassFixture, IconLocationFollowsExtensionClassAndDefaultIcon) {
    TestSupport::TempFolder temp;
    const std::u16string exe = ModulePath();
    const std::u16string goodLink = temp.Join(u"to program.lnk");
    const std::u16string linkToLink = temp.Join(u"to link.LNK");
    const std::u16string brokenLink = temp.Join(u"broken.lnk");
    ASSERT_TRUE(WriteShortcut(goodLink, exe));
    ASSERT_TRUE(WriteShortcut(linkToLink, goodLink));
    {
        // Writes plain text under a .lnk name, so the shell cannot read it as a shortcut.
        HANDLE h = CreateFileW(W(brokenLink), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, "not a shortcut", 14, &written, nullptr);
        CloseHandle(h);
    }
    // This is the expected result whenever no icon is found: index 0 of shell32.dll.
    const IconLocation fallback{SystemShell32(), 0};
    // Programs and screen savers resolve to themselves at index 0. A link to a link resolves
    // through both links to the executable.
    struct Case {
        std::u16string path;
        IconLocation expected;
    } const cases[] = {
        {u"C:\\data\\a.vxtesticon", {SystemShell32(), -3}},
        {u"C:\\data\\A.VXTESTICON", {SystemShell32(), -3}},  // same icon for a capital extension
        {u"C:\\data\\a.vxtestplain", {exe, 0}},               // DefaultIcon without a comma
        {u"C:\\data\\a.vxtestnoicon", fallback},             // class without DefaultIcon
        {u"C:\\data\\a.vxtestunknown", fallback},            // extension without class
        {u"C:\\data\\noextension", fallback},
        {u"C:\\other\\tool.EXE", {u"C:\\other\\tool.EXE", 0}},
        {u"C:\\other\\saver.scr", {u"C:\\other\\saver.scr", 0}},
        {goodLink, {exe, 0}},
        {linkToLink, {exe, 0}},
        {brokenLink, fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        const IconLocation got = ShellUtility::ResolveIconLocation(c.path);
        EXPECT_EQ(std::u16string(got.file), c.expected.file);
        EXPECT_EQ(got.index, c.expected.index);
    }

    // FileIcon must return an icon in both sizes for every kind of path, including a broken link
    // and a missing file of a known class. Each returned handle is destroyed.
    for (bool large : {true, false}) {
        for (const std::u16string& path : {exe, goodLink, brokenLink, std::u16string(u"C:\\data\\a.vxtesticon"),
                                           std::u16string(u"C:\\nothing.vxtestplain")}) {
            HICON icon = ShellUtility::FileIcon(path, large);
            EXPECT_NE(icon, nullptr);
            if (icon) DestroyIcon(icon);
        }
    }
}

TEST(ShortcutTarget, ReadsTheStoredPathOrFails) {
    TestSupport::TempFolder temp;
    // Non-ASCII link and target names check that the path survives the UTF-16 round trip through
    // the shell.
    const std::u16string link = temp.Join(u"日本語のリンク.lnk");
    const std::u16string target = temp.Join(u"目的地.txt");
    ASSERT_TRUE(WriteShortcut(link, target));
    const auto got = ShellUtility::ShortcutTarget(link);
    ASSERT_TRUE(got.has_value());
    // Both sides are compared as std::filesystem::path, which compares path components rather than
    // raw characters.
    EXPECT_EQ(std::filesystem::path(reinterpret_cast<const wchar_t*>(got->c_str())),
              std::filesystem::path(W(target)));
    // A link file that does not exist gives no value.
    EXPECT_FALSE(ShellUtility::ShortcutTarget(temp.Join(u"missing.lnk")).has_value());
}

TEST(SpecialFolder, DesktopAndKnownFolders) {
    const std::u16string desktop = ShellUtility::DesktopFolder();
    ASSERT_FALSE(desktop.empty());
    // CSIDL_DESKTOPDIRECTORY must give the same path that DesktopFolder returns.
    EXPECT_EQ(ShellUtility::SpecialFolder(CSIDL_DESKTOPDIRECTORY), desktop);
    const auto system = ShellUtility::SpecialFolder(CSIDL_SYSTEM);
    ASSERT_TRUE(system.has_value());
    wchar_t expected[MAX_PATH] = {};
    GetSystemDirectoryW(expected, MAX_PATH);
    // The comparison is ordinal and ignores letter case, because the two APIs may spell the path
    // in different case.
    EXPECT_EQ(CompareStringOrdinal(W(*system), -1, expected, -1, TRUE), CSTR_EQUAL);
    EXPECT_FALSE(ShellUtility::SpecialFolder(0x7F).has_value());  // no such folder id
}

// A child process that stays alive until its standard input is closed.
class ChildProcess {
public:
    // The child inherits the pipe's read end as its standard input. Our write end is made
    // non-inheritable so that the child holds no copy of it, and closing our copy in the
    // destructor gives the child end of input.
    ChildProcess() {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        if (!CreatePipe(&readEnd, &m_input, &inherit, 0)) return;
        SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = readEnd;
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        // With /k, cmd keeps reading commands from standard input until that input ends; /q turns
        // off command echo.
        std::wstring command = std::wstring(L"\"") + system + L"\\cmd.exe\" /q /k";
        m_started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                   &m_info);
        // The child already inherited the read end, so the parent's copy is closed.
        CloseHandle(readEnd);
        // The program's module list is ready once the process waits for input.
        if (m_started) WaitForInputIdle(m_info.hProcess, 5000);
    }
    ~ChildProcess() {
        // Closing the write end ends cmd's input so it exits. The destructor waits up to 10
        // seconds and terminates the child only if it is still running.
        if (m_input) CloseHandle(m_input);
        if (m_started) {
            if (WaitForSingleObject(m_info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(m_info.hProcess, 1);
            CloseHandle(m_info.hProcess);
            CloseHandle(m_info.hThread);
        }
    }
    bool Started() const { return m_started; }
    DWORD Id() const { return m_info.dwProcessId; }

private:
    HANDLE m_input = nullptr;
    PROCESS_INFORMATION m_info{};
    BOOL m_started = FALSE;
};

bool Contains(const std::vector<DWORD>& ids, DWORD id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST(ProcessEnumerator, FindsProcessesByProgramName) {
    ChildProcess child;
    ASSERT_TRUE(child.Started());
    // Takes only the file name, everything after the last backslash.
    const std::u16string self = ModulePath().substr(ModulePath().rfind(u'\\') + 1);
    std::u16string selfUpper = self;
    // The uppercased name, like "CMD.exe" below, checks that lookup by program name ignores letter
    // case.
    CharUpperW(reinterpret_cast<wchar_t*>(selfUpper.data()));

    // The PSAPI enumerator, the Toolhelp one and the one CreateProcessEnumerator picks all go
    // through the same checks.
    auto psapi = CreatePsapiProcessEnumerator();
    ASSERT_NE(psapi, nullptr) << "PSAPI.DLL could not be loaded";
    auto toolhelp = CreateToolhelpProcessEnumerator();
    auto chosen = CreateProcessEnumerator();
    for (CProcessEnumerator* enumerator : {psapi.get(), toolhelp.get(), chosen.get()}) {
        // The child may take a moment to map its program; ask until it shows (bounded).
        std::optional<std::vector<DWORD>> shells;
        // Polls up to 50 times at 100 ms intervals, about 5 seconds in all.
        for (int attempt = 0; attempt < 50; ++attempt) {
            shells = enumerator->ProcessesByProgramName(u"CMD.exe");
            if (shells && Contains(*shells, child.Id())) break;
            Sleep(100);
        }
        ASSERT_TRUE(shells.has_value());
        EXPECT_TRUE(Contains(*shells, child.Id()));
        // The test process itself must not be listed as cmd.
        EXPECT_FALSE(Contains(*shells, GetCurrentProcessId()));

        const auto selves = enumerator->ProcessesByProgramName(selfUpper);
        ASSERT_TRUE(selves.has_value());
        EXPECT_TRUE(Contains(*selves, GetCurrentProcessId()));
        EXPECT_FALSE(Contains(*selves, child.Id()));

        // An unknown program name still has a value, holding an empty list.
        const auto none = enumerator->ProcessesByProgramName(u"no-such-program-vx.exe");
        ASSERT_TRUE(none.has_value());
        EXPECT_TRUE(none->empty());
    }
}

TEST(WindowsOfProcess, ListsTheProcessTopLevelWindowsInOrder) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // Window class with the default window procedure, used for every window in this test.
    windowClass.lpszClassName = L"VxWindowsOfProcessTest";
    RegisterClassW(&windowClass);
    HWND first = CreateWindowExW(0, windowClass.lpszClassName, L"Vaultrix2", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
    HWND second = CreateWindowExW(0, windowClass.lpszClassName, L"second", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    // CreateWindowExW fails without a display. The test then fails only when DisplayRequired says
    // this run must have a display, and otherwise it is skipped.
    if (!first) {
        if (DisplayRequired()) FAIL() << "no window could be created although this run requires a display";
        GTEST_SKIP() << "Wine has no display to create windows on: run the Windows tests under Xvfb";
    }
    ASSERT_NE(second, nullptr);
    // A child window is not a top-level window.
    HWND child = CreateWindowExW(0, windowClass.lpszClassName, L"child", WS_CHILD, 0, 0, 5, 5, first, nullptr,
                                 windowClass.hInstance, nullptr);
    // Raises first to the top of the z-order, so it must come before second in the list. The flags
    // keep its position and size and do not activate it.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    const auto windows = ShellUtility::WindowsOfProcess(GetCurrentProcessId());
    const auto firstAt = std::find(windows.begin(), windows.end(), first);
    const auto secondAt = std::find(windows.begin(), windows.end(), second);
    ASSERT_NE(firstAt, windows.end());
    ASSERT_NE(secondAt, windows.end());
    EXPECT_LT(firstAt, secondAt);  // desktop order: first was brought to the top
    EXPECT_EQ(std::find(windows.begin(), windows.end(), child), windows.end());
    for (HWND window : windows) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        EXPECT_EQ(owner, GetCurrentProcessId());
    }
    // A process id no process holds gives an empty list.
    EXPECT_TRUE(ShellUtility::WindowsOfProcess(0xFFFFFFF0u).empty());

    // The windows are destroyed child first, then the class is unregistered once no window of it
    // remains.
    DestroyWindow(child);
    DestroyWindow(second);
    DestroyWindow(first);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

}  // namespace
