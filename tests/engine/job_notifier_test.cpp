/*
 * Tests that JobNotifier turns each job event into one call on its notify target, carrying the
 * event's type code, the fixed message and the caller's record, and that any nonzero answer comes
 * back as a thrown UOZFile::Cancelled. The overwrite question accepts only answers 1 to 4, and
 * end-of-job answers are ignored. Item and entry progress pass through a separate ProgressThrottle
 * for each side, so one is sent only when no send has happened within the last second. The
 * notifier reads time only through FakeClock, so each test sets g_now before the calls it wants to
 * place in time.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/job_notifier.h"
#include "engine/oz_file_error.h"
#include "engine/notification_recorder.h"

namespace {

using namespace SLTDLibV2;
using EngineTest::NotificationRecorder;

// Message id handed to the notifier; every delivery is checked to carry it unchanged.
constexpr uint32_t kMessage = 0x8002;

uint32_t g_now = 0;
// Returns whatever the test last stored in g_now, so throttle decisions depend only on values the
// tests choose.
uint32_t FakeClock() { return g_now; }

// A notifier with its own throttles and a clock the test sets.
struct NotifierFixture {
    // The recorder and both throttles are declared before notifier, so they are built before its
    // member initializer uses them.
    NotificationRecorder recorder;
    ProgressThrottle encryptThrottle;
    ProgressThrottle decryptThrottle;
    JobNotifier notifier{recorder.Target(), kMessage, &FakeClock, encryptThrottle, decryptThrottle};
};

// Reports true only for a thrown UOZFile::Cancelled; any other _tagEroor value gives false, and
// other exception types propagate into the test.
bool IsCancellation(const std::function<void()>& send) {
    try {
        send();
    } catch (UOZFile::_tagEroor error) {
        return error == UOZFile::Cancelled;
    }
    return false;
}

// Each of the eight methods is paired with its expected type code and record, and each is run
// against answers 0, 1, -1 and 2, using a fresh fixture every time.
TEST(JobNotifier, EachNotificationCarriesItsTypeMessageAndRecordAndNonZeroCancels) {
    EncryptProgressRecord encrypt{u"c.lock", u"item", 100, 0, 10, 0};
    DecryptProgressRecord decrypt{u"c.lock", u"dest", u"name", 0, 100, 0, 10, 0};
    struct Row {
        uint32_t type;
        const void* record;
        std::function<void(JobNotifier&)> send;
    };
    const std::vector<Row> rows = {
        {1, &encrypt, [&](JobNotifier& n) { n.EncryptBegin(encrypt); }},
        {3, &encrypt, [&](JobNotifier& n) { n.ItemBegin(encrypt); }},
        {4, &encrypt, [&](JobNotifier& n) { n.ItemProgress(encrypt); }},
        {5, &encrypt, [&](JobNotifier& n) { n.ItemEnd(encrypt); }},
        {11, &decrypt, [&](JobNotifier& n) { n.DecryptBegin(decrypt); }},
        {13, &decrypt, [&](JobNotifier& n) { n.EntryBegin(decrypt); }},
        {14, &decrypt, [&](JobNotifier& n) { n.EntryProgress(decrypt); }},
        {15, &decrypt, [&](JobNotifier& n) { n.EntryEnd(decrypt); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        for (intptr_t answer : {intptr_t{0}, intptr_t{1}, intptr_t{-1}, intptr_t{2}}) {
            NotifierFixture f;
            // A fresh throttle is due at any time, so progress types 4 and 14 are delivered here
            // like the others.
            g_now = 5000;
            f.recorder.answers[row.type] = answer;
            const bool cancelled = IsCancellation([&] { row.send(f.notifier); });
            EXPECT_EQ(cancelled, answer != 0) << "answer " << answer;
            // Even a cancelling answer leaves exactly one delivery, because the cancellation is
            // thrown only after the send has returned.
            ASSERT_EQ(f.recorder.delivered.size(), 1u);
            EXPECT_EQ(f.recorder.delivered[0].type, row.type);
            EXPECT_EQ(f.recorder.delivered[0].message, kMessage);
            // Compared by address: the notifier hands on the caller's record itself, not a copy.
            EXPECT_EQ(f.recorder.delivered[0].record, row.record);
        }
    }
}

// Answers -1, 0, 5 and 16 must cancel, while 1 to 4 are returned as the OverwriteAnswer of the
// same value; 0 is also what an unset answer yields.
TEST(JobNotifier, OverwriteAnswersOneToFourGoOnAndEveryOtherAnswerCancels) {
    OverwriteQuestionRecord question{u"C:\\out\\a.txt", {}, {}};
    for (intptr_t answer : {-1, 0, 1, 2, 3, 4, 5, 16}) {
        NotifierFixture f;
        f.recorder.answers[16] = answer;
        OverwriteAnswer got{};
        const bool cancelled = IsCancellation([&] { got = f.notifier.AskOverwrite(question); });
        ASSERT_EQ(f.recorder.delivered.size(), 1u);
        EXPECT_EQ(f.recorder.delivered[0].record, &question);
        // The recorder copied this path from destinationPath during the call.
        EXPECT_EQ(f.recorder.delivered[0].detail, u"C:\\out\\a.txt");
        if (answer >= 1 && answer <= 4) {
            EXPECT_FALSE(cancelled) << answer;
            EXPECT_EQ(static_cast<intptr_t>(got), answer);
        } else {
            EXPECT_TRUE(cancelled) << answer;
        }
    }
}

// NotifyTarget{} has no callback, so the sends reach nobody and the job still continues.
TEST(JobNotifier, WithoutTargetJobGoesOnButOverwriteIsNotConfirmed) {
    ProgressThrottle encryptThrottle, decryptThrottle;
    JobNotifier notifier(NotifyTarget{}, kMessage, &FakeClock, encryptThrottle, decryptThrottle);
    EncryptProgressRecord encrypt;
    DecryptProgressRecord decrypt;
    EXPECT_FALSE(IsCancellation([&] {
        notifier.EncryptBegin(encrypt);
        notifier.ItemProgress(encrypt);
        notifier.DecryptBegin(decrypt);
        notifier.EntryEnd(decrypt);
        // JobEnd takes the end type explicitly; 2 closes an encrypt job and 12 closes a decrypt
        // job.
        notifier.JobEnd(2, JobEndRecord{});
    }));
    // Nobody answered, so nothing is overwritten.
    EXPECT_TRUE(IsCancellation([&] { notifier.AskOverwrite(OverwriteQuestionRecord{}); }));
}

TEST(JobNotifier, JobEndAnswerIsIgnored) {
    NotifierFixture f;
    // Answers that would cancel any other notification.
    f.recorder.answers[2] = -1;
    f.recorder.answers[12] = 7;
    JobEndRecord end{1, u"c.lock"};
    EXPECT_FALSE(IsCancellation([&] {
        f.notifier.JobEnd(2, end);
        f.notifier.JobEnd(12, end);
    }));
    // Both end notifications are still delivered, in call order.
    EXPECT_EQ(f.recorder.Types(), (std::vector<uint32_t>{2, 12}));
}

// One call of the throttled progress at a moment, with the pipeline's counters advanced first.
struct ProgressStep {
    uint32_t now;
    bool sent;
};

TEST(JobNotifier, ProgressIsThrottledButSentRecordsIncludeSkippedBytes) {
    // Trace: 5000 is sent. At 5400, 400 ms have passed and at 6000 exactly 1000, so both are held.
    // At 6001, 1001 ms have passed, so it is sent with done = 40. At 100 the time is below the
    // stamp 6001, so it is sent. At 1100, 1000 ms have passed and it is held; 1101 is sent.
    const std::vector<ProgressStep> steps = {
        {5000, true},   // first one: nothing sent yet
        {5400, false},  // within a second
        {6000, false},  // exactly one second: still within
        {6001, true},   // past the second; carries the bytes of the skipped two
        {6002, false},
        {100, true},    // the tick count wrapped: the stamp lies in the future
        {1100, false},
        {1101, true},
    };
    for (bool encryptSide : {true, false}) {
        SCOPED_TRACE(encryptSide ? "encrypt" : "decrypt");
        NotifierFixture f;
        EncryptProgressRecord encrypt;
        DecryptProgressRecord decrypt;
        uint64_t done = 0;
        for (const ProgressStep& step : steps) {
            g_now = step.now;
            // Counters grow by 10 at every step, sent or not, so a sent record shows every byte
            // done so far.
            done += 10;
            encrypt.bytesDone = encrypt.itemBytesDone = done;
            decrypt.bytesDone = decrypt.entryBytesDone = done;
            const size_t before = f.recorder.delivered.size();
            // Both methods return whether the record was actually delivered.
            const bool sent = encryptSide ? f.notifier.ItemProgress(encrypt) : f.notifier.EntryProgress(decrypt);
            EXPECT_EQ(sent, step.sent) << step.now;
            ASSERT_EQ(f.recorder.delivered.size(), before + (step.sent ? 1 : 0));
            if (step.sent) {
                // Decrypt progress is recorded into the same fields, with entryBytesDone copied
                // into itemBytesDone.
                EXPECT_EQ(f.recorder.delivered.back().type, encryptSide ? 4u : 14u);
                EXPECT_EQ(f.recorder.delivered.back().bytesDone, done);
                EXPECT_EQ(f.recorder.delivered.back().itemBytesDone, done);
            }
        }
    }
}

// The 5000 send sets the stamp. At 6001 the call is delivered, but answer 1 cancels it. At 6002
// the call is due only because the stamp is still 5000, 1002 ms earlier. All three calls reach the
// recorder.
TEST(JobNotifier, CancelledProgressDoesNotMoveTheStamp) {
    NotifierFixture f;
    EncryptProgressRecord record;
    g_now = 5000;
    ASSERT_TRUE(f.notifier.ItemProgress(record));
    f.recorder.answers[4] = 1;
    g_now = 6001;
    EXPECT_TRUE(IsCancellation([&] { f.notifier.ItemProgress(record); }));
    // Had the cancelled one been stamped at 6001, this one would be held back.
    f.recorder.answers[4] = 0;
    g_now = 6002;
    EXPECT_TRUE(f.notifier.ItemProgress(record));
    EXPECT_EQ(f.recorder.Types(), (std::vector<uint32_t>{4, 4, 4}));
}

// The encrypt send at 5000 does not hold back decrypt at 5001. Each side is then held 1 ms after
// its own stamp.
TEST(JobNotifier, SidesAreThrottledSeparately) {
    NotifierFixture f;
    EncryptProgressRecord encrypt;
    DecryptProgressRecord decrypt;
    g_now = 5000;
    EXPECT_TRUE(f.notifier.ItemProgress(encrypt));
    g_now = 5001;
    EXPECT_TRUE(f.notifier.EntryProgress(decrypt));
    EXPECT_FALSE(f.notifier.ItemProgress(encrypt));
    EXPECT_FALSE(f.notifier.EntryProgress(decrypt));
}

// Rows give stamp 0 as never sent. A later time is due only past 1000 ms, so 2001 is due and 2000
// is not. A time below the stamp is always due: 999 after 1000, and 0x10 after 0xFFFFFF00.
TEST(ProgressThrottle, DueUnlessSentWithinTheLastSecond) {
    struct Row {
        uint32_t stamp;  // 0: never sent
        uint32_t now;
        bool due;
    };
    const std::vector<Row> rows = {
        {0, 0, true},           {0, 123, true},          {1000, 1000, false},
        {1000, 2000, false},    {1000, 2001, true},      {1000, 999, true},
        {0xFFFFFF00u, 0xFFFFFFF0u, false},               {0xFFFFFF00u, 0x10u, true},
        {0xFFFFFFFFu, 0xFFFFFFFFu, false},
    };
    for (const Row& row : rows) {
        ProgressThrottle throttle;
        // MarkSent is skipped for 0, so a real stamp of 0 cannot be tested here.
        if (row.stamp != 0) throttle.MarkSent(row.stamp);
        EXPECT_EQ(throttle.IsDue(row.now), row.due) << row.stamp << " " << row.now;
    }
}

// Fixed offsets: EncryptProgressRecord has two pointers followed by four 8-byte counters, 48 bytes
// in all. In OverwriteQuestionRecord, existing spans 44 - 8 = 36 bytes before stored.
TEST(ProgressRecords, FieldOrderAsTheUserInterfaceReadsIt) {
    // Pointers and 64-bit counters are 8 bytes on both homes.
    EXPECT_EQ(offsetof(EncryptProgressRecord, itemPath), 8u);
    EXPECT_EQ(offsetof(EncryptProgressRecord, totalBytes), 16u);
    EXPECT_EQ(offsetof(EncryptProgressRecord, itemBytesDone), 40u);
    EXPECT_EQ(sizeof(EncryptProgressRecord), 48u);
    EXPECT_EQ(offsetof(DecryptProgressRecord, entryName), 16u);
    EXPECT_EQ(offsetof(DecryptProgressRecord, reserved), 24u);
    EXPECT_EQ(offsetof(DecryptProgressRecord, totalBytes), 32u);
    EXPECT_EQ(offsetof(DecryptProgressRecord, entryBytesDone), 56u);
    EXPECT_EQ(offsetof(OverwriteQuestionRecord, existing), 8u);
    EXPECT_EQ(offsetof(OverwriteQuestionRecord, stored), 44u);
    EXPECT_EQ(offsetof(JobEndRecord, containerPath), 8u);
}

}  // namespace
