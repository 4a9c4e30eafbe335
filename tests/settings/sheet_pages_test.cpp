// The settings pages' portable logic: what each page shows from a settings record, which
// controls are usable, when a page counts as changed, the password checks, and what Apply
// writes into the working copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "res/string_ids.h"
#include "settings/settings_schema.h"
#include "settings/sheet/decryption_page_data.h"
#include "settings/sheet/encryption_page_data.h"
#include "settings/sheet/page_limits.h"
#include "settings/sheet/password_page_data.h"

namespace {

// "出力" (two characters with a code page 932 form) and a folder with a character outside it.
const std::u16string kJapaneseFolder = u"C:\\\u51fa\u529b";
// These are the bytes expected as the ANSI twin of kJapaneseFolder. Commit must produce exactly
// these bytes.
const std::string kJapaneseFolderAnsi = "C:\\\x8f\x6f\x97\xcd";
// This folder has no code-page form, so the folder and comment commits below expect an empty ANSI
// twin for it.
const std::u16string kFolderOutsideCodePage = u"C:\\\U0001F512";

// Reads each page from a default-constructed record and checks the state it shows and which of its
// controls are enabled.
TEST(SheetPages, DefaultsShowTheDocumentedState) {
    const CSettings defaults;
    const EncryptionPageData encryption = ReadEncryptionPage(defaults);
    EXPECT_EQ(encryption.output.type, CSettings::kProgramFolder);
    EXPECT_FALSE(IsFolderEnabled(encryption.output));
    // With the default EncodeVertion, the format list shows the current-format item.
    EXPECT_EQ(encryption.formatItem, kCurrentFormatItem);

    const DecryptionPageData decryption = ReadDecryptionPage(defaults);
    EXPECT_EQ(decryption.output.type, CSettings::kOutputFolder);
    EXPECT_TRUE(IsFolderEnabled(decryption.output));
    EXPECT_TRUE(decryption.autoCreateFolder);
    EXPECT_TRUE(decryption.noDoubledFolder);
    EXPECT_TRUE(decryption.confirmOverwrite);
    EXPECT_FALSE(decryption.skipWhenNotOlder);
    // This check is enabled because confirmOverwrite starts checked, even though the check itself
    // starts unchecked.
    EXPECT_TRUE(IsSkipWhenNotOlderEnabled(decryption));

    const PasswordPageData password = ReadPasswordPage(defaults);
    EXPECT_FALSE(password.askAtStart);
    EXPECT_FALSE(ArePasswordControlsEnabled(password));
}

TEST(SheetPages, FolderIsUsableOnlyForTheGivenFolder) {
    struct Case {
        int32_t storedType;
        int32_t shownType;
        bool folderEnabled;
    };
    // Stored types 0 to 3 show their own radio, and only 0 enables the folder edit. Any other
    // stored value, above or below that range, shows as -1.
    const Case cases[] = {
        {0, 0, true}, {1, 1, false}, {2, 2, false}, {3, 3, false},
        // A stored type no radio stands for checks none and leaves the folder usable.
        {4, -1, true}, {-1, -1, true},
    };
    for (const Case& c : cases) {
        CSettings settings;
        settings.EncFileOutputType = c.storedType;
        settings.DecFileOutputType = c.storedType;
        for (const OutputChoice& shown :
             {ReadEncryptionPage(settings).output, ReadDecryptionPage(settings).output}) {
            EXPECT_EQ(shown.type, c.shownType) << c.storedType;
            EXPECT_EQ(IsFolderEnabled(shown), c.folderEnabled) << c.storedType;
        }
    }
}

TEST(SheetPages, DependentChecksFollowTheirControllingCheck) {
    // All four combinations show that the dependent check's enabled state follows only its
    // controlling check, whatever the dependent check holds.
    for (bool controlling : {false, true}) {
        for (bool dependent : {false, true}) {
            DecryptionPageData data;
            data.autoCreateFolder = controlling;
            data.noDoubledFolder = dependent;
            // confirmOverwrite controls skipWhenNotOlder in the same way that autoCreateFolder
            // controls noDoubledFolder.
            data.confirmOverwrite = controlling;
            data.skipWhenNotOlder = dependent;
            EXPECT_EQ(IsNoDoubledFolderEnabled(data), controlling);
            EXPECT_EQ(IsSkipWhenNotOlderEnabled(data), controlling);
        }
    }
    PasswordPageData password;
    for (bool ask : {false, true}) {
        password.askAtStart = ask;
        EXPECT_EQ(ArePasswordControlsEnabled(password), ask);
    }
}

TEST(SheetPages, EncryptionPageModifiedState) {
    struct Case {
        const char* name;
        int32_t storedFormat;
        std::function<void(EncryptionPageData&)> edit;
        bool modified;
    };
    // A stored format of 0 counts as modified with no edit. The page shows the current item, and
    // committing it stores 2, as FormatItemStoresItsVersion checks.
    const Case cases[] = {
        {"format never chosen", 0, [](EncryptionPageData&) {}, true},
        {"current format kept", 2, [](EncryptionPageData&) {}, false},
        {"legacy format kept", 1, [](EncryptionPageData&) {}, false},
        {"legacy chosen", 2, [](EncryptionPageData& d) { d.formatItem = kLegacyFormatItem; }, true},
        {"current chosen", 1, [](EncryptionPageData& d) { d.formatItem = kCurrentFormatItem; }, true},
        {"other type", 2, [](EncryptionPageData& d) { d.output.type = CSettings::kOriginalFolder; }, true},
        {"folder typed", 2, [](EncryptionPageData& d) { d.output.folder = u"C:\\out"; }, true},
    };
    for (const Case& c : cases) {
        CSettings reference;
        reference.EncodeVertion = c.storedFormat;
        EncryptionPageData data = ReadEncryptionPage(reference);
        c.edit(data);
        // Each case reads a fresh record, applies its one edit, then compares the page against
        // that same record.
        EXPECT_EQ(IsEncryptionPageModified(data, reference), c.modified) << c.name;
    }
}

// No radio checked (-1) counts as the given folder, 0. Against a stored 0 it is unchanged. Against
// a stored 7 it is a change, and commit then stores 0.
TEST(SheetPages, NoRadioCheckedCountsAsTheGivenFolder) {
    CSettings reference;
    reference.EncFileOutputType = CSettings::kOutputFolder;
    reference.EncodeVertion = 2;
    EncryptionPageData data = ReadEncryptionPage(reference);
    data.output.type = -1;
    // -1 compared with the stored kOutputFolder reads as unchanged.
    EXPECT_FALSE(IsEncryptionPageModified(data, reference));
    reference.EncFileOutputType = 7;
    EXPECT_TRUE(IsEncryptionPageModified(data, reference));
    CSettings working = reference;
    // The commit reports a change because 7 differs from the 0 it writes.
    EXPECT_TRUE(CommitEncryptionPage(data, working));
    EXPECT_EQ(working.EncFileOutputType, CSettings::kOutputFolder);
}

TEST(SheetPages, DecryptionPageModifiedByEachField) {
    const std::function<void(DecryptionPageData&)> edits[] = {
        [](DecryptionPageData& d) { d.output.type = CSettings::kAskOnStart; },
        [](DecryptionPageData& d) { d.output.folder = u"D:\\"; },
        [](DecryptionPageData& d) { d.autoCreateFolder = false; },
        [](DecryptionPageData& d) { d.noDoubledFolder = false; },
        [](DecryptionPageData& d) { d.confirmOverwrite = false; },
        [](DecryptionPageData& d) { d.skipWhenNotOlder = true; },
    };
    // The unedited page of a default record is not modified, so each edit below is the only thing
    // that makes the change.
    const CSettings reference;
    EXPECT_FALSE(IsDecryptionPageModified(ReadDecryptionPage(reference), reference));
    int index = 0;
    for (const auto& edit : edits) {
        DecryptionPageData data = ReadDecryptionPage(reference);
        edit(data);
        EXPECT_TRUE(IsDecryptionPageModified(data, reference)) << "edit " << index;
        CSettings working = reference;
        // After the commit the working copy matches the page data, so the same data no longer
        // reads as modified. This holds only if Commit writes every field that
        // IsDecryptionPageModified compares.
        EXPECT_TRUE(CommitDecryptionPage(data, working)) << "edit " << index;
        EXPECT_FALSE(IsDecryptionPageModified(data, working)) << "edit " << index;
        ++index;
    }
}

// Unchecking autoCreateFolder disables noDoubledFolder, but the commit keeps that check's stored 1
// rather than forcing it to 0.
TEST(SheetPages, UncheckedControllerKeepsTheDependentValue) {
    const CSettings reference;
    DecryptionPageData data = ReadDecryptionPage(reference);
    data.autoCreateFolder = false;
    CSettings working = reference;
    EXPECT_TRUE(CommitDecryptionPage(data, working));
    EXPECT_EQ(working.AutoCreateFolder, 0);
    EXPECT_EQ(working.DoubleCreateFolder, 1);
}

TEST(SheetPages, FormatItemStoresItsVersion) {
    struct Case {
        int32_t stored;
        int item;
        int32_t expected;
        bool changed;
    };
    // The current item stores 2 and the legacy item stores 1. changed is true only when the stored
    // value differs, so a stored 0 becomes a change for either item.
    const Case cases[] = {
        {0, kCurrentFormatItem, 2, true}, {0, kLegacyFormatItem, 1, true}, {2, kLegacyFormatItem, 1, true},
        {1, kCurrentFormatItem, 2, true}, {2, kCurrentFormatItem, 2, false}, {1, kLegacyFormatItem, 1, false},
    };
    for (const Case& c : cases) {
        CSettings working;
        working.EncodeVertion = c.stored;
        EncryptionPageData data = ReadEncryptionPage(working);
        data.formatItem = c.item;
        EXPECT_EQ(CommitEncryptionPage(data, working), c.changed) << c.stored << "/" << c.item;
        EXPECT_EQ(working.EncodeVertion, c.expected) << c.stored << "/" << c.item;
    }
}

// Committing a folder writes the wide path and recomputes its ANSI twin, replacing "stale" in both
// members. A folder with no code-page form gives an empty ANSI twin.
TEST(SheetPages, FolderCommitKeepsTheCodePageTwinInStep) {
    struct Case {
        std::u16string folder;
        std::string ansi;
    };
    const Case cases[] = {
        {u"C:\\out", "C:\\out"},
        {kJapaneseFolder, kJapaneseFolderAnsi},
        {kFolderOutsideCodePage, ""},
        {u"", ""},
    };
    for (const Case& c : cases) {
        CSettings working;
        working.EncFileOutputPath = "stale";
        working.EncFileOutputPathW = u"stale";
        working.DecFileOutputPath = "stale";
        working.DecFileOutputPathW = u"stale";
        EncryptionPageData encryption = ReadEncryptionPage(working);
        encryption.output.folder = c.folder;
        DecryptionPageData decryption = ReadDecryptionPage(working);
        decryption.output.folder = c.folder;
        // Both commits report a change because every case differs from "stale".
        EXPECT_TRUE(CommitEncryptionPage(encryption, working));
        EXPECT_TRUE(CommitDecryptionPage(decryption, working));
        EXPECT_EQ(working.EncFileOutputPathW, c.folder);
        EXPECT_EQ(working.EncFileOutputPath, c.ansi);
        EXPECT_EQ(working.DecFileOutputPathW, c.folder);
        EXPECT_EQ(working.DecFileOutputPath, c.ansi);
    }
}

// With nothing changed, the commit returns false and leaves the ANSI twin alone, so a loaded ANSI
// value that does not match the wide text survives.
TEST(SheetPages, UnchangedFolderLeavesTheAnsiTwinAlone) {
    CSettings working;
    // EncodeVertion is set to 2 so the format item reads as unchanged; with 0 the commit would
    // report a change.
    working.EncodeVertion = 2;
    working.EncFileOutputPathW = u"C:\\out";
    working.EncFileOutputPath = "C:\\OUT-as-loaded";
    EXPECT_FALSE(CommitEncryptionPage(ReadEncryptionPage(working), working));
    EXPECT_EQ(working.EncFileOutputPath, "C:\\OUT-as-loaded");
}

// The checks run only while askAtStart is on. An empty password gives kPasswordRequired even when
// the confirmation is filled in. A differing confirmation, including a difference in letter case
// only, gives kPasswordMismatch, and 0 means accepted.
TEST(SheetPages, PasswordChecks) {
    struct Case {
        bool ask;
        std::string password, confirmation;
        unsigned message;
    };
    const Case cases[] = {
        {false, "", "", 0},
        {false, "a", "b", 0},
        {true, "", "", StringId::kPasswordRequired},
        {true, "", "x", StringId::kPasswordRequired},
        {true, "abc", "abd", StringId::kPasswordMismatch},
        {true, "abc", "ABC", StringId::kPasswordMismatch},
        {true, "abc", "abc", 0},
    };
    for (const Case& c : cases) {
        PasswordPageData data;
        data.askAtStart = c.ask;
        data.password = c.password;
        data.confirmation = c.confirmation;
        EXPECT_EQ(CheckPasswordPage(data), c.message) << c.ask << " " << c.password << "/" << c.confirmation;
    }
}

TEST(SheetPages, PasswordPageModifiedState) {
    struct Case {
        const char* name;
        std::function<void(PasswordPageData&)> edit;
        bool modified;
    };
    const Case cases[] = {
        {"nothing", [](PasswordPageData&) {}, false},
        {"switched off", [](PasswordPageData& d) { d.askAtStart = false; }, true},
        {"use for encryption", [](PasswordPageData& d) { d.useForEncryption = true; }, true},
        {"confirmation differs", [](PasswordPageData& d) { d.confirmation = "other"; }, true},
        {"both edits new", [](PasswordPageData& d) { d.password = d.confirmation = "new"; }, true},
        {"comment", [](PasswordPageData& d) { d.commentW = u"\u30e1\u30e2"; }, true},
    };
    CSettings reference;
    // Reading a record that has a password fills both the password and the confirmation with it.
    reference.IsOpenPassword = 1;
    reference.AppOpenPassword = "secret";
    for (const Case& c : cases) {
        PasswordPageData data = ReadPasswordPage(reference);
        EXPECT_EQ(data.password, "secret");
        EXPECT_EQ(data.confirmation, "secret");
        c.edit(data);
        // A confirmation that differs from the stored password counts as a change on its own, as
        // does a matching pair of new text.
        EXPECT_EQ(IsPasswordPageModified(data, reference), c.modified) << c.name;
    }
}

// Switching askAtStart off stores an empty password whatever was typed. Keeping the same text
// reports no change, and a new text containing "=" is stored as typed.
TEST(SheetPages, PasswordCommit) {
    struct Case {
        const char* name;
        bool ask;
        std::string typed;
        std::string stored;
        bool changed;
    };
    const Case cases[] = {
        {"switched off clears the password", false, "secret", "", true},
        {"kept", true, "secret", "secret", false},
        {"replaced", true, "new=one", "new=one", true},
    };
    for (const Case& c : cases) {
        CSettings working;
        working.IsOpenPassword = 1;
        working.AppOpenPassword = "secret";
        PasswordPageData data = ReadPasswordPage(working);
        data.askAtStart = c.ask;
        data.password = data.confirmation = c.typed;
        EXPECT_EQ(CommitPasswordPage(data, working), c.changed) << c.name;
        EXPECT_EQ(working.AppOpenPassword, c.stored) << c.name;
        // IsOpenPassword stores the ask check as 1 or 0.
        EXPECT_EQ(working.IsOpenPassword, c.ask ? 1 : 0) << c.name;
    }
}

// The comment commit works like the folder commit: CommentW takes the text, and Comment takes its
// code-page form or empty when there is none.
TEST(SheetPages, CommentCommitKeepsTheCodePageTwinInStep) {
    struct Case {
        std::u16string comment;
        std::string ansi;
    };
    // The second case expects the same bytes as kJapaneseFolderAnsi for the same two characters.
    const Case cases[] = {{u"memo", "memo"}, {u"\u51fa\u529b", "\x8f\x6f\x97\xcd"}, {u"key \U0001F512", ""}};
    for (const Case& c : cases) {
        CSettings working;
        working.Comment = "old";
        working.CommentW = u"old";
        PasswordPageData data = ReadPasswordPage(working);
        data.commentW = c.comment;
        EXPECT_TRUE(CommitPasswordPage(data, working));
        EXPECT_EQ(working.CommentW, c.comment);
        EXPECT_EQ(working.Comment, c.ansi);
    }
}

// The page limits are read through the key table, so the sheet and the settings file use the same
// numbers.
TEST(SheetPages, LimitsComeFromTheKeyTable) {
    const SettingsSchema::SettingsKey* password = SettingsSchema::FindKey("AppOpenPassword");
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(PageLimits::PasswordCharacters(), password->maxCharacters);
    EXPECT_EQ(PageLimits::PasswordCharacters(), 63u);
    for (const char* name : {"EncFileOutputType", "DecFileOutputType"}) {
        const SettingsSchema::SettingsKey* key = SettingsSchema::FindKey(name);
        ASSERT_NE(key, nullptr);
        for (int32_t type : {-1, 0, 1, 2, 3, 4}) {
            // IsInRange takes the member pointer and must agree with the key's own InRange for
            // values below, inside and above 0..3.
            EXPECT_EQ(PageLimits::IsInRange(key->integer, type), key->InRange(type)) << name << " " << type;
        }
    }
}

}  // namespace
