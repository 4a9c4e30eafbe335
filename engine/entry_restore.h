#pragma once
// Restoring one entry of a container at its destination path: a folder, or a file with its
// contents, times and attributes, under the job's overwrite policy.
#include <optional>
#include <string>

#include "platform/attribute_data.h"
#include "engine/container_reader.h"
#include "engine/job_notifier.h"
#include "engine/overwrite_policy.h"
#include "engine/progress_records.h"

namespace SLTDLibV2 {

// The three times to give a restored item: the stored attribute data's, or those made from
// the name sub-record's MS-DOS pairs (a pair that does not convert stays unset).
struct EntryTimes {
    std::optional<FileTime> creation;
    std::optional<FileTime> lastAccess;
    std::optional<FileTime> lastWrite;
};
EntryTimes TimesOf(const ContainerEntry& entry);

// Creates a folder entry's folder; an existing folder is accepted, anything else in the way
// throws the file exception naming it. A folder whose permissions the container keeps is
// made open to its owner alone until it gets them.
void CreateEntryFolder(const ContainerEntry& entry, const std::u16string& destination);

// Gives a restored folder its times (failures ignored: some file systems keep none) and its
// attributes, and on POSIX the stored permission bits exactly when the container keeps them.
// Done once the folder's contents are in place, since adding them changes the folder's times
// and a read-only folder (or one its owner may not write, 0500) may not take new items.
void FinishEntryFolder(const ContainerEntry& entry, const std::u16string& destination);

// Restores a file entry: when the destination exists the policy decides (false: skipped,
// nothing touched). The contents go through the reader; after each piece the progress
// record's counters advance and the (throttled) progress notification goes out. Every file
// is written under a temporary name beside the destination, with its times, and takes the
// destination's name only once complete, so a failure or a cancellation leaves neither a
// partial file under that name nor a changed earlier file. A file that took the name while
// the contents were written goes through the policy like one found there at the start.
// Attributes are set after the move, so a read-only file gets its contents first.
// Where the container keeps permission bits, POSIX gives the file exactly those at the end,
// and until then keeps it open to its owner alone; without them the file gets what the
// umask allows, with the write permissions removed for a read-only one.
bool RestoreEntryFile(CContainerReader& reader, const ContainerEntry& entry, const std::u16string& destination,
                      COverwritePolicy& policy, JobNotifier& notifier, DecryptProgressRecord& progress);

}  // namespace SLTDLibV2
