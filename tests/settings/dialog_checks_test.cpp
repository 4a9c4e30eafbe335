// The checks behind the OK buttons of the password and output-folder dialogs, and the
// choice of comment to show; the unlock check runs against real containers of both formats.
#include <gtest/gtest.h>

#include "engine/container_queries.h"
#include "legacy/legacy_engine_api.h"
#include "res/string_ids.h"
#include "settings/dialogs/dialog_data.h"
#include "support/container_files.h"

namespace {

// The stored password is compared as raw bytes, with no case folding or trimming. A result of 0
// means no message, that is, the check passed. An empty stored password accepts an empty entry.
TEST(DialogChecks, TheApplicationPasswordMustMatchByteForByte) {
    struct Case {
        std::string expected, typed;
        unsigned message;
    };
    const Case cases[] = {
        {"Secret", "Secret", 0},
        {"Secret", "secret", StringId::kWrongPassword},
        {"Secret", "Secret ", StringId::kWrongPassword},
        {"Secret", "", StringId::kWrongPassword},
        {"\x83\x70\x83\x58", "\x83\x70\x83\x58", 0},  // double-byte text in code page 932
        {"", "", 0},
    };
    for (const Case& c : cases) {
        AppPasswordData data;
        data.expected = c.expected;
        data.typed = c.typed;
        EXPECT_EQ(CheckAppPassword(data), c.message) << c.expected << " / " << c.typed;
    }
}

// An empty password gives kPasswordRequired whatever the confirmation holds. Otherwise the two
// must match exactly, case and trailing spaces included.
TEST(DialogChecks, ANewPasswordIsRequiredBeforeItIsCompared) {
    struct Case {
        std::string password, confirmation;
        std::u16string passwordW, confirmationW;
        unsigned message;
    };
    const Case cases[] = {
        {"", "", u"", u"", StringId::kPasswordRequired},
        {"", "x", u"", u"x", StringId::kPasswordRequired},
        {"abc", "abd", u"abc", u"abd", StringId::kPasswordMismatch},
        {"abc", "abc ", u"abc", u"abc ", StringId::kPasswordMismatch},
        {"abc", "ABC", u"abc", u"ABC", StringId::kPasswordMismatch},
        {"abc", "", u"abc", u"", StringId::kPasswordMismatch},
        // Two characters the code page turns into the same "?" still differ in UTF-16.
        {"?", "?", u"한", u"국", StringId::kPasswordMismatch},
        {"abc", "abc", u"abc", u"abc", 0},
    };
    // Both forms of each text are filled in, as the dialog would fill them. The case with equal
    // ANSI forms but different wide forms shows that the wide pair is compared.
    for (const Case& c : cases) {
        NewPasswordData data;
        data.password = c.password;
        data.confirmation = c.confirmation;
        data.passwordW = c.passwordW;
        data.confirmationW = c.confirmationW;
        EXPECT_EQ(CheckNewPassword(data), c.message) << c.password << " / " << c.confirmation;
    }
}

// The wide flag picks which folder text must be non-empty: the wide form when it is set, the ANSI
// form otherwise. The other form is ignored, and the folder is not checked on disk, so a path that
// does not exist still passes.
TEST(DialogChecks, TheOutputFolderMustNotBeEmptyInTheCallersForm) {
    struct Case {
        bool wide;
        std::string folder;
        std::u16string folderW;
        unsigned message;
    };
    const Case cases[] = {
        {true, "", u"", StringId::kOutputFolderRequired},
        {true, "C:\\out", u"", StringId::kOutputFolderRequired},
        {true, "", u"C:\\out", 0},
        {false, "", u"C:\\out", StringId::kOutputFolderRequired},
        {false, "C:\\out", u"", 0},
        {true, "", u"Z:\\does\\not\\exist", 0},
    };
    for (const Case& c : cases) {
        OutputFolderData data;
        data.wide = c.wide;
        data.folder = c.folder;
        data.folderW = c.folderW;
        EXPECT_EQ(CheckOutputFolder(data), c.message) << c.wide << " " << c.folder;
    }
}

// A non-empty ANSI comment is chosen even when a wide one exists. With the ANSI comment empty, a
// non-empty wide comment is chosen. With both empty, none is shown.
TEST(DialogChecks, TheCommentShownIsTheAnsiOneThenTheWideOne) {
    EXPECT_EQ(ChooseComment("a", u"b"), CommentToShow::kAnsi);
    EXPECT_EQ(ChooseComment("", u"b"), CommentToShow::kWide);
    EXPECT_EQ(ChooseComment("", u""), CommentToShow::kNone);
}

// Builds one container of each format in a temporary folder, both with the password pw, and opens
// each through its own engine. The legacy engine is given an ANSI path converted from the wide
// one.
TEST(DialogChecks, UnlockingAsksTheEngineOfTheContainersFormatWithItsOwnTextForm) {
    TestSupport::TempFolder folder;
    const std::u16string current = folder.Join(u"current.lock"), legacy = folder.Join(u"legacy.lock");
    ASSERT_TRUE(TestSupport::MakeCurrentContainer(current, folder.Join(u"a.txt"), u"pw"));
    ASSERT_TRUE(TestSupport::MakeLegacyContainer(legacy, folder.Join(u"b.txt"), "pw"));
    void* currentHandle = SLTDLibV2::OpenContainer(current.c_str());
    void* legacyHandle = SLTDLibV1::OpenContainer(SLTDLibV1::AnsiCodePage::FromWide(legacy).c_str());
    ASSERT_NE(currentHandle, nullptr);
    ASSERT_NE(legacyHandle, nullptr);

    struct Case {
        const char* name;
        void* handle;
        uint16_t format;
        std::string password;
        std::u16string passwordW;
        unsigned message;
    };
    // Each format reads only its own password form. The current format ignores the ANSI text and
    // the legacy format ignores the wide one, so filling in only the other form fails. A format
    // code that matches neither format is refused, even with the right password in both forms.
    const Case cases[] = {
        {"current, right", currentHandle, kCurrentFormatCode, "", u"pw", 0},
        {"current, wrong case", currentHandle, kCurrentFormatCode, "pw", u"PW", StringId::kWrongPassword},
        {"current reads the wide form", currentHandle, kCurrentFormatCode, "pw", u"", StringId::kWrongPassword},
        {"legacy, right", legacyHandle, kLegacyFormatCode, "pw", u"", 0},
        {"legacy, wrong", legacyHandle, kLegacyFormatCode, "px", u"pw", StringId::kWrongPassword},
        {"legacy reads the ANSI form", legacyHandle, kLegacyFormatCode, "", u"pw", StringId::kWrongPassword},
        {"unknown format", currentHandle, 0, "pw", u"pw", StringId::kWrongPassword},
    };
    for (const Case& c : cases) {
        UnlockPasswordData data;
        data.container = c.handle;
        data.formatCode = c.format;
        data.password = c.password;
        data.passwordW = c.passwordW;
        EXPECT_EQ(CheckUnlockPassword(data), c.message) << c.name;
    }
    // Both handles are shared by every case, so they are closed once, after the loop.
    SLTDLibV2::CloseContainer(currentHandle);
    SLTDLibV1::CloseContainer(legacyHandle);
}

}  // namespace
