#include "engine/entry_restore.h"

#include "engine/dos_time.h"
#include "engine/mfcex/file.h"
#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_system.h"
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

// The stored attributes, and the stored permission bits where the container keeps them.
void ApplyAttributes(const ContainerEntry& entry, const std::u16string& destination) {
    MFCEx::SetAttributes(destination, entry.attributes.attributes, entry.record.permissions);
}

// Fills the open file with the entry's contents and times, and closes it.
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

// The attribute data of what is at path, or nullopt when nothing is there. An item that
// cannot be examined might exist: that failure throws naming the path, so nothing is
// replaced without the policy being asked.
std::optional<AttributeData> ExistingItem(const std::u16string& path) {
    AttributeData existing;
    if (MFCEx::TryGetAttributeData(path, existing)) return existing;
    const uint32_t error = Platform::LastOsError();
    if (error != Platform::WinError::kFileNotFound && error != Platform::WinError::kPathNotFound) {
        MFCEx::ThrowFileException(error, path);
    }
    return std::nullopt;
}

// Whether the policy lets the restored file take the place of the existing item; a folder
// of that name cannot be replaced by a file.
bool MayReplace(const AttributeData& existing, const ContainerEntry& entry, const std::u16string& destination,
                COverwritePolicy& policy, JobNotifier& notifier) {
    if (!policy.ShouldOverwrite(destination, existing, entry.attributes, notifier)) return false;
    if (existing.IsDirectory()) MFCEx::ThrowFileException(Platform::WinError::kAccessDenied, destination);
    return true;
}

}  // namespace

EntryTimes TimesOf(const ContainerEntry& entry) {
    const EntryRecord& record = entry.record;
    if (record.attributeData) {
        return {record.attributeData->creation, record.attributeData->lastAccess, record.attributeData->lastWrite};
    }
    return {FromDosDateTime(record.creation), FromDosDateTime(record.lastAccess), FromDosDateTime(record.lastWrite)};
}

void CreateEntryFolder(const ContainerEntry& entry, const std::u16string& destination) {
    MFCEx::CreateFolder(destination, entry.record.permissions.has_value());
}

void FinishEntryFolder(const ContainerEntry& entry, const std::u16string& destination) {
    const EntryTimes times = TimesOf(entry);
    MFCEx::SetFolderTimes(destination, OrNull(times.creation), OrNull(times.lastAccess), OrNull(times.lastWrite));
    ApplyAttributes(entry, destination);
}

bool RestoreEntryFile(CContainerReader& reader, const ContainerEntry& entry, const std::u16string& destination,
                      COverwritePolicy& policy, JobNotifier& notifier, DecryptProgressRecord& progress) {
    const std::optional<AttributeData> before = ExistingItem(destination);
    if (before && !MayReplace(*before, entry, destination, policy, notifier)) return false;
    TemporaryFile restored(destination, MFCEx::MoveSync::kLazy);
    {
        CFileW file;
        // A file whose permissions the container keeps stays open to its owner alone until
        // it has them, so that no one else can open it while private contents are written.
        restored.Open(file, entry.record.permissions.has_value());
        FillEntryFile(file, reader, entry, notifier, progress);
    }
    if (before) {
        restored.CommitOver();
    } else {
        try {
            restored.CommitNew();
        } catch (const MFCEx::CFileExceptionW& error) {
            // Something took the name while the contents were written: it is treated as a
            // file that was there from the start.
            if (static_cast<uint32_t>(error.m_lOsError) != Platform::WinError::kFileExists) throw;
            const std::optional<AttributeData> appeared = ExistingItem(destination);
            if (!appeared) throw;
            if (!MayReplace(*appeared, entry, destination, policy, notifier)) return false;
            restored.CommitOver();
        }
    }
    ApplyAttributes(entry, destination);
    return true;
}

}  // namespace SLTDLibV2
