#pragma once
// The legacy engine's notifications and the records they carry (8-bit texts). A non-zero
// answer to a progress notification (or an overwrite answer outside 1..4) throws
// UOZFile::Cancelled. Notifications 4, 5 and 14 are each sent at most about once a second;
// the pipelines advance the counters either way.
#include <cstdint>

#include "platform/attribute_data.h"
#include "engine/job_notifier.h"
#include "engine/notify_target.h"
#include "engine/progress_records.h"

namespace SLTDLibV1 {

using SLTDLibV2::NotifyCallback;
using SLTDLibV2::NotifyTarget;

namespace LegacyNotify {
inline constexpr uint32_t kEncryptBegin = 1;    // before the container is created
inline constexpr uint32_t kEncryptEnd = 2;      // job-end record
inline constexpr uint32_t kItemBegin = 3;       // before a file's data
inline constexpr uint32_t kTotalProgress = 4;   // after each write to the container (throttled)
inline constexpr uint32_t kItemProgress = 5;    // after each encrypted piece of a file (throttled)
inline constexpr uint32_t kItemWarning = 6;     // an input left out, or stored while it changed
inline constexpr uint32_t kDecryptBegin = 11;   // after the index is read
inline constexpr uint32_t kDecryptEnd = 12;     // job-end record
inline constexpr uint32_t kEntryBegin = 13;     // before each entry
inline constexpr uint32_t kEntryProgress = 14;  // after each written piece (throttled)
inline constexpr uint32_t kEntryEnd = 15;       // after each entry, written or skipped
inline constexpr uint32_t kOverwriteQuestion = 16;
inline constexpr uint32_t kDamagedEntry = 17;   // an entry's stored contents cannot be read back
}  // namespace LegacyNotify

// With notifications 1, 3, 4, 5 (encryption) and 11, 13, 14, 15 (decryption).
struct LegacyProgressRecord {
    const char* containerPath = nullptr;
    const char* itemPath = nullptr;  // encryption: the file's path; decryption: the stored name
    uint64_t totalSize = 0;          // encryption: container bytes; decryption: all file sizes
    uint64_t totalDone = 0;
    uint64_t itemSize = 0;  // encryption: the file's size rounded up to 16
    uint64_t itemDone = 0;
};

// With notification 6: the current engine's warning with 8-bit paths. The first two fields
// are those of the progress record.
struct LegacyItemWarningRecord {
    const char* containerPath = nullptr;
    const char* itemPath = nullptr;
    SLTDLibV2::ItemWarning warning = SLTDLibV2::ItemWarning::kFifo;
};

// With notification 16.
struct LegacyOverwriteQuestion {
    const char* targetPath = nullptr;
    SLTDLibV2::AttributeData existing;  // filled only when overwrite-all is on, else zeros
    SLTDLibV2::AttributeData stored;
};

// With notification 17, answered as the current engine's (SLTDLibV2::DamagedEntryAnswer).
struct LegacyDamagedEntryRecord {
    const char* containerPath = nullptr;
    const char* entryPath = nullptr;        // its stored names joined by the platform separator
    const char* destinationPath = nullptr;  // where it would have been restored
};

// With notifications 2 and 12.
struct LegacyJobEndRecord {
    int32_t success = 0;
    const char* containerPath = nullptr;
};

// The time stamps of notifications 4, 5 and 14, one each.
struct LegacyThrottles {
    SLTDLibV2::ProgressThrottle total;
    SLTDLibV2::ProgressThrottle item;
    SLTDLibV2::ProgressThrottle entry;

    // Shared by all jobs of the process.
    static LegacyThrottles& Process();
};

class LegacyNotifier {
public:
    // The process-wide throttles and the system tick count.
    LegacyNotifier(const NotifyTarget& target, uint32_t message);
    LegacyNotifier(const NotifyTarget& target, uint32_t message, SLTDLibV2::TickSource clock, LegacyThrottles& throttles);

    // Sends a notification whose non-zero answer cancels the job.
    void Send(uint32_t type, const LegacyProgressRecord& record);
    // 6; a non-zero answer cancels the job.
    void SendWarning(const LegacyItemWarningRecord& record);
    // Throttled: 4, 5 or 14. True when it was sent.
    bool SendThrottled(uint32_t type, const LegacyProgressRecord& record);
    // 1 overwrite, 2 overwrite all, 3 skip, 4 skip all; anything else cancels.
    int32_t AskOverwrite(const LegacyOverwriteQuestion& question);
    // 17: true to go on without the entry, false to fail the job; any other answer cancels.
    bool GoOnAfterDamagedEntry(const LegacyDamagedEntryRecord& record);
    // 2 or 12; the answer is ignored.
    void JobEnd(uint32_t type, const LegacyJobEndRecord& record);

private:
    void SendOrCancel(uint32_t type, const void* record);
    SLTDLibV2::ProgressThrottle& ThrottleFor(uint32_t type);

    NotifyTarget m_target;
    uint32_t m_message;
    SLTDLibV2::TickSource m_clock;
    LegacyThrottles& m_throttles;
};

}  // namespace SLTDLibV1
