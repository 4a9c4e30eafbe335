/*
 * Tests the engine's exported job API: RunJob and RunJobWith parse a command, refuse while another
 * job runs, call the encrypt or extract pipeline, and turn what that pipeline throws into a return
 * code, a stored last result (kind, code, text) and exactly one job-end notification. Fake
 * pipelines passed through JobPipelines record which side ran and then run the per-test body in
 * g_pipelineBody. The notification registration, stored result, OS last error and these globals
 * persist across tests, so the fixture resets them before each test. The wide-text copy rule
 * behind GetLastResultText is tested on its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cipher/endecrypt_error.h"
#include "engine/engine_api.h"
#include "engine/mfcex/file_exception.h"
#include "engine/notification_recorder.h"
#include "engine/oz_file_error.h"
#include "engine/run_job.h"
#include "platform/os_error.h"
#include "platform/utf.h"

namespace {

using namespace SLTDLibV2;
using EngineTest::NotificationRecorder;

// Registered with each listener; every delivered notification must carry it back unchanged.
constexpr uint32_t kMessage = 0x8003;
// The -pk path is the job's first path and the target named in job-end notifications; C:\in is the
// only input path.
constexpr char16_t kEncryptCommand[] = u"a -pk \"C:\\out\\c.lock\" C:\\in";
// The quoted archive path is the path the extract job-end notification carries.
constexpr char16_t kDecryptCommand[] = u"e -pk -edirD \"C:\\in\\d.lock\"";

// Pipelines whose behaviour each test chooses; they record which side ran.
std::function<void(const CJobRecord&, JobNotifier&)> g_pipelineBody;
// Holds one JobCommand value per pipeline call; the tests expect 1 for encrypt and 2 for extract.
std::vector<int32_t> g_pipelineRuns;

// Records the run before the body so that a body which throws still counts as a run.
void FakeEncrypt(const CJobRecord& job, JobNotifier& notifier) {
    g_pipelineRuns.push_back(JobCommand::kEncrypt);
    if (g_pipelineBody) g_pipelineBody(job, notifier);
}
void FakeDecrypt(const CJobRecord& job, JobNotifier& notifier) {
    g_pipelineRuns.push_back(JobCommand::kExtract);
    if (g_pipelineBody) g_pipelineBody(job, notifier);
}
// The public RunJob uses the real pipelines, so the tests call it only where no pipeline is
// reached: parse failure and refusal.
constexpr JobPipelines kFakePipelines{&FakeEncrypt, &FakeDecrypt};

// Kind 0 is success, kind 1 carries an engine code, and kind 2 carries an OS error code with an
// optional path.
struct StoredResult {
    int32_t kind;
    int32_t code;
    std::u16string text;
};

// GetLastResultText(nullptr, 0) returns the byte size including the terminator. For example,
// "C:\abc" gives 14 bytes, which is 7 units; the last unit is then dropped. A size of 0 means
// empty text, and no copy is made.
StoredResult ReadStoredResult() {
    // -99 shows up in the result if GetLastResult wrote nothing.
    int32_t pair[2] = {-99, -99};
    GetLastResult(pair);
    std::u16string text(GetLastResultText(nullptr, 0) / 2, u'\0');
    if (!text.empty()) {
        GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
        text.pop_back();
    }
    return {pair[0], pair[1], text};
}

class EngineApi : public ::testing::Test {
protected:
    // Engine state is process-wide. Without this reset, one test's registration, result or OS
    // error would leak into the next.
    void SetUp() override {
        ClearNotifyWindow();
        StoreLastResult(0, 0);
        g_pipelineBody = nullptr;
        g_pipelineRuns.clear();
        // A leftover OS error must not be read as the job's own;
        // LastErrorLeftBeforeTheJobIsNotTakenForTheJobs depends on this.
        Platform::SetLastOsError(0);
    }
    // Unregisters so the engine keeps no pointer to this fixture's recorder after the fixture is
    // destroyed.
    void TearDown() override {
        ClearNotifyWindow();
        g_pipelineBody = nullptr;
    }

    void Listen() { SetNotifyCallback(&NotificationRecorder::Callback, &recorder, kMessage); }

    NotificationRecorder recorder;
};

TEST_F(EngineApi, VersionAndIdleState) {
    EngineInitialize();
    EXPECT_EQ(EngineVersion(), 200);
    EXPECT_FALSE(IsJobRunning());
    // Clearing returns 1 even when nothing is registered, as SetUp has already cleared.
    EXPECT_EQ(ClearNotifyWindow(), 1);
}

// Each malformed or null command returns 5 and replaces the preloaded kind-2 result with kind 1,
// code 5 and no text. No pipeline runs and nothing is delivered.
TEST_F(EngineApi, ParseFailureStoresFiveWithoutRunningOrNotifying) {
    Listen();
    for (const char16_t* command : {u"", u"x", u"a -pk o", u"e -edirX a b", static_cast<const char16_t*>(nullptr)}) {
        StoreLastResult(2, 5, u"C:\\previous");
        EXPECT_EQ(RunJobWith(command, kFakePipelines), 5);
        const StoredResult r = ReadStoredResult();
        EXPECT_EQ(r.kind, 1);
        EXPECT_EQ(r.code, 5);
        EXPECT_EQ(r.text, u"");
        EXPECT_FALSE(IsJobRunning());
    }
    // The public entry point behaves the same.
    EXPECT_EQ(RunJob(u"a -et -pk o i", 0, 0), 5);
    EXPECT_EQ(ReadStoredResult().code, 5);
    EXPECT_TRUE(g_pipelineRuns.empty());
    EXPECT_TRUE(recorder.delivered.empty());
}

// What a pipeline does, and what RunJob must make of it.
struct OutcomeCase {
    const char* name;
    const char16_t* command;
    std::function<void()> pipeline;
    int32_t returned;
    int32_t kind;
    int32_t code;
    std::u16string text;
};

// Cancelled gives 12, format and internal errors give 10, and a file exception gives -1 plus kind
// 2 with its OS code and path. Other exceptions take the OS error set during the job (kind 2), or
// else kind 1 with code -1.
TEST_F(EngineApi, PipelineOutcomesBecomeResultsAndJobEndNotifications) {
    const std::vector<OutcomeCase> cases = {
        {"success encrypt", kEncryptCommand, [] {}, 0, 0, 0, u""},
        {"success decrypt", kDecryptCommand, [] {}, 0, 0, 0, u""},
        {"cancelled", kEncryptCommand, [] { throw UOZFile::Cancelled; }, 12, 1, 12, u""},
        {"format error", kDecryptCommand, [] { throw UOZFile::FormatError; }, 10, 1, 10, u""},
        {"internal error", kEncryptCommand, [] { throw UOZFile::InternalError; }, 10, 1, 10, u""},
        {"file exception", kDecryptCommand,
         [] { throw MFCEx::CFileExceptionW(MFCEx::CFileExceptionW::sharingViolation, 32, u"C:\\in\\d.lock"); }, -1, 2,
         32, u"C:\\in\\d.lock"},
        {"file exception without path", kEncryptCommand,
         [] { throw MFCEx::CFileExceptionW(MFCEx::CFileExceptionW::diskFull, 112, u""); }, -1, 2, 112, u""},
        {"other failure with last error", kEncryptCommand,
         [] {
             // Set inside the job, so the engine treats it as the failure's cause.
             Platform::SetLastOsError(Platform::WinError::kAccessDenied);
             throw std::runtime_error("x");
         },
         -1, 2, 5, u""},
        {"other failure without last error", kDecryptCommand, [] { throw std::bad_alloc(); }, -1, 1, -1, u""},
        {"cipher error", kEncryptCommand, [] { throw SLTDLibV2::KeyLengthNotAllowed; }, -1, 1, -1, u""},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.delivered.clear();
        g_pipelineRuns.clear();
        Listen();
        // Preloading a stale result shows that every outcome overwrites it.
        StoreLastResult(2, 3, u"stale");
        // Captures c by reference; the case outlives the RunJobWith call.
        g_pipelineBody = [&](const CJobRecord&, JobNotifier&) { c.pipeline(); };

        EXPECT_EQ(RunJobWith(c.command, kFakePipelines), c.returned);

        const StoredResult r = ReadStoredResult();
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.code, c.code);
        // Converting to UTF-8 lets gtest print both strings when they differ.
        EXPECT_EQ(Platform::ToUtf8(r.text), Platform::ToUtf8(c.text));
        EXPECT_FALSE(IsJobRunning());

        // Compares pointers, which works because the cases hold the constant arrays themselves.
        const bool encrypt = c.command == kEncryptCommand;
        EXPECT_EQ(g_pipelineRuns, std::vector<int32_t>{encrypt ? 1 : 2});
        ASSERT_EQ(recorder.delivered.size(), 1u);
        // The job end is type 2 for encrypt and 12 for extract; success is 1 only for kind 0.
        EXPECT_EQ(recorder.delivered[0].type, encrypt ? 2u : 12u);
        EXPECT_EQ(recorder.delivered[0].message, kMessage);
        EXPECT_EQ(recorder.delivered[0].success, c.kind == 0 ? 1 : 0);
        EXPECT_EQ(recorder.delivered[0].path, encrypt ? u"C:\\out\\c.lock" : u"C:\\in\\d.lock");
    }
}

// An OS error set before the job is ignored. The job's generic failure stays kind 1 with code -1,
// not kind 2 with the file-not-found code.
TEST_F(EngineApi, LastErrorLeftBeforeTheJobIsNotTakenForTheJobs) {
    Platform::SetLastOsError(Platform::WinError::kFileNotFound);
    g_pipelineBody = [](const CJobRecord&, JobNotifier&) { throw std::runtime_error("no os error"); };
    EXPECT_EQ(RunJobWith(kEncryptCommand, kFakePipelines), -1);
    const StoredResult r = ReadStoredResult();
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.code, -1);
}

TEST_F(EngineApi, PipelineGetsTheParsedJobAndTheTargetReadAtStart) {
    Listen();
    NotificationRecorder later;
    // The notifier uses the registration read when the job started. Re-registering and clearing
    // mid-job leave every notification on recorder and none on later.
    g_pipelineBody = [&](const CJobRecord& job, JobNotifier& notifier) {
        EXPECT_EQ(job.m_firstPath, u"C:\\out\\c.lock");
        EXPECT_EQ(job.m_inputPaths, std::vector<std::u16string>{u"C:\\in"});
        // Changing the registration during the job does not redirect it.
        SetNotifyCallback(&NotificationRecorder::Callback, &later, 1);
        EncryptProgressRecord record{job.m_firstPath.c_str(), nullptr, 7, 0, 0, 0};
        notifier.EncryptBegin(record);
        ClearNotifyWindow();
        notifier.ItemEnd(record);
    };
    EXPECT_EQ(RunJobWith(kEncryptCommand, kFakePipelines), 0);
    // Type 1 is EncryptBegin and 5 is ItemEnd, both sent by the body; type 2 is the job end that
    // RunJob adds.
    EXPECT_EQ(recorder.Types(), (std::vector<uint32_t>{1, 5, 2}));
    EXPECT_EQ(recorder.delivered[0].path, u"C:\\out\\c.lock");
    EXPECT_TRUE(later.delivered.empty());
}

// A non-window or null handle makes SetNotifyWindow return false and drops the callback registered
// just before it. The second half shows that ClearNotifyWindow silences the same way.
TEST_F(EngineApi, NonWindowHandleDisablesNotifications) {
    Listen();
    int notAWindow = 0;
    EXPECT_FALSE(SetNotifyWindow(&notAWindow, kMessage));
    EXPECT_FALSE(SetNotifyWindow(nullptr, kMessage));
    g_pipelineBody = [](const CJobRecord& job, JobNotifier& notifier) {
        notifier.EncryptBegin(EncryptProgressRecord{job.m_firstPath.c_str(), nullptr, 0, 0, 0, 0});
    };
    EXPECT_EQ(RunJobWith(kEncryptCommand, kFakePipelines), 0);
    EXPECT_TRUE(recorder.delivered.empty());

    Listen();
    ClearNotifyWindow();
    EXPECT_EQ(RunJobWith(kEncryptCommand, kFakePipelines), 0);
    EXPECT_TRUE(recorder.delivered.empty());
}

// A one-time signal from one thread to another.
class Gate {
public:
    void Open() { m_promise.set_value(); }
    void Wait() { m_future.wait(); }

private:
    std::promise<void> m_promise;
    // Valid only because m_promise is declared first and so is constructed before this initializer
    // runs. Open may be called once, since a second set_value throws.
    std::future<void> m_future = m_promise.get_future();
};

// Blocks the running job inside a notification until the test lets it go.
struct BlockingListener {
    Gate entered;
    Gate release;
    std::vector<uint32_t> types;

    // Runs on the job thread. At EncryptBegin it signals entered and then blocks, which keeps the
    // job running until the test opens release.
    static intptr_t Callback(void* context, uint32_t, uintptr_t type, intptr_t) {
        auto* self = static_cast<BlockingListener*>(context);
        self->types.push_back(static_cast<uint32_t>(type));
        if (type == Notify::kEncryptBegin) {
            self->entered.Open();
            self->release.Wait();
        }
        return 0;
    }
};

// The refusal check comes before parsing: even an unparsable command gets 4 rather than 5. The
// refusal stores kind 1, code 4, and the running job's own result later overwrites it.
TEST_F(EngineApi, SecondJobDuringAJobIsRefusedAndDisturbsNothing) {
    BlockingListener listener;
    SetNotifyCallback(&BlockingListener::Callback, &listener, kMessage);
    g_pipelineBody = [](const CJobRecord& job, JobNotifier& notifier) {
        EncryptProgressRecord record{job.m_firstPath.c_str(), nullptr, 0, 0, 0, 0};
        notifier.EncryptBegin(record);
        notifier.ItemEnd(record);
    };
    // -99 stays visible if the worker never assigns a result.
    int32_t firstReturn = -99;
    std::thread worker([&] { firstReturn = RunJobWith(kEncryptCommand, kFakePipelines); });
    // Waits until the job is known to be inside EncryptBegin, so the IsJobRunning checks below are
    // not racy.
    listener.entered.Wait();

    EXPECT_TRUE(IsJobRunning());
    EXPECT_EQ(RunJob(kDecryptCommand), 4);
    EXPECT_EQ(RunJobWith(u"not even a command", kFakePipelines), 4);
    StoredResult refused = ReadStoredResult();
    EXPECT_EQ(refused.kind, 1);
    EXPECT_EQ(refused.code, 4);
    EXPECT_EQ(refused.text, u"");
    EXPECT_TRUE(IsJobRunning());

    listener.release.Open();
    // Join before reading firstReturn so the worker's write is visible.
    worker.join();
    EXPECT_EQ(firstReturn, 0);
    EXPECT_FALSE(IsJobRunning());
    EXPECT_EQ(g_pipelineRuns, std::vector<int32_t>{1});
    // The refused calls added no notifications and no pipeline runs.
    EXPECT_EQ(listener.types, (std::vector<uint32_t>{1, 5, 2}));
    const StoredResult finished = ReadStoredResult();
    EXPECT_EQ(finished.kind, 0);
    EXPECT_EQ(finished.code, 0);
}

// Neither the queries nor the notification calls change the stored result, and reading it does not
// consume it: two reads give the same values.
TEST_F(EngineApi, GettersLeaveTheStoredResultAlone) {
    StoreLastResult(2, 183, u"C:\\x");
    EngineInitialize();
    EngineVersion();
    IsJobRunning();
    int notAWindow = 0;
    SetNotifyWindow(&notAWindow, 1);
    ClearNotifyWindow();
    GetLastResult(nullptr);
    const StoredResult first = ReadStoredResult();
    const StoredResult second = ReadStoredResult();
    for (const StoredResult& r : {first, second}) {
        EXPECT_EQ(r.kind, 2);
        EXPECT_EQ(r.code, 183);
        EXPECT_EQ(r.text, u"C:\\x");
    }
}

// A buffer with guard bytes after the part the callee is told about.
constexpr uint8_t kUntouched = 0xAB;

// charactersCopied is how many leading UTF-16 units match the text; every byte after them, up to
// bufferBytes, must be zero.
struct TextOutCase {
    uint32_t bufferBytes;
    size_t charactersCopied;
};

// The return value is always the full need, here 9 units plus the terminator, which is 20 bytes.
// The copy holds bufferBytes/2 - 1 units and zero-fills the rest. For example, 9 bytes gives 3
// units, bytes 6 to 8 zeroed, and nothing beyond them.
TEST(WideTextOut, FillsZeroesTruncatesAndTerminates) {
    // Every character is a single UTF-16 unit, so the byte counts are twice the unit counts.
    const std::u16string text = u"C:\\\u6697\u53F7.lck";  // 9 characters
    ASSERT_EQ(text.size(), 9u);
    const std::vector<TextOutCase> cases = {
        {1, 0}, {2, 0}, {3, 0}, {4, 1}, {8, 3}, {9, 3}, {10, 4}, {18, 8}, {19, 8}, {20, 9}, {64, 9},
    };
    for (const TextOutCase& c : cases) {
        SCOPED_TRACE(c.bufferBytes);
        // 80 bytes exceeds the largest case, 64, so guard bytes always follow the stated size.
        std::array<uint8_t, 80> bytes;
        bytes.fill(kUntouched);
        auto* buffer = reinterpret_cast<char16_t*>(bytes.data());
        EXPECT_EQ(CopyWideTextOut(text, buffer, c.bufferBytes), 20u);
        const size_t copiedBytes = c.charactersCopied * 2;
        EXPECT_EQ(std::memcmp(bytes.data(), text.data(), copiedBytes), 0);
        for (size_t i = copiedBytes; i < c.bufferBytes; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
        // ASSERT stops at the first overrun instead of reporting every guard byte.
        for (size_t i = c.bufferBytes; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], kUntouched) << "byte " << i;
    }
}

// Empty text returns 0 and writes no terminator. A zero size or a null buffer returns the need,
// "abc" giving 8 bytes, and writes nothing.
TEST(WideTextOut, EmptyTextOrNoBufferTouchesNothing) {
    std::array<uint8_t, 16> bytes;
    bytes.fill(kUntouched);
    auto* buffer = reinterpret_cast<char16_t*>(bytes.data());
    EXPECT_EQ(CopyWideTextOut(u"", buffer, 16), 0u);
    EXPECT_EQ(CopyWideTextOut(u"abc", buffer, 0), 8u);
    EXPECT_EQ(CopyWideTextOut(u"abc", nullptr, 16), 8u);
    for (uint8_t b : bytes) EXPECT_EQ(b, kUntouched);
}

TEST_F(EngineApi, LastResultTextFollowsTheTextOutRule) {
    StoreLastResult(0, 0);
    std::array<char16_t, 4> buffer;
    buffer.fill(u'#');
    // Empty stored text leaves the buffer as it was.
    EXPECT_EQ(GetLastResultText(buffer.data(), 8), 0u);
    EXPECT_EQ(std::u16string(buffer.data(), 4), u"####");

    StoreLastResult(2, 5, u"C:\\abc");
    EXPECT_EQ(GetLastResultText(nullptr, 0), 14u);
    // 8 bytes hold 3 units plus the terminator; the return is still the full 14.
    EXPECT_EQ(GetLastResultText(buffer.data(), 8), 14u);
    EXPECT_EQ(std::u16string(buffer.data(), 4), std::u16string(u"C:\\\0", 4));
}

}  // namespace
