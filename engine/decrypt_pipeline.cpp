// The decryption job: restores every entry of one container under the output folder.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/container_reader.h"
#include "engine/damaged_entry.h"
#include "engine/engine_result.h"
#include "engine/entry_name.h"
#include "engine/entry_restore.h"
#include "engine/extraction_base.h"
#include "engine/overwrite_policy.h"
#include "engine/pipelines.h"
#include "engine/mfcex/file_exception.h"
#include "platform/os_error.h"

namespace SLTDLibV2 {

namespace {

// Runs a step on the entry at index whose stored bytes may turn out damaged; false when they
// did and the caller let the job go on without the entry (see CompletedUnlessDamaged).
template <class Step>
bool EntryCompletedUnlessDamaged(const CJobRecord& job, const CContainerReader& reader, size_t index,
                                 const std::u16string& base, JobNotifier& notifier, Step&& step) {
    const std::u16string entryPath = reader.RelativePath(index);
    return CompletedUnlessDamaged(
        step,
        [&] {
            const std::u16string destination = JoinPath(base, entryPath);
            return notifier.GoOnAfterDamagedEntry({job.m_firstPath.c_str(), entryPath.c_str(), destination.c_str()});
        },
        CDamagedEntry{entryPath});
}

}  // namespace

void RunDecryptPipeline(const CJobRecord& job, JobNotifier& notifier) {
    CContainerReader reader(job.m_firstPath);
    reader.Unlock(job.m_password, job.m_useMachineIdentity);
    reader.ReadIndex();
    const std::vector<ContainerEntry>& entries = reader.Entries();
    const std::u16string base =
        ChooseBaseFolder(job.m_outputFolder, job.m_firstPath, job.m_folder, job.m_folderPlus, entries);
    // Every entry is checked before the first is restored, so a damaged container is
    // refused without leaving anything behind, unless the caller lets the job go on without
    // the entries concerned.
    std::vector<bool> leftOut(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        leftOut[i] =
            !EntryCompletedUnlessDamaged(job, reader, i, base, notifier, [&] { reader.CheckStoredRange(entries[i]); });
    }
    // Likewise every name must be one this system can hold as a single item under the
    // output folder; the first that cannot fails the job, named by its path in the container.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!IsRestorableEntryName(entries[i].record.name, kLocalNameRules)) {
            MFCEx::ThrowFileException(Platform::WinError::kInvalidName, reader.RelativePath(i));
        }
    }

    DecryptProgressRecord progress;
    progress.containerPath = job.m_firstPath.c_str();
    progress.totalBytes = reader.TotalBytes();
    notifier.DecryptBegin(progress);

    EnsureBaseFolder(base);

    COverwritePolicy policy(job.m_ask, job.m_newerOnly);
    std::vector<std::pair<size_t, std::u16string>> folders;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ContainerEntry& entry = entries[i];
        const std::u16string destination = JoinPath(base, reader.RelativePath(i));
        progress.destinationPath = destination.c_str();
        progress.entryName = entry.record.name.c_str();
        progress.entrySize = entry.record.size;
        progress.entryBytesDone = 0;
        notifier.EntryBegin(progress);
        if (entry.isFolder) {
            CreateEntryFolder(entry, destination);
            folders.emplace_back(i, destination);
        } else {
            bool restored = false;
            const bool readable = !leftOut[i] && EntryCompletedUnlessDamaged(job, reader, i, base, notifier, [&] {
                restored = RestoreEntryFile(reader, entry, destination, policy, notifier, progress);
            });
            // A skipped or left-out entry still counts as done.
            if (!readable || !restored) {
                progress.bytesDone += entry.record.size - std::min(entry.record.size, progress.entryBytesDone);
            }
        }
        notifier.EntryEnd(progress);
    }
    // Innermost folders first, so that finishing a folder does not disturb its parent's times.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        FinishEntryFolder(entries[folder->first], folder->second);
    }
}

}  // namespace SLTDLibV2
