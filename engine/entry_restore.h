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
// throws the file exception naming it.
void CreateEntryFolder(const std::u16string& destination);

// Gives a restored folder its times (failures ignored: some file systems keep none) and its
// attributes. Done once the folder's contents are in place, since adding them changes the
// folder's times and a read-only folder may not take new items.
void FinishEntryFolder(const ContainerEntry& entry, const std::u16string& destination);

// Restores a file entry: when the destination exists the policy decides (false: skipped,
// nothing touched). The contents go through the reader; after each piece the progress
// record's counters advance and the (throttled) progress notification goes out. Times are
// set on the open file, attributes after it is closed, so a read-only file gets its
// contents first. An existing file is replaced only by a complete new one: the new contents
// go to a temporary file beside it, which takes its place once written, so a failure or a
// cancellation leaves the old file as it was. A new file that a failure leaves incomplete
// (damaged contents among them) is deleted.
bool RestoreEntryFile(CContainerReader& reader, const ContainerEntry& entry, const std::u16string& destination,
                      COverwritePolicy& policy, JobNotifier& notifier, DecryptProgressRecord& progress);

}  // namespace SLTDLibV2
