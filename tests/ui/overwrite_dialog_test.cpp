// The overwrite question as a real window, alone and inside real decryption jobs: its texts
// and icons, the existing file read again, the five answers and the close box, and what
// each answer does to the files in the output folder.
#include <gtest/gtest.h>

#include "app/overwrite_dialog_win32.h"
#include "app/overwrite_text.h"
#include "engine/engine_api.h"
#include "legacy/legacy_engine_api.h"
#include "dialog_runner.h"
#include "job_dialog_fixtures.h"
#include "legacy/ansi_code_page.h"
#include "platform/utf.h"
#include "res/string_ids.h"
#include "settings/text_format.h"
#include "window_driver.h"

namespace {

using namespace UiTest;
using TestSupport::TempFolder;

// Builds the record the engine reports for an entry: only the size and the last-write time are
// set, and the time is fixed so the descriptions made from it are the same on every run.
SLTDLibV2::AttributeData Stored(uint64_t size) {
    SLTDLibV2::AttributeData data;
    data.SetSize(size);
    data.lastWrite = SLTDLibV2::FileTime::FromValue(133'000'000'000'000'000ULL);  // 2022
    return data;
}

// The texts and icons of the dialog, checked from the driver thread.
Step ExpectShows(const std::u16string& question, const std::u16string& existing, const std::u16string& stored) {
    // Each mismatch throws a DriverError naming the field. For the existing-file description, the
    // text the dialog actually shows is added as UTF-8.
    return Custom([=](HWND dialog) {
        if (ItemText(dialog, IDC_OVERWRITE_QUESTION) != question) throw DriverError("question text");
        if (ItemText(dialog, IDC_EXISTING_DESCRIPTION) != existing) {
            throw DriverError("existing description: " + Platform::ToUtf8(ItemText(dialog, IDC_EXISTING_DESCRIPTION)));
        }
        if (ItemText(dialog, IDC_NEW_DESCRIPTION) != stored) throw DriverError("new description");
        // STM_GETICON gives 0 when a static control holds no icon, so each of the three icon
        // controls must have one set.
        for (int id : {IDC_WARNING_ICON, IDC_EXISTING_ICON, IDC_NEW_ICON}) {
            if (SendDlgItemMessageW(dialog, id, STM_GETICON, 0, 0) == 0) throw DriverError("icon " + std::to_string(id));
        }
    });
}

// One button to press, whether the dialog is built wide or ANSI, and the result DoModal must
// return for it.
struct AnswerCase {
    const char* name;
    bool wide;
    Step action;
    INT_PTR expected;
};

TEST(OverwriteDialog, ShowsBothFilesAndEndsWithTheButtonsAnswer) {
    TempFolder folder;
    // A non-ASCII name, so the ANSI cases take it through the code page conversion, while the
    // expected question stays the wide text for both kinds.
    const std::u16string path = folder.Join(u"報告.txt");
    TestSupport::WriteFileBytes(path, std::string(1023, 'x'));
    // The engine's record says otherwise: the dialog reads the file again.
    const SLTDLibV2::AttributeData fromEngine = Stored(77);
    // now is built the way the dialog's reread of the file should see it: 1023 bytes and the
    // file's real last-write time, split into FILETIME's low and high halves. FileDescription(now)
    // is then the text expected for the existing file.
    SLTDLibV2::AttributeData now;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(W(path).c_str(), GetFileExInfoStandard, &data));
    now.SetSize(1023);
    now.lastWrite = {data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime};
    const std::u16string question = FormatW(StringId::kOverwriteQuestion, {path});
    const std::u16string existing = FileDescription(now);
    // Worked count: "1023" (4 code units) plus "バイト" (3) plus the newline (1) is 8. So the
    // description must open with the byte count and unit on a line of their own.
    ASSERT_EQ(existing.substr(0, 8), u"1023バイト\n");
    // 5ULL << 30 is 5 × 2^30 = 5,368,709,120 bytes, more than 32 bits can hold.
    const std::u16string stored = FileDescription(Stored(5ULL << 30));

    // Results 1 to 4 stand for the four answer buttons, and 0 for both cancel and the close box.
    // The wide flag varies across cases so both SetQuestion overloads get used.
    const AnswerCase cases[] = {
        {"yes", true, Click(IDYES), 1},
        {"yes to all", true, Click(IDC_YES_TO_ALL), 2},
        {"no", true, Click(IDNO), 3},
        {"no to all", false, Click(IDC_NO_TO_ALL), 4},
        {"cancel", false, Click(IDCANCEL), 0},
        {"close box", true, Custom([](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }), 0},
    };
    for (const AnswerCase& c : cases) {
        // A new dialog for each case, since each run ends in its own DoModal.
        COverwriteDlg dialog(c.wide, nullptr);
        if (c.wide) {
            dialog.SetQuestion(path, fromEngine, Stored(5ULL << 30));
        } else {
            // The ANSI overload gets the path converted to the code page. It gets the same engine
            // record (size 77) and stored record as the wide one.
            dialog.SetQuestion(SLTDLibV1::AnsiCodePage::FromWide(path), fromEngine, Stored(5ULL << 30));
        }
        std::vector<Step> steps = {ExpectShows(question, existing, stored), c.action};
        // Only the yes case inserts a picture. It is taken after the texts are checked and before
        // the click, so one picture of the open question is saved.
        if (c.expected == 1) steps.insert(steps.begin() + 1, Picture("overwrite_dialog"));
        const RunOutcome outcome = RunDialog(dialog, IDC_OVERWRITE_QUESTION, steps);
        // An empty failure means every step ran. The case name marks which answer went wrong.
        EXPECT_EQ(outcome.failure, "") << c.name;
        EXPECT_EQ(outcome.result, c.expected) << c.name;
    }
}

// A container of two files decrypted by the real engine into a folder that holds older
// copies of both, answering every overwrite question with one button.
class OverwriteDuringDecryption : public ::testing::Test {
protected:
    // The inputs a.txt and b.txt hold "new a" and "new b". The same two files go into a current
    // container and a legacy one, so every case can run against both engines.
    void SetUp() override {
        TestSupport::WriteFileBytes(folder.Join(u"a.txt"), "new a");
        TestSupport::WriteFileBytes(folder.Join(u"b.txt"), "new b");
        // Paths are quoted, so the temporary folder's path may hold spaces. RunJob returning 0 is
        // taken as success.
        const std::u16string command = u"a -etAES -ekl16 -ebl16 -p\"pw\" \"" + Container() + u"\" \"" +
                                       folder.Join(u"a.txt") + u"\" \"" + folder.Join(u"b.txt") + u"\"";
        ASSERT_EQ(SLTDLibV2::RunJob(command.c_str()), 0);
        using SLTDLibV1::AnsiCodePage::FromWide;
        // The legacy engine takes narrow strings, so each path is converted to the ANSI code page
        // before it is quoted into the command.
        const std::string legacy = "a -p\"pw\" \"" + FromWide(LegacyContainer()) + "\" \"" + FromWide(folder.Join(u"a.txt")) +
                                   "\" \"" + FromWide(folder.Join(u"b.txt")) + "\"";
        ASSERT_EQ(SLTDLibV1::RunJob(legacy.c_str()), 0);
        CreateDirectoryW(W(Out()).c_str(), nullptr);
        TestSupport::WriteFileBytes(Out() + u"\\a.txt", "old a");
        TestSupport::WriteFileBytes(Out() + u"\\b.txt", "old b");
    }

    std::u16string Container() const { return folder.Join(u"two.lock"); }
    std::u16string LegacyContainer() const { return folder.Join(u"two-legacy.lock"); }
    std::u16string Out() const { return folder.Join(u"out"); }

    TempFolder folder;
};

// Answers the next overwrite question with the button.
Step Answer(int button) {
    return Custom([button](HWND) {
        // Waits for the next question window of this process, posts the click, then waits for that
        // window to close. Without the last wait, a following Answer could find the same window
        // again and click it twice.
        HWND question = WaitForDialogWith(GetCurrentProcessId(), IDC_OVERWRITE_QUESTION);
        PostClick(question, button);
        WaitUntilGone(question);
    });
}

struct DecryptAnswerCase {
    const char* name;
    std::vector<Step> steps;
    std::string a, b;
};

TEST_F(OverwriteDuringDecryption, EachAnswerLeavesTheFilesItSays) {
    // The two "to all" cases hold one step each: the test expects that single answer to settle the
    // second file with no second question. Cancel also expects a message box with the kJobStopped
    // string, and both old files untouched.
    const DecryptAnswerCase cases[] = {
        {"yes, yes", {Answer(IDYES), Answer(IDYES)}, "new a", "new b"},
        {"no, no", {Answer(IDNO), Answer(IDNO)}, "old a", "old b"},
        {"yes, no", {Answer(IDYES), Answer(IDNO)}, "new a", "old b"},
        {"yes to all", {Answer(IDC_YES_TO_ALL)}, "new a", "new b"},
        {"no to all", {Answer(IDC_NO_TO_ALL)}, "old a", "old b"},
        {"cancel stops the job", {Answer(IDCANCEL), ExpectBoxId(StringId::kJobStopped)}, "old a", "old b"},
    };
    // Every case runs twice, first through the current engine and container, then through the
    // legacy ones. The legacy runs carry " (legacy)" in their failure names.
    for (const bool wide : {true, false}) {
        for (const DecryptAnswerCase& c : cases) {
            // Rewritten before each run, so what an earlier case wrote cannot decide this one's
            // outcome.
            TestSupport::WriteFileBytes(Out() + u"\\a.txt", "old a");
            TestSupport::WriteFileBytes(Out() + u"\\b.txt", "old b");
            // The output folder goes in with -edir. The container is the current or legacy one,
            // following the loop's flag.
            const std::u16string command = u"e -p\"pw\" -edir\"" + Out() + u"\" -ao0 -edo0 \"" +
                                           (wide ? Container() : LegacyContainer()) + u"\"";
            // The legacy engine gets the whole command converted to the ANSI code page.
            std::unique_ptr<CJobEngine> engine = wide ? MakeCurrentJobEngine(command)
                                                      : MakeLegacyJobEngine(SLTDLibV1::AnsiCodePage::FromWide(command));
            CDecryptProgressDlg dialog(std::move(engine), nullptr);
            const RunOutcome outcome = RunDialog(dialog, IDC_DECRYPT_ENTRY_LABEL, c.steps);
            const std::string name = std::string(c.name) + (wide ? "" : " (legacy)");
            EXPECT_EQ(outcome.failure, "") << name;
            EXPECT_EQ(TestSupport::ReadFileBytes(Out() + u"\\a.txt"), c.a) << name;
            EXPECT_EQ(TestSupport::ReadFileBytes(Out() + u"\\b.txt"), c.b) << name;
        }
    }
}

}  // namespace
