// The settings the program starts with: defaults, the file's values, or the defaults and a
// message when the file cannot be read.
#include <gtest/gtest.h>

#include "app/error_text.h"
#include "app/settings_at_start.h"
#include "settings/settings_file.h"
#include "support/temp_folder.h"

namespace {

using TestSupport::TempFolder;

// Differs from the defaults in four fields, so each test can tell whether LoadSettingsAtStart
// reset, kept or replaced the settings it was given.
CSettings Changed() {
    CSettings settings;
    settings.IsOpenPassword = 1;
    settings.AppOpenPassword = "Secret";
    settings.CommentW = u"コメント";
    settings.EncodeVertion = 1;
    return settings;
}

TEST(SettingsAtStart, AMissingFileGivesTheDefaultsAndIsRemembered) {
    TempFolder folder;
    // Starting from changed values shows that a missing file resets the settings to the defaults
    // instead of leaving them as they were.
    CSettings settings = Changed();
    const SettingsAtStart outcome = LoadSettingsAtStart(folder.Join(u"Vaultrix2.dat"), settings);
    EXPECT_TRUE(outcome.fileMissing);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_EQ(settings, CSettings());
}

TEST(SettingsAtStart, AnUnknownProgramFolderCountsAsAMissingFile) {
    CSettings settings = Changed();
    // An empty path takes the missing-file branch, with the same reset.
    EXPECT_TRUE(LoadSettingsAtStart(u"", settings).fileMissing);
    EXPECT_EQ(settings, CSettings());
}

TEST(SettingsAtStart, TheFilesValuesReplaceTheDefaults) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"Vaultrix2.dat");
    // The file is written by SettingsFile::Save, so this checks a round trip.
    SettingsFile::Save(path, Changed());
    CSettings settings;
    const SettingsAtStart outcome = LoadSettingsAtStart(path, settings);
    EXPECT_FALSE(outcome.fileMissing);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_EQ(settings, Changed());
}

TEST(SettingsAtStart, AFileThatIsNoSettingsFileLeavesTheDefaultsAndAMessage) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"Vaultrix2.dat");
    // Sixty-four 'x' bytes exist but do not parse as settings.
    TestSupport::WriteFileBytes(path, std::string(64, 'x'));
    CSettings settings = Changed();
    const SettingsAtStart outcome = LoadSettingsAtStart(path, settings);
    EXPECT_FALSE(outcome.fileMissing);
    // The expected message has an empty first argument and no advice, and the settings still fall
    // back to the defaults.
    EXPECT_EQ(outcome.message, ComposeFileAccessMessageW({}, path, FileAccessAdvice::kNone));
    EXPECT_EQ(settings, CSettings());
}

TEST(SettingsAtStart, AFolderInPlaceOfTheFileIsReportedAsAFileError) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"Vaultrix2.dat");
    // A folder at the path counts as present but unreadable; only a non-empty message is checked.
    std::filesystem::create_directory(std::filesystem::path(path));
    CSettings settings = Changed();
    const SettingsAtStart outcome = LoadSettingsAtStart(path, settings);
    EXPECT_FALSE(outcome.fileMissing);
    EXPECT_FALSE(outcome.message.empty());
    EXPECT_EQ(settings, CSettings());
}

}  // namespace
