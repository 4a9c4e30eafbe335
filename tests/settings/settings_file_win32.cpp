// The settings file's Windows behaviour: the hidden attribute and deny-write sharing.
#include <windows.h>

#include <gtest/gtest.h>

#include "framework/file_exception.h"
#include "settings/settings_file.h"
#include "settings_file_fixture.h"

namespace {

class SettingsFileWin32 : public SettingsFileFixture {};

const wchar_t* W(const std::u16string& path) { return reinterpret_cast<const wchar_t*>(path.c_str()); }

TEST_F(SettingsFileWin32, SaveLeavesTheHiddenAttributeAlone) {
    // Wine shows the archive bit on every plain file whatever is set; where the system can
    // clear it, Save must have cleared it.
    WriteRaw("control", "control.txt");
    ASSERT_TRUE(SetFileAttributesW(W(Path("control.txt")), FILE_ATTRIBUTE_HIDDEN));
    const DWORD archiveAlwaysShown = GetFileAttributesW(W(Path("control.txt"))) & FILE_ATTRIBUTE_ARCHIVE;
    const DWORD hiddenAlone = FILE_ATTRIBUTE_HIDDEN | archiveAlwaysShown;

    SettingsFile::Save(Path(), CSettings());
    EXPECT_EQ(GetFileAttributesW(W(Path())), hiddenAlone);

    // Saving over a hidden file works, and other attribute bits are cleared.
    ASSERT_TRUE(SetFileAttributesW(W(Path()), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    CSettings changed;
    changed.AppOpenPassword = "a=b";
    SettingsFile::Save(Path(), changed);
    EXPECT_EQ(GetFileAttributesW(W(Path())), hiddenAlone);
    CSettings loaded;
    SettingsFile::Load(Path(), loaded);
    EXPECT_EQ(loaded.AppOpenPassword, "a=b");
}

TEST_F(SettingsFileWin32, AnotherWriterIsRefusedWithASharingViolation) {
    SettingsFile::Save(Path(), CSettings());
    HANDLE writer = CreateFileW(W(Path()), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    CSettings settings;
    for (int direction = 0; direction < 2; ++direction) {
        try {
            if (direction == 0)
                SettingsFile::Load(Path(), settings);
            else
                SettingsFile::Save(Path(), settings);
            ADD_FAILURE() << "opened beside a writer, direction " << direction;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_lOsError, static_cast<int32_t>(ERROR_SHARING_VIOLATION));
        }
    }
    CloseHandle(writer);
}

}  // namespace
