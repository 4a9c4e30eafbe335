#include "engine/entry_restore.h"

#include "engine/dos_time.h"
#include "engine/mfcex/file.h"
#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_system.h"
#include "engine/partial_file_remover.h"
#include "engine/temporary_file.h"
#include "platform/os_error.h"

namespace SLTDLibV2 {

namespace {

using MFCEx::CFileW;

const FileTime* OrNull(const std::optional<FileTime>& time) { return time ? &*time : nullptr; }

// Writes decrypted contents to the open file and reports the progress.
class FileContentSink : public ContentSink {
public:
    FileContentSink(CFileW& file, JobNotifier& notifier, DecryptProgressRecord& progress)
        : m_file(file), m_notifier(notifier), m_progress(progress) {}

    void Write(const uint8_t* data, size_t size) override {
        m_file.WriteAt(m_offset, data, size);
        m_offset += size;
        m_progress.entryBytesDone += size;
        m_progress.bytesDone += size;
        m_notifier.EntryProgress(m_progress);
    }

private:
    CFileW& m_file;
    JobNotifier& m_notifier;
    DecryptProgressRecord& m_progress;
    uint64_t m_offset = 0;
};

constexpr uint32_t kCreateFlags = CFileW::modeCreate | CFileW::modeReadWrite | CFileW::shareDenyWrite;

// Fills the newly created file with the entry's contents and times, and closes it.
void FillEntryFile(CFileW& file, CContainerReader& reader, const ContainerEntry& entry, JobNotifier& notifier,
                   DecryptProgressRecord& progress) {
    // The length of an uncompressed entry is known to be backed by the container's bytes;
    // a compressed entry's recorded size is not, so its file grows as it is written. Room
    // is reserved in one piece for contents that come in several writes; one write needs
    // no help.
    if (!reader.IsCompressed() && entry.record.size > CContainerReader::kContentBufferSize) {
        file.Allocate(entry.record.size);
    }
    FileContentSink sink(file, notifier, progress);
    reader.ReadContents(entry, sink);
    const EntryTimes times = TimesOf(entry);
    file.SetFileTime(OrNull(times.creation), OrNull(times.lastAccess), OrNull(times.lastWrite));
    file.Close();
}

// Creates (or truncates) the file at path and fills it; a failure part-way deletes it.
void WriteEntryFile(const std::u16string& path, CContainerReader& reader, const ContainerEntry& entry,
                    JobNotifier& notifier, DecryptProgressRecord& progress) {
    PartialFileRemover partial;
    CFileW file;
    MFCEx::CFileExceptionW error;
    if (!file.Open(path, kCreateFlags, &error)) throw error;
    partial.Arm(path);
    FillEntryFile(file, reader, entry, notifier, progress);
    partial.Disarm();
}

}  // namespace

EntryTimes TimesOf(const ContainerEntry& entry) {
    const EntryRecord& record = entry.record;
    if (record.attributeData) {
        return {record.attributeData->creation, record.attributeData->lastAccess, record.attributeData->lastWrite};
    }
    return {FromDosDateTime(record.creation), FromDosDateTime(record.lastAccess), FromDosDateTime(record.lastWrite)};
}

void CreateEntryFolder(const std::u16string& destination) { MFCEx::CreateFolder(destination); }

void FinishEntryFolder(const ContainerEntry& entry, const std::u16string& destination) {
    const EntryTimes times = TimesOf(entry);
    MFCEx::SetFolderTimes(destination, OrNull(times.creation), OrNull(times.lastAccess), OrNull(times.lastWrite));
    MFCEx::SetAttributes(destination, entry.attributes.attributes);
}

bool RestoreEntryFile(CContainerReader& reader, const ContainerEntry& entry, const std::u16string& destination,
                      COverwritePolicy& policy, JobNotifier& notifier, DecryptProgressRecord& progress) {
    // Most destinations do not exist yet: a file created only when nothing is there settles
    // that and opens it in one step. When that fails, for whatever reason, the destination
    // is examined first, as below.
    {
        PartialFileRemover partial;
        CFileW created;
        if (created.Open(destination, kCreateFlags | CFileW::modeCreateNew)) {
            partial.Arm(destination);
            FillEntryFile(created, reader, entry, notifier, progress);
            partial.Disarm();
            MFCEx::SetAttributes(destination, entry.attributes.attributes);
            return true;
        }
    }
    AttributeData existing;
    const bool exists = MFCEx::TryGetAttributeData(destination, existing);
    if (!exists) {
        // Only a destination known to be absent is created outright: one that cannot be
        // examined might exist and would be truncated without the policy being asked.
        const uint32_t error = Platform::LastOsError();
        if (error != Platform::WinError::kFileNotFound && error != Platform::WinError::kPathNotFound) {
            MFCEx::ThrowFileException(error, destination);
        }
    }
    if (exists) {
        if (!policy.ShouldOverwrite(destination, existing, entry.attributes, notifier)) return false;
        // A folder of that name cannot be opened as a file.
        if (existing.IsDirectory()) MFCEx::ThrowFileException(Platform::WinError::kAccessDenied, destination);
        TemporaryFile replacement(destination);
        WriteEntryFile(replacement.Path(), reader, entry, notifier, progress);
        replacement.CommitOver();
    } else {
        WriteEntryFile(destination, reader, entry, notifier, progress);
    }
    MFCEx::SetAttributes(destination, entry.attributes.attributes);
    return true;
}

}  // namespace SLTDLibV2
