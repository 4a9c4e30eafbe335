// The program's folder and the settings file path beside the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/path_separator.h"
#include "platform/utf.h"
#include "settings/program_folder.h"

namespace {

// The folder ends before the last separator. A run of separators in front of the file name is
// dropped with it, so /a//b gives /a. A bare name, or a file directly under the root, gives an
// empty folder.
TEST(FolderOfModulePath, DropsTheFileNameAndTheSeparator) {
    struct Case {
        std::u16string path, folder;
    } const cases[] = {
        {u"/opt/vaultrix/bin/vaultrix", u"/opt/vaultrix/bin"},
        {u"/x", u""},
        {u"name-only", u""},
        {u"/a//b", u"/a"},
        {u"/日本/プログラム/v", u"/日本/プログラム"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOfModulePath(c.path), c.folder);
    // Backslash paths are tested only where the backslash is a separator. A file at a drive root
    // yields C: without its separator.
    if (Platform::IsPathSeparator(u'\\')) {
        EXPECT_EQ(FolderOfModulePath(u"C:\\Program Files\\Vaultrix2\\Vaultrix2.exe"), u"C:\\Program Files\\Vaultrix2");
        EXPECT_EQ(FolderOfModulePath(u"C:\\Vaultrix2.exe"), u"C:");
        EXPECT_EQ(FolderOfModulePath(u"\\\\server\\share\\v.exe"), u"\\\\server\\share");
    }
}

// Runs against the real test executable. The folder must be non-empty, must not end in a
// separator, and must hold the test binary. The settings path is that folder plus one separator
// plus the settings file name.
TEST(ProgramFolder, HoldsTheRunningProgramAndTheSettingsFile) {
    const std::u16string folder = ProgramFolderW();
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(Platform::IsPathSeparator(folder.back()));
    const std::filesystem::path here(Platform::ToUtf8(folder));
    // The test executable is named after its target on both platforms.
    EXPECT_TRUE(std::filesystem::is_regular_file(here / "settings_tests") ||
                std::filesystem::is_regular_file(here / "settings_tests.exe"));
    const std::u16string settings = SettingsFilePath();
    EXPECT_EQ(settings, folder + Platform::kPathSeparator + u"Vaultrix2.dat");
}

}  // namespace
