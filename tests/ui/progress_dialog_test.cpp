// The progress dialogs as real windows: bar positions and replies for scripted reports,
// real jobs of both engines with their bars, Cancel and failures with the message owned by
// the dialog, and an older container that survives a stopped or failed re-encryption.
#include <gtest/gtest.h>

#include "app/error_text.h"
#include "dialog_runner.h"
#include "engine/engine_api.h"
#include "engine/progress_records.h"
#include "job_dialog_fixtures.h"
#include "legacy/ansi_code_page.h"
#include "legacy/legacy_notifier.h"
#include "platform/utf.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"
#include "window_driver.h"

namespace {

using namespace UiTest;
using TestSupport::TempFolder;

TEST(EncryptProgressDialog, MovesBarsByTheRuleAndRepliesCancelAfterCancel) {
    using Record = SLTDLibV2::EncryptProgressRecord;
    // Encryption records hold container, entry, job size, job done, entry size and entry done;
    // half gives 25 of 50, so both bars read 50.
    const Record begin{u"C:\\out.lock", nullptr, 50, 0, 0, 0};
    const Record item{u"C:\\out.lock", u"C:\\a.txt", 50, 0, 50, 0};
    const Record half{u"C:\\out.lock", u"C:\\a.txt", 50, 25, 50, 25};
    const Record done{u"C:\\out.lock", u"C:\\a.txt", 50, 50, 50, 50};
    // An entry of size 0 counts as complete, so its begin report leaves the entry bar at 100.
    const Record empty{u"C:\\out.lock", u"C:\\e.txt", 50, 50, 0, 0};
    const SLTDLibV2::JobEndRecord end{1, u"C:\\out.lock"};
    std::vector<intptr_t> replies;
    // The first argument true scripts the current engine; each report pairs a report type with its
    // record.
    auto engine = std::make_unique<ScriptedEngine>(
        true, std::vector<ScriptedReport>{{1, &begin}, {3, &item}, {4, &half}, {5, &done}, {3, &empty}, {2, &end}},
        replies);
    RecordingEncryptDialog dialog(std::move(engine), nullptr);
    const RunOutcome outcome = RunUnattended(dialog);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.result, 1);
    const std::vector<BarSample> expected = {{1, 0, 0}, {3, 0, 0}, {4, 50, 50}, {5, 100, 100}, {3, 100, 100}, {2, 100, 100}};
    EXPECT_EQ(dialog.samples, expected);
    // Without Cancel every report, the job end included, is answered 0.
    EXPECT_EQ(replies, (std::vector<intptr_t>{0, 0, 0, 0, 0, 0}));
}

TEST(EncryptProgressDialog, LegacyReportsMoveOneBarEach) {
    using Record = SLTDLibV1::LegacyProgressRecord;
    // Legacy reports move one bar each: 100 of 1000 puts the top bar at 10, 500 of 1000 at 50, and
    // 200 of 400 puts the entry bar at 50.
    const Record item{"C:\\out.lock", "C:\\a.txt", 1000, 100, 400, 0};
    const Record total{"C:\\out.lock", "C:\\a.txt", 1000, 500, 400, 0};
    const Record entry{"C:\\out.lock", "C:\\a.txt", 1000, 500, 400, 200};
    std::vector<intptr_t> replies;
    // false scripts the legacy engine, whose records use narrow strings.
    auto engine = std::make_unique<ScriptedEngine>(
        false, std::vector<ScriptedReport>{{3, &item}, {4, &total}, {5, &entry}}, replies);
    RecordingEncryptDialog dialog(std::move(engine), nullptr);
    const RunOutcome outcome =
        RunUnattended(dialog);
    EXPECT_EQ(outcome.failure, "");
    const std::vector<BarSample> expected = {{3, 10, 0}, {4, 50, 0}, {5, 50, 50}};
    EXPECT_EQ(dialog.samples, expected);
}

// Warnings about inputs (a report type the dialogs do not show) leave the bars as they were
// and get the usual reply, from either engine.
TEST(EncryptProgressDialog, InputWarningsChangeNothingAndAreRepliedToAsAnyOtherReport) {
    // 40 of 100 gives a top bar of 40 and 20 of 80 an entry bar of 25; the warning, recorded as
    // type 6, keeps both.
    const SLTDLibV2::EncryptProgressRecord item{u"C:\\out.lock", u"C:\\a.txt", 100, 40, 80, 20};
    const SLTDLibV2::ItemWarningRecord warned{u"C:\\out.lock", u"C:\\pipe", SLTDLibV2::ItemWarning::kFifo};
    const SLTDLibV2::JobEndRecord end{1, u"C:\\out.lock"};
    std::vector<intptr_t> replies;
    auto engine = std::make_unique<ScriptedEngine>(
        true, std::vector<ScriptedReport>{{3, &item}, {SLTDLibV2::Notify::kItemWarning, &warned}, {2, &end}}, replies);
    RecordingEncryptDialog dialog(std::move(engine), nullptr);
    const RunOutcome outcome = RunUnattended(dialog);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(dialog.samples, (std::vector<BarSample>{{3, 40, 25}, {6, 40, 25}, {2, 40, 25}}));
    EXPECT_EQ(replies, (std::vector<intptr_t>{0, 0, 0}));

    const SLTDLibV1::LegacyProgressRecord legacyItem{"C:\\out.lock", "C:\\a.txt", 1000, 100, 400, 0};
    const SLTDLibV1::LegacyItemWarningRecord legacyWarned{"C:\\out.lock", "C:\\a.txt",
                                                          SLTDLibV2::ItemWarning::kSocket};
    std::vector<intptr_t> legacyReplies;
    auto legacyEngine = std::make_unique<ScriptedEngine>(
        false, std::vector<ScriptedReport>{{3, &legacyItem}, {SLTDLibV1::LegacyNotify::kItemWarning, &legacyWarned}},
        legacyReplies);
    RecordingEncryptDialog legacyDialog(std::move(legacyEngine), nullptr);
    EXPECT_EQ(RunUnattended(legacyDialog).failure, "");
    EXPECT_EQ(legacyDialog.samples, (std::vector<BarSample>{{3, 10, 0}, {6, 10, 0}}));
    EXPECT_EQ(legacyReplies, (std::vector<intptr_t>{0, 0}));
}

// The job is held before its first report until the test has pressed Cancel, so every
// report sees the request; the dialog stays until the engine has finished.
TEST(DecryptProgressDialog, CancelMakesEveryLaterReplyMinusOneAndTheDialogStays) {
    using Record = SLTDLibV2::DecryptProgressRecord;
    // Decryption records add an entry name after the output path; their sizes are read as for
    // encryption, so 40 of 80 gives 50 on both bars.
    const Record begin{u"C:\\c.lock", nullptr, nullptr, 0, 80, 0, 0, 0};
    const Record entry{u"C:\\c.lock", u"D:\\o\\a.txt", u"a.txt", 0, 80, 0, 80, 0};
    const Record progress{u"C:\\c.lock", u"D:\\o\\a.txt", u"a.txt", 0, 80, 40, 80, 40};
    const Record entryEnd{u"C:\\c.lock", u"D:\\o\\a.txt", u"a.txt", 0, 80, 80, 80, 80};
    const SLTDLibV2::JobEndRecord end{0, u"C:\\c.lock"};
    std::vector<intptr_t> replies;
    auto engine = std::make_unique<ScriptedEngine>(
        true, std::vector<ScriptedReport>{{11, &begin}, {13, &entry}, {14, &progress}, {15, &entryEnd}, {12, &end}},
        replies);
    // The pair (1,12) is the stopped result that the dialog turns into the job-stopped message
    // expected below.
    engine->lastResult[0] = 1;
    engine->lastResult[1] = 12;
    HANDLE clicked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Waiting on the event keeps every report back until the Cancel step below has set it, or
    // until kWaitMilliseconds has passed.
    engine->beforeReports = [clicked] { WaitForSingleObject(clicked, kWaitMilliseconds); };
    RecordingDecryptDialog dialog(std::move(engine), nullptr);
    const RunOutcome outcome = RunDialog(dialog, IDC_DECRYPT_ENTRY_LABEL,
                                         {Custom([clicked](HWND window) {
                                              // SendMessageW returns only after the dialog has
                                              // handled Cancel, so the visibility check and the
                                              // event both come after that handling.
                                              SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
                                              if (!IsWindowVisible(window)) throw DriverError("Cancel closed the dialog");
                                              SetEvent(clicked);
                                          }),
                                          ExpectBoxId(StringId::kJobStopped)});
    CloseHandle(clicked);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.result, 1);
    // Every report after the click is answered -1; the finish report always 0.
    EXPECT_EQ(replies, (std::vector<intptr_t>{-1, -1, -1, -1, 0}));
    // A total below 100 bytes still fills the top bar when the last entry ends.
    const std::vector<BarSample> expected = {{11, 0, 0}, {13, 0, 0}, {14, 50, 50}, {15, 100, 100}, {12, 100, 100}};
    EXPECT_EQ(dialog.samples, expected);
}

// A damaged entry's report is answered 0, so the engine fails the job naming the entry as
// it would without asking; its record is not read as a progress record and the bars stay.
TEST(DecryptProgressDialog, DamagedEntryReportIsAnsweredWithoutMovingTheBars) {
    using Record = SLTDLibV2::DecryptProgressRecord;
    const Record begin{u"C:\\c.lock", nullptr, nullptr, 0, 80, 0, 0, 0};
    const Record entry{u"C:\\c.lock", u"D:\\o\\a.txt", u"a.txt", 0, 80, 0, 80, 0};
    const SLTDLibV2::DamagedEntryRecord damaged{u"C:\\c.lock", u"a.txt", u"D:\\o\\a.txt"};
    const SLTDLibV2::JobEndRecord end{0, u"C:\\c.lock"};
    std::vector<intptr_t> replies;
    auto engine = std::make_unique<ScriptedEngine>(
        true, std::vector<ScriptedReport>{{11, &begin}, {13, &entry}, {17, &damaged}, {12, &end}}, replies);
    // The pair (1,10) with the engine's text a.txt gives the entry name, a line break and the
    // decryption-failed text.
    engine->lastResult[0] = 1;
    engine->lastResult[1] = 10;
    engine->lastTextW = u"a.txt";
    RecordingDecryptDialog dialog(std::move(engine), nullptr);
    const RunOutcome outcome = RunDialog(dialog, IDC_DECRYPT_ENTRY_LABEL,
                                         {ExpectBox(u"a.txt\n" + LoadResourceStringW(StringId::kDecryptionFailed),
                                                    "message_damaged_entry")});
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(replies, (std::vector<intptr_t>{0, 0, 0, 0}));
    // The entry report had 0 of 80 done, so both bars stay at 0 through the damaged-entry report
    // and the job end.
    const std::vector<BarSample> expected = {{11, 0, 0}, {13, 0, 0}, {17, 0, 0}, {12, 0, 0}};
    EXPECT_EQ(dialog.samples, expected);
}

// Both dialogs stopped half-way through a job of several files, for the pictures of the
// documentation and for the labels: container above the top bar, entry above the bottom one.
TEST(ProgressDialogs, ShowContainerAndEntryMidJob) {
    const std::u16string container = u"C:\\Users\\sato\\Desktop\\写真 2024.lock";
    const std::u16string entry = u"C:\\Users\\sato\\Pictures\\写真 2024\\海辺の夕日.jpg";
    const SLTDLibV2::EncryptProgressRecord encryptBegin{container.c_str(), nullptr, 4000000, 0, 0, 0};
    // 1800000 of 4000000 puts the top bar at 45 and 600000 of 1000000 the entry bar at 60.
    const SLTDLibV2::EncryptProgressRecord encryptMid{container.c_str(), entry.c_str(), 4000000, 1800000, 1000000, 600000};
    const SLTDLibV2::DecryptProgressRecord decryptBegin{container.c_str(), nullptr, nullptr, 0, 4000000, 0, 0, 0};
    // 2600000 of 4000000 gives 65 and 300000 of 1000000 gives 30; the label shows this entry name,
    // not the output path.
    const SLTDLibV2::DecryptProgressRecord decryptMid{container.c_str(), entry.c_str(), u"写真 2024\\海辺の夕日.jpg", 0,
                                                      4000000, 2600000, 1000000, 300000};
    const SLTDLibV2::JobEndRecord end{1, container.c_str()};
    // Builds the checks for one dialog: the given label for the entry, the container above the top
    // bar, both bar positions and a picture.
    auto expectMid = [](int labelId, std::u16string label, int total, int entryPosition, std::string picture) {
        return std::vector<Step>{
            Custom([=](HWND dialog) {
                // The bars move as reports arrive, so this polls the bottom bar until it reaches
                // the expected position before labels and the top bar are read.
                WaitFor([&]() -> HWND {
                    const bool there = SendDlgItemMessageW(dialog, IDC_ENTRY_BAR, PBM_GETPOS, 0, 0) == entryPosition;
                    return there ? dialog : nullptr;
                }, "the bars half-way");
            }),
            ExpectText(IDC_TOTAL_LABEL, u"C:\\Users\\sato\\Desktop\\写真 2024.lock"),
            ExpectText(labelId, label),
            Custom([=](HWND dialog) {
                if (SendDlgItemMessageW(dialog, IDC_TOTAL_BAR, PBM_GETPOS, 0, 0) != total) throw DriverError("top bar");
            }),
            Picture(picture)};
    };
    {
        std::vector<intptr_t> replies;
        auto engine = std::make_unique<ScriptedEngine>(
            true, std::vector<ScriptedReport>{{1, &encryptBegin}, {3, &encryptMid}, {4, &encryptMid, true}, {2, &end}},
            replies);
        // The raw pointer is kept because the unique_ptr moves into the dialog, which keeps the
        // engine alive for the whole RunDialog.
        ScriptedEngine* held = engine.get();
        CEncryptProgressDlg dialog(std::move(engine), nullptr);
        std::vector<Step> steps = expectMid(IDC_ENCRYPT_ENTRY_LABEL, entry, 45, 60, "encrypt_progress");
        steps.push_back(Custom([held](HWND) { held->Resume(); }));
        const RunOutcome outcome = RunDialog(dialog, IDC_ENCRYPT_ENTRY_LABEL, steps);
        EXPECT_EQ(outcome.failure, "");
    }
    {
        std::vector<intptr_t> replies;
        auto engine = std::make_unique<ScriptedEngine>(
            true, std::vector<ScriptedReport>{{11, &decryptBegin}, {13, &decryptMid}, {14, &decryptMid, true}, {12, &end}},
            replies);
        ScriptedEngine* held = engine.get();
        CDecryptProgressDlg dialog(std::move(engine), nullptr);
        std::vector<Step> steps =
            expectMid(IDC_DECRYPT_ENTRY_LABEL, u"写真 2024\\海辺の夕日.jpg", 65, 30, "decrypt_progress");
        steps.push_back(Custom([held](HWND) { held->Resume(); }));
        const RunOutcome outcome = RunDialog(dialog, IDC_DECRYPT_ENTRY_LABEL, steps);
        EXPECT_EQ(outcome.failure, "");
    }
}

// One scripted job end: which engine runs it, which dialog shows it, the engine's result pair and
// the one message text expected.
struct FailureCase {
    const char* name;
    bool wide;
    JobDirection direction;
    int32_t kind;
    int32_t code;
    std::u16string expected;
};

TEST(ProgressDialogs, ShowOneFailureMessageByResultPair) {
    const std::u16string heading = u"C:\\gone.txt";
    // Kind 2 carries a system error code, shown with the engine's text as the path and the
    // long-path advice; kind 1 with a code the dialog does not name falls back to the failure text
    // of the direction.
    const FailureCase cases[] = {
        {"stopped", true, JobDirection::kEncrypt, 1, 12, LoadResourceStringW(StringId::kJobStopped)},
        {"legacy name", false, JobDirection::kEncrypt, 1, 3, LoadResourceStringW(StringId::kLegacyUnicodeName)},
        {"missing file", true, JobDirection::kEncrypt, 2, 2, FileAccessMessageW(2, heading, FileAccessAdvice::kLongPath)},
        {"legacy missing file", false, JobDirection::kDecrypt, 2, 3,
         FileAccessMessageW(3, heading, FileAccessAdvice::kLongPath)},
        {"other engine code, decryption", true, JobDirection::kDecrypt, 1, 0x2000,
         LoadResourceStringW(StringId::kDecryptionFailed)},
        {"other engine code, encryption", false, JobDirection::kEncrypt, 1, 0x1000,
         LoadResourceStringW(StringId::kEncryptionFailed)},
        // The current engine's text with (1,10) is the damaged entry it stopped at.
        {"damaged entry", true, JobDirection::kDecrypt, 1, 10, heading + u"\n" + LoadResourceStringW(StringId::kDecryptionFailed)},
        {"code 10, legacy decryption", false, JobDirection::kDecrypt, 1, 10, LoadResourceStringW(StringId::kDecryptionFailed)},
    };
    for (const FailureCase& c : cases) {
        const SLTDLibV2::JobEndRecord end{0, u"C:\\x.lock"};
        std::vector<intptr_t> replies;
        // The job end is report type 2 for encryption and 12 for decryption, matching the scripted
        // tests above.
        const WPARAM endType = c.direction == JobDirection::kEncrypt ? 2 : 12;
        auto engine = std::make_unique<ScriptedEngine>(c.wide, std::vector<ScriptedReport>{{endType, &end}}, replies);
        engine->lastResult[0] = c.kind;
        engine->lastResult[1] = c.code;
        // Both texts are set so the same heading is there whichever engine the case scripts.
        engine->lastTextW = heading;
        engine->lastTextA = "C:\\gone.txt";
        RunOutcome outcome;
        if (c.direction == JobDirection::kEncrypt) {
            CEncryptProgressDlg dialog(std::move(engine), nullptr);
            outcome = RunDialog(dialog, IDC_ENCRYPT_ENTRY_LABEL, {ExpectBox(c.expected)});
        } else {
            CDecryptProgressDlg dialog(std::move(engine), nullptr);
            outcome = RunDialog(dialog, IDC_DECRYPT_ENTRY_LABEL, {ExpectBox(c.expected)});
        }
        EXPECT_EQ(outcome.failure, "") << c.name;
        // A failure still ends the dialog with result 1, as a stopped job does.
        EXPECT_EQ(outcome.result, 1) << c.name;
    }
}

// Real jobs of the current engine in the encryption dialog.
class RealEncryption : public ::testing::Test {
protected:
    // Builds the engine command line: fixed switches and password pw, then the container and each
    // input, every path in quotes.
    std::u16string Command(const std::u16string& container, const std::vector<std::u16string>& inputs) {
        std::u16string command = u"a -etAES -ekl16 -ebl16 -p\"pw\" \"" + container + u"\"";
        for (const auto& input : inputs) command += u" \"" + input + u"\"";
        return command;
    }

    TempFolder folder;
};

TEST_F(RealEncryption, FiftyBytesAndEmptyFilesFillTheBars) {
    const std::u16string small = folder.Join(u"fifty.bin");
    const std::u16string empty = folder.Join(u"empty.bin");
    TestSupport::WriteFileBytes(small, std::string(50, 'x'));
    TestSupport::WriteFileBytes(empty, "");
    const std::u16string cases[] = {small, empty};
    for (const std::u16string& input : cases) {
        // Each input gets its own container beside it, so the two runs do not share an output.
        const std::u16string container = input + u".lock";
        RecordingEncryptDialog dialog(MakeCurrentJobEngine(Command(container, {input})), nullptr);
        const RunOutcome outcome = RunUnattended(dialog);
        EXPECT_EQ(outcome.failure, "");
        ASSERT_FALSE(dialog.samples.empty());
        // The entry's last report leaves its bar full; the job's last report the top bar.
        const auto entryEnd = std::find_if(dialog.samples.rbegin(), dialog.samples.rend(),
                                           [](const BarSample& s) { return s.type == 5; });
        ASSERT_NE(entryEnd, dialog.samples.rend()) << Platform::ToUtf8(input);
        EXPECT_EQ(entryEnd->entry, 100) << Platform::ToUtf8(input);
        EXPECT_EQ(dialog.samples.back().total, 100) << Platform::ToUtf8(input);
        if (input == empty) {
            // For the empty file the first entry-begin report must already show a full entry bar.
            const auto entryBegin = std::find_if(dialog.samples.begin(), dialog.samples.end(),
                                                 [](const BarSample& s) { return s.type == 3; });
            ASSERT_NE(entryBegin, dialog.samples.end());
            EXPECT_EQ(entryBegin->entry, 100) << "an empty file is complete at once";
        }
        EXPECT_TRUE(TestSupport::Exists(container));
    }
}

TEST_F(RealEncryption, MultiFileJobMovesTheTopBarForwardOnly) {
    std::vector<std::u16string> inputs;
    for (int i = 0; i < 4; ++i) {
        // Files part0.bin to part3.bin are 1 KiB, 8 KiB, 64 KiB and 512 KiB (1 shifted left by 10,
        // 13, 16 and 19).
        inputs.push_back(folder.Join(u"part" + std::u16string(1, char16_t(u'0' + i)) + u".bin"));
        TestSupport::WriteFileBytes(inputs.back(), std::string(size_t(1) << (10 + 3 * i), 'a'));
    }
    RecordingEncryptDialog dialog(MakeCurrentJobEngine(Command(folder.Join(u"all.lock"), inputs)), nullptr);
    const RunOutcome outcome = RunUnattended(dialog);
    EXPECT_EQ(outcome.failure, "");
    int previous = 0;
    int entries = 0;
    for (const BarSample& sample : dialog.samples) {
        if (sample.type == 1) continue;  // the start resets the bar
        // Apart from start reports the top bar may only stay or grow, while each of the four entry
        // ends fills the entry bar.
        EXPECT_GE(sample.total, previous);
        previous = sample.total;
        if (sample.type == 5) {
            ++entries;
            EXPECT_EQ(sample.entry, 100);
        }
    }
    EXPECT_EQ(entries, 4);
    EXPECT_EQ(previous, 100);
}

TEST_F(RealEncryption, OlderContainerSurvivesStoppedAndFailedReencryption) {
    const std::u16string container = folder.Join(u"keep.lock");
    const std::string older = "the user's earlier container";
    // The older container is plain text, so any change by either job shows up as a different byte
    // string.
    TestSupport::WriteFileBytes(container, older);
    const std::u16string big = folder.Join(u"big.bin");
    // A 48 MiB input keeps the job running long enough for the Cancel click to land during it.
    TestSupport::WriteFileBytes(big, std::string(size_t(48) << 20, 'b'));

    {
        CEncryptProgressDlg dialog(MakeCurrentJobEngine(Command(container, {big})), nullptr);
        const RunOutcome outcome =
            RunDialog(dialog, IDC_ENCRYPT_ENTRY_LABEL, {Click(IDCANCEL), ExpectBoxId(StringId::kJobStopped, "encrypt_cancelled")});
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(TestSupport::ReadFileBytes(container), older) << "a stopped job deleted or changed the older container";
    }
    {
        const std::u16string missing = folder.Join(u"vanished.txt");
        CEncryptProgressDlg dialog(MakeCurrentJobEngine(Command(container, {missing})), nullptr);
        const RunOutcome outcome = RunDialog(
            dialog, IDC_ENCRYPT_ENTRY_LABEL, {ExpectBox(FileAccessMessageW(2, missing, FileAccessAdvice::kLongPath))});
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(TestSupport::ReadFileBytes(container), older) << "a failed job deleted or changed the older container";
    }
}

TEST_F(RealEncryption, LegacyEngineStopsAtANameItsCodePageCannotHold) {
    const std::u16string korean = folder.Join(u"한국.txt");
    TestSupport::WriteFileBytes(korean, "x");
    using SLTDLibV1::AnsiCodePage::FromWide;
    // The ANSI path of the folder is fine; the name comes from the folder listing.
    const std::string command = "a -etAES -ekl16 -ebl16 -p\"pw\" \"" + FromWide(folder.Join(u"k.lock")) + "\" \"" +
                                FromWide(folder.Path()) + "\"";
    // The legacy engine takes a code-page string; the folder path converts, but the name it finds
    // inside the folder cannot.
    CEncryptProgressDlg dialog(MakeLegacyJobEngine(command), nullptr);
    const RunOutcome outcome =
        RunDialog(dialog, IDC_ENCRYPT_ENTRY_LABEL, {ExpectBoxId(StringId::kLegacyUnicodeName)});
    EXPECT_EQ(outcome.failure, "");
    // The stopped legacy job leaves no container behind.
    EXPECT_FALSE(TestSupport::Exists(folder.Join(u"k.lock")));
}

TEST_F(RealEncryption, CancelDuringALargeDecryptionStopsIt) {
    const std::u16string big = folder.Join(u"big.bin");
    TestSupport::WriteFileBytes(big, std::string(size_t(48) << 20, 'd'));
    const std::u16string container = folder.Join(u"big.lock");
    // The container is built directly by the engine, outside any dialog; 0 means the job
    // succeeded.
    ASSERT_EQ(SLTDLibV2::RunJob(Command(container, {big}).c_str()), 0);
    const std::u16string out = folder.Join(u"out");
    // The output folder is made before the job, and the command names it.
    CreateDirectoryW(W(out).c_str(), nullptr);
    const std::u16string command = u"e -p\"pw\" -edir\"" + out + u"\" -ao1 -edo0 \"" + container + u"\"";
    CDecryptProgressDlg dialog(MakeCurrentJobEngine(command), nullptr);
    const RunOutcome outcome =
        RunDialog(dialog, IDC_DECRYPT_ENTRY_LABEL, {Click(IDCANCEL), ExpectBoxId(StringId::kJobStopped)});
    EXPECT_EQ(outcome.failure, "");
    // A stopped decryption ends the dialog with result 1, as in the scripted cancel test.
    EXPECT_EQ(outcome.result, 1);
    // The dialog closes only once the engine is idle. (How much of the file was written
    // before the engine saw the stop depends on timing, so it is not compared.)
    EXPECT_FALSE(SLTDLibV2::IsJobRunning());
}

}  // namespace
