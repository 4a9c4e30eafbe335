// Command "A": the input paths of a job become one new container. The container is
// written under a temporary name beside its path and moved there only when the job has
// succeeded, so a failed or cancelled job leaves neither a partial container nor a changed
// earlier file at that path. Whether a file found there at that moment is replaced is the
// caller's choice.
#include <string>
#include <vector>

#include "cipher/crypter.h"
#include "engine/comment_chunk.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "engine/container_layout.h"
#include "engine/data_cipher.h"
#include "engine/data_key.h"
#include "engine/encrypted_stream_writer.h"
#include "engine/entry_contents_writer.h"
#include "engine/entry_descriptor.h"
#include "engine/input_walker.h"
#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"
#include "engine/oz_file_error.h"
#include "engine/pipelines.h"
#include "engine/temporary_file.h"

namespace SLTDLibV2 {
namespace {

using MFCEx::CFileW;

// A FIFO or device that took the place of a walked file is refused at once, never read.
constexpr uint32_t kSourceOpenFlags = CFileW::modeRead | CFileW::shareDenyWrite | CFileW::modeRegularOnly;

// Keeps the progress record's counters and sends notification 4 after each read.
class ProgressCounter final : public ContentsProgress {
public:
    ProgressCounter(EncryptProgressRecord& record, JobNotifier& notifier) : m_record(record), m_notifier(notifier) {}
    void Advance(uint64_t bytes) override {
        m_record.itemBytesDone += bytes;
        m_record.bytesDone += bytes;
        m_notifier.ItemProgress(m_record);
    }

private:
    EncryptProgressRecord& m_record;
    JobNotifier& m_notifier;
};

class EncryptJob {
public:
    EncryptJob(const CJobRecord& job, JobNotifier& notifier, ExistingTarget existing)
        : m_job(job),
          m_notifier(notifier),
          m_existing(existing),
          m_cipher{static_cast<uint32_t>(job.m_keyLength), static_cast<uint32_t>(job.m_blockLength),
                   static_cast<uint32_t>(job.m_algorithmId), static_cast<uint32_t>(job.m_modeId)},
          m_compressed(job.m_compress),
          m_entryType(job.m_compress ? ContainerFormat::ChunkType::kCompressedEntry
                                     : ContainerFormat::ChunkType::kEntry) {}

    void Run() {
        BuildDirectory();
        // The container is never walked as an input (its temporary file does not exist yet).
        const WalkedInputs walked = WalkInputs(m_job.m_inputPaths, {ComparableFullPath(m_job.m_firstPath)});
        const std::vector<InputItem>& items = walked.items;
        TemporaryFile temporary(MFCEx::GetFullPath(m_job.m_firstPath));
        m_layout = LayOutContainer(items, m_directory, m_cipher.blockLength, m_compressed);

        m_progress.containerPath = m_job.m_firstPath.c_str();
        m_progress.totalBytes = m_layout.totalBytes;
        m_notifier.EncryptBegin(m_progress);
        for (const SkippedInput& skipped : walked.skipped) Warn(skipped.path, skipped.warning);

        // Declared after the temporary file: closed before the guard deletes or moves it.
        CFileW container;
        try {
            CreateContainer(container, temporary);
            WriteContainer(container, items);
            container.Close();
        } catch (MFCEx::CFileExceptionW& error) {
            // The container is named as the caller gave its path.
            if (error.m_strFileName == temporary.Target()) error.m_strFileName = m_job.m_firstPath;
            throw;
        }
        temporary.Commit(m_existing);
    }

private:
    // Comment, key chunks, the entry chunk (its payload at its final size; the descriptor
    // is filled in once the data area is written) and the end chunk.
    void BuildDirectory() {
        if (!m_job.m_comment.empty()) m_directory.push_back(MakeCommentChunk(m_job.m_comment));
        KeyChunks keys = MakeKeyChunks(m_job, m_cipher);
        m_dataKey = std::move(keys.dataKey);
        for (Chunk& chunk : keys.chunks) m_directory.push_back(std::move(chunk));
        m_entryChunkIndex = m_directory.size();
        m_directory.push_back(Chunk{m_entryType, std::vector<uint8_t>(EntryDescriptorSize(m_cipher.blockLength))});
        m_directory.push_back(MakeEndChunk());
    }

    void CreateContainer(CFileW& container, TemporaryFile& temporary) {
        temporary.Open(container);
        // Sized once, so the file system can give it room in one piece. A compressed
        // container's length is known only at the end (the layout's length is the plain
        // size, which reserving could make a job fail for want of room it never needs).
        if (!m_compressed) container.Allocate(m_layout.FileLength());
    }

    void WriteContainer(CFileW& container, const std::vector<InputItem>& items) {
        const auto header = BuildHeader();
        container.WriteAt(0, header.data(), header.size());

        CCrypter crypter;
        SetUpDataCrypter(crypter, m_cipher, m_dataKey);
        EntryContentsWriter contents(container, crypter, m_compressed, /*overlapped=*/true);
        uint64_t dataEnd = 0;
        if (m_compressed) {
            // Data offsets and stored lengths are known only once the streams are written.
            dataEnd = WriteContents(contents, items);
            WriteIndex(container, crypter);
            if (dataEnd != m_layout.FileLength()) container.SetLength(dataEnd);
        } else {
            WriteIndex(container, crypter);
            dataEnd = WriteContents(contents, items);
            // The index already holds the laid-out offsets: the contents must end there too.
            if (dataEnd != m_layout.FileLength()) throw UOZFile::InternalError;
        }
        WriteDirectory(container, dataEnd - m_layout.dataAreaOffset);
    }

    // Every entry in id order; returns the end of the data area.
    uint64_t WriteContents(EntryContentsWriter& contents, const std::vector<InputItem>& items) {
        uint64_t offset = m_layout.ContentsOffset();
        ProgressCounter progress(m_progress, m_notifier);
        for (size_t i = 0; i < items.size(); ++i) {
            const InputItem& item = items[i];
            EntryRecord& record = m_layout.records[i];
            record.dataOffset = offset;
            m_progress.itemPath = item.path.c_str();
            m_progress.itemSize = record.size;
            m_progress.itemBytesDone = 0;
            m_notifier.ItemBegin(m_progress);
            if (!item.IsFolder()) {
                CFileW source;
                MFCEx::CFileExceptionW error;
                if (!source.Open(item.path, kSourceOpenFlags, &error)) throw error;
                const EntryContentsWriter::Written written =
                    contents.Write(source, record.size, record.id, offset, progress);
                if (m_compressed) record.storedLength = written.streamLength;
                offset += written.storedLength;
                // Fewer bytes than recorded, or a length or last-write time that differs now:
                // the file changed while it was read. Its stored copy keeps the recorded size.
                const bool changed = written.sourceBytes != record.size || source.GetLength() != record.size ||
                                     source.GetLastWriteTime() != item.data.lastWrite;
                source.Close();
                if (changed) Warn(item.path, ItemWarning::kChangedWhileRead);
            }
            m_notifier.ItemEnd(m_progress);
        }
        contents.WritePending();
        return offset;
    }

    void Warn(const std::u16string& path, ItemWarning warning) {
        m_notifier.ItemWarned(ItemWarningRecord{m_job.m_firstPath.c_str(), path.c_str(), warning});
    }

    // The entry records as one CBC stream at A, zero initial vector.
    void WriteIndex(CFileW& container, CCrypter& crypter) {
        EncryptedStreamWriter index(container, crypter, 1024 * m_cipher.blockLength);
        index.Begin(m_layout.dataAreaOffset, 0);
        std::vector<uint8_t> bytes;
        for (const EntryRecord& record : m_layout.records) {
            bytes.clear();
            ByteWriter out(bytes);
            AppendEntryRecord(out, record, m_compressed);
            index.Append(bytes.data(), bytes.size());
        }
        index.Finish();
        index.WritePending();
    }

    // Header is written; now every chunk's fixed part from offset 20, the entry chunk's
    // descriptor holding A, B and C.
    void WriteDirectory(CFileW& container, uint64_t dataAreaLength) {
        const EntryDescriptor descriptor{m_layout.dataAreaOffset, dataAreaLength, m_layout.indexLength};
        m_directory[m_entryChunkIndex] = MakeEntryChunk(m_entryType, descriptor, m_cipher, m_dataKey);
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        for (const Chunk& chunk : m_directory) AppendChunk(out, chunk);
        container.WriteAt(ContainerFormat::kHeaderSize, bytes.data(), bytes.size());
    }

    const CJobRecord& m_job;
    JobNotifier& m_notifier;
    const ExistingTarget m_existing;
    const CipherParameters m_cipher;
    const bool m_compressed;
    const uint16_t m_entryType;
    std::vector<Chunk> m_directory;
    size_t m_entryChunkIndex = 0;
    SecureBuffer m_dataKey;
    ContainerLayout m_layout;
    EncryptProgressRecord m_progress;
};

}  // namespace

void RunEncryptPipeline(const CJobRecord& job, JobNotifier& notifier) {
    EncryptJob(job, notifier, ExistingTarget::kReplace).Run();
}

void RunEncryptPipelineKeepingExisting(const CJobRecord& job, JobNotifier& notifier) {
    EncryptJob(job, notifier, ExistingTarget::kKeep).Run();
}

}  // namespace SLTDLibV2
