#pragma once
// The records a job passes, by address, with its notifications. Field order and types are
// what the user interface reads; the strings belong to the job and are valid only during
// the notification.
#include <cstdint>

#include "platform/attribute_data.h"

namespace SLTDLibV2 {

// Notification types (wParam).
namespace Notify {
inline constexpr uint32_t kEncryptBegin = 1;      // before the container is created
inline constexpr uint32_t kEncryptEnd = 2;        // job-end record
inline constexpr uint32_t kItemBegin = 3;         // before an item's contents are written
inline constexpr uint32_t kItemProgress = 4;      // after each buffer (throttled)
inline constexpr uint32_t kItemEnd = 5;           // after an item has been written
inline constexpr uint32_t kItemWarning = 6;       // an input left out, or stored while it changed
inline constexpr uint32_t kDecryptBegin = 11;     // after the index has been read
inline constexpr uint32_t kDecryptEnd = 12;       // job-end record
inline constexpr uint32_t kEntryBegin = 13;       // before an entry is restored
inline constexpr uint32_t kEntryProgress = 14;    // after each buffer written (throttled)
inline constexpr uint32_t kEntryEnd = 15;         // after each entry, also a skipped one
inline constexpr uint32_t kOverwriteQuestion = 16;
inline constexpr uint32_t kDamagedEntry = 17;     // an entry's stored contents cannot be read back
}  // namespace Notify

// Answers to the damaged-entry notification. Any other non-zero answer cancels the job.
enum class DamagedEntryAnswer : int32_t {
    Fail = 0,    // the job fails, naming the entry (what a receiver that ignores it answers)
    GoOn = 1,    // the entry is left out and the job goes on with the next one
};

// Answers to the overwrite question; any other answer cancels the job.
enum class OverwriteAnswer : int32_t {
    Overwrite = 1,
    OverwriteAll = 2,
    Skip = 3,
    SkipAll = 4,
};

// With notifications 1, 3, 4 and 5.
struct EncryptProgressRecord {
    const char16_t* containerPath = nullptr;
    const char16_t* itemPath = nullptr;
    uint64_t totalBytes = 0;
    uint64_t bytesDone = 0;
    uint64_t itemSize = 0;
    uint64_t itemBytesDone = 0;
};

// Why an input was left out of a container, or why its stored copy may not be what it holds
// now; the job goes on either way. Both engines use these values.
enum class ItemWarning : uint32_t {
    kFifo = 1,            // a named pipe: reading it would wait for a writer
    kSocket = 2,
    kDevice = 3,          // a character or block device
    kDanglingLink = 4,    // a symbolic link whose target cannot be reached
    kLinkLoop = 5,        // a link to a folder that contains it: walking it would never end
    kKernelFileSystem = 6,  // on a file system of kernel interfaces (proc, sysfs, ...)
    kChangedWhileRead = 7,  // stored, but its size or last-write time changed while it was
                            // read: the stored copy keeps the size recorded when the job began
};

// With notification 6. The first two fields are those of the progress record, so a reader
// that takes it for one still finds the paths.
struct ItemWarningRecord {
    const char16_t* containerPath = nullptr;
    const char16_t* itemPath = nullptr;
    ItemWarning warning = ItemWarning::kFifo;
};

// With notifications 11, 13, 14 and 15.
struct DecryptProgressRecord {
    const char16_t* containerPath = nullptr;
    const char16_t* destinationPath = nullptr;
    const char16_t* entryName = nullptr;
    uint32_t reserved = 0;
    uint64_t totalBytes = 0;
    uint64_t bytesDone = 0;  // includes skipped entries
    uint64_t entrySize = 0;
    uint64_t entryBytesDone = 0;
};

// With notification 16.
struct OverwriteQuestionRecord {
    const char16_t* destinationPath = nullptr;
    AttributeData existing;  // the file on disk, as the file system reports it
    AttributeData stored;    // the entry in the container
};

// With notification 17. The entry's file is not left behind: a file it would have replaced
// stays as it was.
struct DamagedEntryRecord {
    const char16_t* containerPath = nullptr;
    const char16_t* entryPath = nullptr;        // its stored names joined by the platform separator
    const char16_t* destinationPath = nullptr;  // where it would have been restored
};

// With notifications 2 and 12.
struct JobEndRecord {
    int32_t success = 0;
    const char16_t* containerPath = nullptr;
};

}  // namespace SLTDLibV2
