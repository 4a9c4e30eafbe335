// Vaultrix2.exe itself, started with arguments: what a user sees when the command line
// cannot be handled, a run that ends quietly, and a second settings-mode start.
#include <gtest/gtest.h>

#include "app/error_text.h"
#include "app/system_error_text.h"
#include "platform/os_error.h"
#include "platform/utf.h"
#include "program_process.h"
#include "res/dialog_ids.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"
#include "support/container_files.h"
#include "window_driver.h"
#include "window_picture.h"

namespace {

using namespace UiTest;
using TestSupport::TempFolder;

// How long a run that shows nothing may take to end (a Wine process start takes seconds).
constexpr DWORD kQuietRunMilliseconds = 15000;

// Each test gets its own temporary folder with its own copy of the program, so runs never share a
// settings file.
class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The inputs the tests name: two plain files, one with a name outside code page 932, a
        // container header with version 3, and a current-format container made from in.txt with
        // password pw.
        TestSupport::WriteFileBytes(folder.Join(u"plain.txt"), "plain text");
        TestSupport::WriteFileBytes(folder.Join(u"한국.txt"), "plain text");
        TestSupport::WriteContainerHeader(folder.Join(u"other.lock"), 3);
        ASSERT_TRUE(TestSupport::MakeCurrentContainer(folder.Join(u"current.lock"), folder.Join(u"in.txt"), u"pw"));
    }

    // Runs the program and expects exactly one message box with `text`, without owner; after
    // OK the program ends with exit code 0.
    void ExpectOneMessage(const std::vector<std::u16string>& arguments, const std::u16string& text,
                          const std::string& picture = {}) {
        ProgramRun run(program.Path(), arguments);
        ASSERT_TRUE(run.Started());
        try {
            // The box must appear within 20 s; a timeout throws DriverError, which the catch below
            // turns into a test failure.
            HWND box = WaitForMessageBox(run.ProcessId(), nullptr, 20000);
            // Both sides are compared as UTF-8 so that a mismatch prints readable text.
            EXPECT_EQ(Platform::ToUtf8(MessageBoxText(box)), Platform::ToUtf8(text));
            EXPECT_EQ(TextOf(box), LoadResourceStringW(StringId::kProductName));
            EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
            EXPECT_EQ(DialogWindows(run.ProcessId()).size(), 1u) << "one message box only";
            if (!picture.empty()) {
                EXPECT_TRUE(SaveWindowPicture(box, picture));
            }
            // IDOK is posted rather than sent so the test does not block inside the program's
            // message handling.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // A second box would keep the program from ending.
            EXPECT_EQ(run.WaitForExit(kQuietRunMilliseconds), 0u);
        } catch (const DriverError& error) {
            ADD_FAILURE() << error.what();
        }
    }

    void ExpectQuietEnd(const std::vector<std::u16string>& arguments) {
        ProgramRun run(program.Path(), arguments);
        ASSERT_TRUE(run.Started());
        try {
            // An exit with code 0 in time means no window held the program open.
            EXPECT_EQ(run.WaitForExit(kQuietRunMilliseconds), 0u);
        } catch (const DriverError& error) {
            ADD_FAILURE() << error.what() << " (a window was shown?)";
        }
    }

    void UseLegacyFormat() {
        CSettings settings;
        // An EncodeVertion of 1 selects the legacy format for every later run of this copy.
        settings.EncodeVertion = 1;
        program.WriteSettings(settings);
    }

    // Members are built in declaration order, so the folder exists before the program is copied
    // into it.
    TempFolder folder;
    ProgramCopy program{folder};
};

TEST_F(ProgramStartTest, AMissingPathShowsTheSystemTextThePathAndTheLongPathAdvice) {
    const std::u16string missing = folder.Join(u"missing.txt");
    // The first path is missing, so the text is the system's file-not-found description with that
    // path and the long-path advice.
    ExpectOneMessage({missing, folder.Join(u"plain.txt")},
                     ComposeFileAccessMessageW(SystemErrorDescriptionW(Platform::WinError::kFileNotFound), missing,
                                               FileAccessAdvice::kLongPath),
                     "message_missing_path");
}

TEST_F(ProgramStartTest, AFileWithTheMagicAndAnotherVersionShowsString149) {
    ExpectOneMessage({folder.Join(u"other.lock")}, LoadResourceStringW(StringId::kOtherVersion));
}

TEST_F(ProgramStartTest, TheLegacyFormatRefusesCurrentContainersAndNamesOutsideCodePage932) {
    // The settings are written once, so both runs below start in the legacy format.
    UseLegacyFormat();
    // The legacy format refuses to add to a current-format container and shows the other-version
    // text.
    ExpectOneMessage({u"-e", folder.Join(u"plain.txt"), folder.Join(u"current.lock")},
                     LoadResourceStringW(StringId::kOtherVersion));
    // The second name cannot be held in code page 932, which the legacy format needs.
    ExpectOneMessage({folder.Join(u"plain.txt"), folder.Join(u"한국.txt")},
                     LoadResourceStringW(StringId::kLegacyUnicodeName), "message_legacy_name");
}

TEST_F(ProgramStartTest, AnEncryptSwitchWithoutAnyPathEndsQuietly) { ExpectQuietEnd({u"-e"}); }

TEST_F(ProgramStartTest, AnUnreadableSettingsFileIsReportedAndTheRunGoesOn) {
    // 48 bytes of 'x' cannot be read as settings; the message has no system text and no advice,
    // and after OK the run still ends with code 0.
    TestSupport::WriteFileBytes(folder.Join(u"Vaultrix2.dat"), std::string(48, 'x'));
    ExpectOneMessage({u"/E"}, ComposeFileAccessMessageW({}, folder.Join(u"Vaultrix2.dat"), FileAccessAdvice::kNone));
}

TEST_F(ProgramStartTest, ASecondSettingsStartBringsTheFirstWindowForwardAndEnds) {
    CSettings settings;
    // A start password makes the first run wait in its password dialog, keeping it alive while the
    // second run starts.
    settings.IsOpenPassword = 1;
    settings.AppOpenPassword = "pw";
    program.WriteSettings(settings);

    ProgramRun first(program.Path(), {});
    ASSERT_TRUE(first.Started());
    try {
        HWND password = WaitForDialogWith(first.ProcessId(), IDC_PASSWORD, 20000);
        EXPECT_EQ(TextOf(password), LoadResourceStringW(StringId::kProductName));

        // The test takes the foreground with its own window, so a later change to the password
        // dialog can only come from the second start.
        ForegroundWindow mine;
        PumpFor(200);
        ASSERT_EQ(GetForegroundWindow(), mine.Handle()) << "the test could not take the foreground";

        ProgramRun second(program.Path(), {});
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.WaitForExit(kQuietRunMilliseconds), 0u);
        EXPECT_TRUE(DialogWindows(second.ProcessId()).empty());

        // The first instance may come forward only after the second has ended, so this polls for
        // up to 5 s while pumping messages.
        const ULONGLONG deadline = GetTickCount64() + 5000;
        while (GetForegroundWindow() != password && GetTickCount64() < deadline) PumpFor(20);
        EXPECT_EQ(GetForegroundWindow(), password) << "the first instance was not brought forward";

        // Cancel in the password dialog ends the first run, with exit code 0.
        PostMessageW(password, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(first.WaitForExit(kQuietRunMilliseconds), 0u);
    } catch (const DriverError& error) {
        ADD_FAILURE() << error.what();
    }
}

}  // namespace
