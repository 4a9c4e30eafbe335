/*
 * Sends the legacy engine's notifications to the caller's target through
 * SLTDLibV2::SendNotification. Progress and warning sends throw UOZFile::Cancelled on a non-zero
 * answer. SendThrottled gates types 4, 5 and 14, each on its own ProgressThrottle. The
 * two-argument constructor uses the process-wide throttles and the system tick count, so one job's
 * sends delay the next job's.
 */
#include "legacy/legacy_notifier.h"

#include "legacy/legacy_errors.h"
#include "platform/tick_count.h"

namespace SLTDLibV1 {

LegacyThrottles& LegacyThrottles::Process() {
    // This static is created on its first call and shared by every notifier built with the
    // two-argument constructor.
    static LegacyThrottles throttles;
    return throttles;
}

LegacyNotifier::LegacyNotifier(const NotifyTarget& target, uint32_t message)
    : LegacyNotifier(target, message, &Platform::TickCount, LegacyThrottles::Process()) {}

LegacyNotifier::LegacyNotifier(const NotifyTarget& target, uint32_t message, SLTDLibV2::TickSource clock,
                               LegacyThrottles& throttles)
    : m_target(target), m_message(message), m_clock(clock), m_throttles(throttles) {}

void LegacyNotifier::SendOrCancel(uint32_t type, const void* record) {
    if (SLTDLibV2::SendNotification(m_target, m_message, type, record) != 0) throw UOZFile::Cancelled;
}

void LegacyNotifier::Send(uint32_t type, const LegacyProgressRecord& record) { SendOrCancel(type, &record); }

void LegacyNotifier::SendWarning(const LegacyItemWarningRecord& record) { SendOrCancel(LegacyNotify::kItemWarning, &record); }

SLTDLibV2::ProgressThrottle& LegacyNotifier::ThrottleFor(uint32_t type) {
    switch (type) {
        case LegacyNotify::kTotalProgress: return m_throttles.total;
        case LegacyNotify::kItemProgress: return m_throttles.item;
        case LegacyNotify::kEntryProgress: return m_throttles.entry;
        // Any other type throws, so SendThrottled accepts only 4, 5 and 14.
        default: throw UOZFile::InternalError;
    }
}

bool LegacyNotifier::SendThrottled(uint32_t type, const LegacyProgressRecord& record) {
    SLTDLibV2::ProgressThrottle& throttle = ThrottleFor(type);
    const uint32_t now = m_clock();
    if (!throttle.IsDue(now)) return false;
    Send(type, record);
    // The throttle is marked only after Send returns; a cancelling answer throws first and leaves
    // the previous time stamp in place.
    throttle.MarkSent(now);
    return true;
}

int32_t LegacyNotifier::AskOverwrite(const LegacyOverwriteQuestion& question) {
    const intptr_t answer = SLTDLibV2::SendNotification(m_target, m_message, LegacyNotify::kOverwriteQuestion, &question);
    // Answers 1 to 4 are returned as they are; 0, a negative value or 5 cancels the job.
    if (answer < 1 || answer > 4) throw UOZFile::Cancelled;
    return static_cast<int32_t>(answer);
}

bool LegacyNotifier::GoOnAfterDamagedEntry(const LegacyDamagedEntryRecord& record) {
    return SLTDLibV2::GoOnAfterDamagedEntryAnswer(
        SLTDLibV2::SendNotification(m_target, m_message, LegacyNotify::kDamagedEntry, &record));
}

void LegacyNotifier::JobEnd(uint32_t type, const LegacyJobEndRecord& record) {
    // The answer is ignored, so a job end never throws Cancelled.
    SLTDLibV2::SendNotification(m_target, m_message, type, &record);
}

}  // namespace SLTDLibV1
