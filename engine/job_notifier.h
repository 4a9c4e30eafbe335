#pragma once
// What a pipeline uses to report to the user interface. It holds the notify target read at
// the start of the job; a non-zero answer (or an overwrite answer outside 1..4) throws
// UOZFile::Cancelled. Buffer progress (4 and 14) is sent at most about once a second per
// side; the pipeline advances its counters either way, so the next one sent includes them.
#include <atomic>
#include <cstdint>

#include "engine/notify_target.h"
#include "engine/progress_records.h"

namespace SLTDLibV2 {

using TickSource = uint32_t (*)();

// The time stamp of one side's last progress notification (0: none yet).
class ProgressThrottle {
public:
    // False while a notification was sent less than a second ago; a stamp later than now
    // (the tick count wrapped) lets the next one through.
    bool IsDue(uint32_t now) const;
    void MarkSent(uint32_t now) { m_stamp.store(now); }

    // The process-wide stamps of the two sides.
    static ProgressThrottle& Encrypt();
    static ProgressThrottle& Decrypt();

private:
    std::atomic<uint32_t> m_stamp{0};
};

// The meaning of an answer to the damaged-entry notification (17), for both engines: true
// to go on without the entry, false to fail the job; any other answer throws
// UOZFile::Cancelled.
bool GoOnAfterDamagedEntryAnswer(intptr_t answer);

class JobNotifier {
public:
    // Process-wide throttles and the system tick count.
    JobNotifier(const NotifyTarget& target, uint32_t message);
    JobNotifier(const NotifyTarget& target, uint32_t message, TickSource clock, ProgressThrottle& encryptThrottle,
                ProgressThrottle& decryptThrottle);

    // Encryption: 1, 3, 4 (throttled; true when it was sent), 5.
    void EncryptBegin(const EncryptProgressRecord& record);
    void ItemBegin(const EncryptProgressRecord& record);
    bool ItemProgress(const EncryptProgressRecord& record);
    void ItemEnd(const EncryptProgressRecord& record);
    // 6: an input left out or stored while it changed.
    void ItemWarned(const ItemWarningRecord& record);

    // Decryption: 11, 13, 14 (throttled; true when it was sent), 15, and the overwrite
    // question 16.
    void DecryptBegin(const DecryptProgressRecord& record);
    void EntryBegin(const DecryptProgressRecord& record);
    bool EntryProgress(const DecryptProgressRecord& record);
    void EntryEnd(const DecryptProgressRecord& record);
    OverwriteAnswer AskOverwrite(const OverwriteQuestionRecord& record);
    // Damaged entry, 17: true when the answer lets the job go on without the entry, false
    // when the job is to fail; an answer other than those two cancels.
    bool GoOnAfterDamagedEntry(const DamagedEntryRecord& record);

    // Job end, 2 or 12; the answer is ignored.
    void JobEnd(uint32_t type, const JobEndRecord& record);

private:
    intptr_t Send(uint32_t type, const void* record) const;
    void SendOrCancel(uint32_t type, const void* record) const;
    bool SendThrottled(ProgressThrottle& throttle, uint32_t type, const void* record) const;

    NotifyTarget m_target;
    uint32_t m_message;
    TickSource m_clock;
    ProgressThrottle& m_encryptThrottle;
    ProgressThrottle& m_decryptThrottle;
};

}  // namespace SLTDLibV2
