// The decryption job: restores every entry of one container under the output folder.
#include <string>
#include <vector>

#include "engine/container_reader.h"
#include "engine/entry_name.h"
#include "engine/entry_restore.h"
#include "engine/extraction_base.h"
#include "engine/overwrite_policy.h"
#include "engine/pipelines.h"
#include "engine/mfcex/file_exception.h"
#include "platform/os_error.h"

namespace SLTDLibV2 {

void RunDecryptPipeline(const CJobRecord& job, JobNotifier& notifier) {
    CContainerReader reader(job.m_firstPath);
    reader.Unlock(job.m_password, job.m_useMachineIdentity);
    reader.ReadIndex();
    const std::vector<ContainerEntry>& entries = reader.Entries();
    // Every entry is checked before the first is restored, so a damaged container is
    // refused without leaving anything behind.
    for (const ContainerEntry& entry : entries) reader.CheckStoredRange(entry);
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

    const std::u16string base =
        ChooseBaseFolder(job.m_outputFolder, job.m_firstPath, job.m_folder, job.m_folderPlus, entries);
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
        } else if (!RestoreEntryFile(reader, entry, destination, policy, notifier, progress)) {
            progress.bytesDone += entry.record.size;
        }
        notifier.EntryEnd(progress);
    }
    // Innermost folders first, so that finishing a folder does not disturb its parent's times.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        FinishEntryFolder(entries[folder->first], folder->second);
    }
}

}  // namespace SLTDLibV2
