#pragma once
// The engine file error for a damaged or unusable container, thrown with the reason that
// made a check refuse it. The thrown value and the result pair stay the plain format error
// (1,10); the reason is never shown to users. It is kept per thread so that tests can tell
// which check fired; every job, listing and query clears it when it starts.
#include <cstdint>

namespace SLTDLibV2 {

enum class FormatReason : uint8_t {
    kNone,
    // Both formats.
    kTruncated,           // a read ran past the bytes a record or the file holds
    kChunkCount,          // more chunks than a directory may hold
    kNoEndChunk,          // the directory ends before its end chunk
    kChunkSize,           // a chunk size below its header, above the limit or past the file
    kCipherChunkSize,     // a cipher chunk too short, or its wrapped key not whole blocks
    kDescriptorSize,      // an entry descriptor too short or not whole blocks
    kDescriptorDigest,    // an entry descriptor whose digest does not match
    kSizeOverflow,        // a length that cannot be rounded up to a whole block
    kDataArea,            // the data area or the index outside the file
    kParent,              // a parent id not met earlier as a folder
    kPathTooLong,         // a chain of names longer than any path
    kContentsBounds,      // an entry's contents outside the data area
    kContentsTruncated,   // an entry's contents cut short by the end of the file
    kDamagedEntries,      // a test found entries whose contents cannot be read back
    // Current format.
    kEntryChunkTwice,     // a second entry chunk
    kNoEntryChunk,        // no entry chunk
    kNoUsableKey,         // no key slot that this engine can open with what it was given
    kRecordSize,          // an index record's size field
    kSubRecord,           // a sub-record's size, or one met twice or with the wrong length
    kRecordEnd,           // a record without its name, with id 0, or with bytes after its end
    kDuplicateId,         // two records with one id
    kMissingStream,       // a compressed entry with contents but no stream
    kInflate,             // a compressed stream that does not inflate to the recorded size
    // Current format, writing.
    kKeyMaking,           // no random bytes for a data key, or the key did not unwrap again
    kNoKeySlot,           // a job with neither a password nor an identity code
    // Legacy format.
    kNotLegacy,           // the header is not the legacy one
    kNoCipherOrEntryChunk,
    kCipherParameters,    // other cipher parameters than the format uses
    kEntryKind,           // a kind byte other than file or folder
    kNameUnterminated,    // a name without its terminating zero
    kIdOrder,             // ids not strictly ascending (or id 0)
};

// Records the reason for this thread and throws UOZFile::FormatError.
[[noreturn]] void ThrowFormatError(FormatReason reason);

// The reason of the last format error thrown on this thread since it was last cleared.
FormatReason LastFormatErrorReason();
void ClearFormatErrorReason();

}  // namespace SLTDLibV2
