/*
 * Turns each stage of an encryption or decryption job into a notification to the target and
 * message fixed at construction, and turns the answers into control flow. Send returns the raw
 * answer, SendOrCancel throws UOZFile::Cancelled on any non-zero answer, and SendThrottled adds a
 * time check per side. By default both throttles are process-wide, so every notifier of one side
 * shares one stamp. The overwrite and damaged-entry questions accept only their listed answers and
 * cancel on any other.
 */
#include "engine/job_notifier.h"

#include "engine/oz_file_error.h"
#include "platform/tick_count.h"

namespace SLTDLibV2 {

namespace {
// The least spacing between two sent progress notifications of one side, in tick-source units.
constexpr uint64_t kProgressInterval = 1000;  // milliseconds
}

bool GoOnAfterDamagedEntryAnswer(intptr_t answer) {
    switch (answer) {
        case static_cast<intptr_t>(DamagedEntryAnswer::GoOn): return true;
        case static_cast<intptr_t>(DamagedEntryAnswer::Fail): return false;
        // Neither of the two known answers: stop the job rather than guess a default.
        default: throw UOZFile::Cancelled;
    }
}

bool ProgressThrottle::IsDue(uint32_t now) const {
    const uint32_t stamp = m_stamp.load();
    // Stamp 0 means nothing sent yet, so the first call is due. With stamp 5000, now 6000 is
    // recent and 6001 is due; now 4000, below the stamp after a wrap, is due. Widening to uint64_t
    // keeps stamp + 1000 from wrapping near the uint32_t maximum.
    const bool recent = stamp != 0 && stamp <= now && now <= uint64_t{stamp} + kProgressInterval;
    return !recent;
}

ProgressThrottle& ProgressThrottle::Encrypt() {
    // Built once on first use; the Decrypt throttle is a separate object, so the two sides are
    // spaced apart independently.
    static ProgressThrottle throttle;
    return throttle;
}

ProgressThrottle& ProgressThrottle::Decrypt() {
    static ProgressThrottle throttle;
    return throttle;
}

// Uses the platform tick count and the shared throttles, so progress timing carries over between
// jobs.
JobNotifier::JobNotifier(const NotifyTarget& target, uint32_t message)
    : JobNotifier(target, message, &Platform::TickCount, ProgressThrottle::Encrypt(), ProgressThrottle::Decrypt()) {}

JobNotifier::JobNotifier(const NotifyTarget& target, uint32_t message, TickSource clock,
                         ProgressThrottle& encryptThrottle, ProgressThrottle& decryptThrottle)
    : m_target(target),
      m_message(message),
      m_clock(clock),
      m_encryptThrottle(encryptThrottle),
      m_decryptThrottle(decryptThrottle) {}

intptr_t JobNotifier::Send(uint32_t type, const void* record) const {
    return SendNotification(m_target, m_message, type, record);
}

void JobNotifier::SendOrCancel(uint32_t type, const void* record) const {
    // Whatever its value, a non-zero answer becomes the cancellation exception, so these void
    // senders either return normally or throw.
    if (Send(type, record) != 0) throw UOZFile::Cancelled;
}

bool JobNotifier::SendThrottled(ProgressThrottle& throttle, uint32_t type, const void* record) const {
    const uint32_t now = m_clock();
    // Not due: nothing is sent and false is returned; the next call that is due carries the newer
    // counters.
    if (!throttle.IsDue(now)) return false;
    SendOrCancel(type, record);
    // Stamped only after the send returned, so a send that throws leaves the old stamp.
    throttle.MarkSent(now);
    return true;
}

void JobNotifier::EncryptBegin(const EncryptProgressRecord& record) { SendOrCancel(Notify::kEncryptBegin, &record); }
void JobNotifier::ItemBegin(const EncryptProgressRecord& record) { SendOrCancel(Notify::kItemBegin, &record); }
bool JobNotifier::ItemProgress(const EncryptProgressRecord& record) {
    return SendThrottled(m_encryptThrottle, Notify::kItemProgress, &record);
}
void JobNotifier::ItemEnd(const EncryptProgressRecord& record) { SendOrCancel(Notify::kItemEnd, &record); }
void JobNotifier::ItemWarned(const ItemWarningRecord& record) { SendOrCancel(Notify::kItemWarning, &record); }

void JobNotifier::DecryptBegin(const DecryptProgressRecord& record) { SendOrCancel(Notify::kDecryptBegin, &record); }
void JobNotifier::EntryBegin(const DecryptProgressRecord& record) { SendOrCancel(Notify::kEntryBegin, &record); }
bool JobNotifier::EntryProgress(const DecryptProgressRecord& record) {
    return SendThrottled(m_decryptThrottle, Notify::kEntryProgress, &record);
}
void JobNotifier::EntryEnd(const DecryptProgressRecord& record) { SendOrCancel(Notify::kEntryEnd, &record); }

OverwriteAnswer JobNotifier::AskOverwrite(const OverwriteQuestionRecord& record) {
    const intptr_t answer = Send(Notify::kOverwriteQuestion, &record);
    // Only answers from Overwrite to SkipAll inclusive reach the cast below, so it never yields a
    // value outside that range.
    if (answer < static_cast<intptr_t>(OverwriteAnswer::Overwrite) || answer > static_cast<intptr_t>(OverwriteAnswer::SkipAll)) {
        throw UOZFile::Cancelled;
    }
    return static_cast<OverwriteAnswer>(answer);
}

bool JobNotifier::GoOnAfterDamagedEntry(const DamagedEntryRecord& record) {
    return GoOnAfterDamagedEntryAnswer(Send(Notify::kDamagedEntry, &record));
}

// Send rather than SendOrCancel: the answer is dropped, so reporting the end never throws.
void JobNotifier::JobEnd(uint32_t type, const JobEndRecord& record) { Send(type, &record); }

}  // namespace SLTDLibV2
