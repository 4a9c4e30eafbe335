// Command "E": restores every entry of one legacy container under the output folder.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/damaged_entry.h"
#include "engine/extraction_base.h"
#include "engine/temporary_file.h"
#include "legacy/ansi_code_page.h"
#include "legacy/ansi_file.h"
#include "legacy/ansi_path.h"
#include "legacy/legacy_container_reader.h"
#include "legacy/legacy_overwrite_policy.h"
#include "legacy/legacy_pipelines.h"
#include "legacy/legacy_result.h"
#include "platform/os_error.h"

namespace SLTDLibV1 {
namespace {

// Writes decrypted contents to the open file and reports them.
class FileSink final : public CLegacyContainerReader::ContentSink {
public:
    FileSink(CAnsiFile& file, LegacyNotifier& notifier, LegacyProgressRecord& progress)
        : m_file(file), m_notifier(notifier), m_progress(progress) {}

    void Write(const uint8_t* data, size_t size) override {
        m_file.WriteAt(m_offset, data, size);
        m_offset += size;
        m_progress.itemDone += size;
        m_progress.totalDone += size;
        m_notifier.SendThrottled(LegacyNotify::kEntryProgress, m_progress);
    }

private:
    CAnsiFile& m_file;
    LegacyNotifier& m_notifier;
    LegacyProgressRecord& m_progress;
    uint64_t m_offset = 0;
};

// The folder the entries go to: the output folder, or its subfolder named after the
// container ("report.doc.lock" gives "report") by the shared folder rule, with this
// engine's rule for a container without entries. A container whose name leaves no
// subfolder name restores into the output folder.
std::string ChooseBaseFolder(const CLegacyJobRecord& job, const std::vector<LegacyEntry>& entries) {
    const SLTDLibV2::TopLevelShape topLevel = SLTDLibV2::TopLevelShapeOf(
        entries, [](const LegacyEntry& e) { return e.record.parentId; }, [](const LegacyEntry& e) { return e.record.isFolder; });
    if (!SLTDLibV2::UsesContainerSubfolder(job.m_folder, job.m_folderPlus, topLevel,
                                           SLTDLibV2::EmptyContainerBase::kContainerSubfolder)) {
        return job.m_outputFolder;
    }
    const std::string name = AnsiCodePage::FromWide(SLTDLibV2::ContainerSubfolderName(WidePath(job.m_firstPath)));
    if (name.empty()) return job.m_outputFolder;
    return JoinAnsiPath(job.m_outputFolder, name);
}

// Fills the open file with the entry's contents and times, and closes it.
void FillEntryFile(CAnsiFile& file, CLegacyContainerReader& reader, const LegacyEntry& entry, LegacyNotifier& notifier,
                   LegacyProgressRecord& progress) {
    file.SetLength(entry.record.FileSize());
    FileSink sink(file, notifier, progress);
    reader.ReadContents(entry, sink);
    const SLTDLibV2::AttributeData& stored = entry.record.attributes;
    file.SetFileTimes(stored.creation, stored.lastAccess, stored.lastWrite);
    file.Close();
}

// Whether the policy lets the restored file take the place of the existing item; a folder
// of that name cannot be replaced by a file.
bool MayReplace(const std::string& target, const SLTDLibV2::AttributeData& existing, const LegacyEntry& entry,
                CLegacyOverwritePolicy& policy, LegacyNotifier& notifier) {
    if (!policy.ShouldOverwrite(target, existing, entry.record.attributes, notifier)) return false;
    if (existing.IsDirectory()) throw CAnsiFileException(Platform::WinError::kAccessDenied, target);
    return true;
}

// Restores a file entry; false when it was skipped. Every file is written under a temporary
// name beside the target and takes the target's name only once complete, so a failure or a
// cancellation leaves neither a partial file under that name nor a changed earlier file. A
// file that took the name meanwhile goes through the policy like one found at the start.
bool RestoreFile(const std::string& target, CLegacyContainerReader& reader, const LegacyEntry& entry,
                 CLegacyOverwritePolicy& policy, LegacyNotifier& notifier, LegacyProgressRecord& progress) {
    SLTDLibV2::AttributeData existing;
    const bool replacing = FindAnsiItem(target, existing);
    if (replacing && !MayReplace(target, existing, entry, policy, notifier)) return false;
    SLTDLibV2::TemporaryFile restored(WidePath(target), SLTDLibV2::MFCEx::MoveSync::kLazy);
    {
        CAnsiFile file;
        file.Open(target, restored);
        FillEntryFile(file, reader, entry, notifier, progress);
    }
    if (replacing) {
        NamingFailures(target, [&] { restored.CommitOver(); });
    } else {
        try {
            NamingFailures(target, [&] { restored.CommitNew(); });
        } catch (const CAnsiFileException& error) {
            if (static_cast<uint32_t>(error.m_lOsError) != Platform::WinError::kFileExists) throw;
            if (!FindAnsiItem(target, existing)) throw;
            if (!MayReplace(target, existing, entry, policy, notifier)) return false;
            NamingFailures(target, [&] { restored.CommitOver(); });
        }
    }
    SetAnsiAttributes(target, entry.record.attributes.attributes);
    return true;
}

}  // namespace

void RunLegacyDecryptPipeline(const CLegacyJobRecord& job, LegacyNotifier& notifier) {
    CLegacyContainerReader reader(job.m_firstPath);
    reader.Unlock(job.m_password);
    reader.ReadIndex();
    const std::vector<LegacyEntry>& entries = reader.Entries();
    // Every name must be one this system can hold as a single item under the output folder;
    // the first that cannot fails the job, named by its path in the container, before
    // anything is created.
    for (const LegacyEntry& entry : entries) {
        if (!IsRestorableLegacyName(entry.record.name)) throw CAnsiFileException(Platform::WinError::kInvalidName, entry.relativePath);
    }

    LegacyProgressRecord progress;
    progress.containerPath = job.m_firstPath.c_str();
    progress.totalSize = reader.TotalFileBytes();
    notifier.Send(LegacyNotify::kDecryptBegin, progress);

    const std::string base = ChooseBaseFolder(job, entries);
    CreateAnsiFolder(base);

    CLegacyOverwritePolicy policy(job.m_ask, job.m_overwriteAll);
    for (const LegacyEntry& entry : entries) {
        const std::string target = JoinAnsiPath(base, entry.relativePath);
        progress.itemPath = entry.record.name.c_str();
        progress.itemSize = entry.record.FileSize();
        progress.itemDone = 0;
        notifier.Send(LegacyNotify::kEntryBegin, progress);
        if (entry.record.isFolder) {
            CreateAnsiFolder(target);
        } else {
            // Contents that turn out damaged are reported; the caller lets the job go on
            // without the entry or has it fail naming the entry.
            bool restored = false;
            const bool readable = SLTDLibV2::CompletedUnlessDamaged(
                [&] { restored = RestoreFile(target, reader, entry, policy, notifier, progress); },
                [&] {
                    return notifier.GoOnAfterDamagedEntry(
                        {job.m_firstPath.c_str(), entry.relativePath.c_str(), target.c_str()});
                },
                CLegacyDamagedEntry{entry.relativePath});
            // A skipped or left-out file still counts as done.
            if (!readable || !restored) progress.totalDone += progress.itemSize - std::min(progress.itemSize, progress.itemDone);
        }
        notifier.Send(LegacyNotify::kEntryEnd, progress);
    }
}

}  // namespace SLTDLibV1
