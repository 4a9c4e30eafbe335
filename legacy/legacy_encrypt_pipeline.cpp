// Command "A": the input paths become one new legacy container. It is written under a
// temporary name in the container's folder and moved to its path only when the job has
// succeeded, so a failed or cancelled job leaves neither a partial container nor a changed
// earlier file at that path. Whether a file found there at that moment is replaced is the
// caller's choice.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/byte_writer.h"
#include "engine/data_cipher.h"
#include "engine/data_key.h"
#include "engine/input_walker.h"
#include "engine/key_wrap.h"
#include "engine/mfcex/file_system.h"
#include "engine/temporary_file.h"
#include "legacy/ansi_file.h"
#include "legacy/legacy_container.h"
#include "legacy/legacy_entry_record.h"
#include "legacy/legacy_format.h"
#include "legacy/legacy_input_walker.h"
#include "legacy/legacy_pipelines.h"

namespace SLTDLibV1 {
namespace {

using namespace LegacyFormat;

uint64_t RoundUp16(uint64_t length) { return RoundUpToBlock(length, kBlockLength); }

class LegacyEncryptJob {
public:
    LegacyEncryptJob(const CLegacyJobRecord& job, LegacyNotifier& notifier, SLTDLibV2::ExistingTarget existing)
        : m_job(job), m_notifier(notifier), m_existing(existing), m_piece(kPieceSize) {}

    void Run() {
        const std::u16string widePath = SLTDLibV2::MFCEx::GetFullPath(WidePath(m_job.m_firstPath));
        // The container is never walked as an input (its temporary file does not exist yet).
        const LegacyWalk walked = WalkLegacyInputs(m_job.m_inputPaths, {SLTDLibV2::ComparableFullPath(widePath)});
        const std::vector<LegacyInputItem>& items = walked.items;
        SLTDLibV2::TemporaryFile temporary(widePath);
        MakeKeys();
        LayOut(items);

        m_progress.containerPath = m_job.m_firstPath.c_str();
        m_progress.totalSize = m_totalSize;
        m_notifier.Send(LegacyNotify::kEncryptBegin, m_progress);
        for (const LegacySkippedInput& skipped : walked.skipped) Warn(skipped.path, skipped.warning);

        {
            // Closed before the temporary file is moved or deleted.
            CAnsiFile container;
            container.Open(m_job.m_firstPath, temporary);
            container.SetLength(m_totalSize);
            WriteContainer(container, items);
            container.Flush();
            container.Close();
        }
        NamingFailures(m_job.m_firstPath, [&] { temporary.Commit(m_existing); });
    }

private:
    // The data key from the system's random source, wrapped under the password key and
    // unwrapped again, so a container is written only with a key that opens.
    void MakeKeys() {
        const SecureBuffer passwordKey = LegacyPasswordKey(m_job.m_password);
        const SecureBuffer dataKey = SLTDLibV2::NewDataKey(kKeyLength);
        m_cipher.keyLength = kKeyLength;
        m_cipher.blockLength = kBlockLength;
        m_cipher.algorithmId = kAlgorithmAes;
        m_cipher.modeId = kModeCbc;
        m_cipher.wrappedKey = SLTDLibV2::WrapDataKey({dataKey.data(), dataKey.size()}, {passwordKey.data(), passwordKey.size()});
        std::optional<SecureBuffer> unwrapped =
            SLTDLibV2::UnwrapDataKey(m_cipher.wrappedKey, kKeyLength, {passwordKey.data(), passwordKey.size()});
        if (!unwrapped) throw UOZFile::InternalError;
        m_dataKey = std::move(*unwrapped);
    }

    // Records, index length, data offsets, the data area and the whole file's size.
    void LayOut(const std::vector<LegacyInputItem>& items) {
        const uint64_t directorySize = (kChunkHeaderSize + m_job.m_comment.size()) + kCipherChunkSize + kEntryChunkSize + kEndChunkSize;
        m_descriptor.dataAreaOffset = kHeaderSize + directorySize;
        for (const LegacyInputItem& item : items) {
            LegacyEntryRecord record;
            record.id = item.id;
            record.parentId = item.parentId;
            record.isFolder = item.IsFolder();
            record.name = item.name;
            if (!record.isFolder) record.attributes = item.data;
            m_descriptor.indexLength += record.Size();
            m_records.push_back(std::move(record));
        }
        uint64_t offset = m_descriptor.dataAreaOffset + RoundUp16(m_descriptor.indexLength);
        for (LegacyEntryRecord& record : m_records) {
            if (record.isFolder) continue;
            const uint64_t size = record.FileSize();
            record.dataOffset = size == 0 ? 0 : offset;
            offset += RoundUp16(size);
        }
        m_totalSize = offset;
        m_descriptor.dataAreaLength = offset - m_descriptor.dataAreaOffset;
    }

    void WriteContainer(CAnsiFile& container, const std::vector<LegacyInputItem>& items) {
        std::vector<uint8_t> head = BuildLegacyHeader();
        SLTDLibV2::ByteWriter out(head);
        SLTDLibV2::AppendChunk(out, Chunk{ChunkType::kComment, {m_job.m_comment.begin(), m_job.m_comment.end()}});
        SLTDLibV2::AppendChunk(out, SLTDLibV2::MakeCipherChunk(ChunkType::kCipher, m_cipher));
        SLTDLibV2::AppendChunk(out, Chunk{ChunkType::kEntry, EncryptLegacyDescriptor(m_descriptor, m_cipher, m_dataKey)});
        SLTDLibV2::AppendChunk(out, SLTDLibV2::MakeEndChunk());
        if (head.size() != m_descriptor.dataAreaOffset) throw UOZFile::InternalError;
        m_offset = 0;
        Write(container, head.data(), head.size());

        WriteIndex(container);
        for (size_t i = 0; i < items.size(); ++i) {
            if (!m_records[i].isFolder) WriteFile(container, items[i], m_records[i]);
        }
        if (m_offset != m_totalSize) throw UOZFile::InternalError;
    }

    // The records as one CBC stream with a zero initial vector, in pieces.
    void WriteIndex(CAnsiFile& container) {
        std::vector<uint8_t> index;
        SLTDLibV2::ByteWriter out(index);
        for (const LegacyEntryRecord& record : m_records) AppendLegacyEntryRecord(out, record);
        out.WriteZeros(RoundUp16(index.size()) - index.size());

        CCrypter crypter;
        SetUpLegacyCrypter(crypter, m_cipher.algorithmId, m_cipher.modeId, m_dataKey);
        for (size_t done = 0; done < index.size(); done += kPieceSize) {
            const size_t count = std::min(kPieceSize, index.size() - done);
            crypter.Encrypt(index.data() + done, index.data() + done, count, 0);
            Write(container, index.data() + done, count);
        }
    }

    void Warn(const std::string& path, SLTDLibV2::ItemWarning warning) {
        m_notifier.SendWarning(LegacyItemWarningRecord{m_job.m_firstPath.c_str(), path.c_str(), warning});
    }

    // One CBC stream with the entry id as initial vector: exactly the recorded size is
    // taken from the file (zeros if it has shrunk since), padded with zeros to the block.
    // A file whose size or last-write time changed while it was read is stored so, with a
    // warning.
    void WriteFile(CAnsiFile& container, const LegacyInputItem& item, const LegacyEntryRecord& record) {
        const uint64_t size = record.FileSize();
        m_progress.itemPath = item.path.c_str();
        m_progress.itemSize = RoundUp16(size);
        m_progress.itemDone = 0;
        m_notifier.Send(LegacyNotify::kItemBegin, m_progress);

        CAnsiFile source;
        source.Open(item.path, CAnsiFile::kOpenSource);
        CCrypter crypter;
        SetUpLegacyCrypter(crypter, m_cipher.algorithmId, m_cipher.modeId, m_dataKey);
        SLTDLibV2::SetEntryIv(crypter, record.id);
        uint64_t sourceBytes = 0;
        for (uint64_t done = 0; done < size;) {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(kPieceSize, size - done));
            size_t got = 0;
            while (got < count) {
                const size_t n = source.ReadAt(done + got, m_piece.data() + got, count - got);
                if (n == 0) break;
                got += n;
            }
            sourceBytes += got;
            const size_t padded = static_cast<size_t>(RoundUp16(count));
            std::memset(m_piece.data() + got, 0, padded - got);
            crypter.Encrypt(m_piece.data(), m_piece.data(), padded, 0);
            m_progress.itemDone += padded;
            m_notifier.SendThrottled(LegacyNotify::kItemProgress, m_progress);
            Write(container, m_piece.data(), padded);
            done += count;
        }
        const bool changed =
            sourceBytes != size || source.GetLength() != size || source.GetLastWriteTime() != item.data.lastWrite;
        source.Close();
        if (changed) Warn(item.path, SLTDLibV2::ItemWarning::kChangedWhileRead);
    }

    // Writes at the running offset and reports the container bytes written so far.
    void Write(CAnsiFile& container, const uint8_t* data, size_t count) {
        container.WriteAt(m_offset, data, count);
        m_offset += count;
        m_progress.totalDone = m_offset;
        m_notifier.SendThrottled(LegacyNotify::kTotalProgress, m_progress);
    }

    const CLegacyJobRecord& m_job;
    LegacyNotifier& m_notifier;
    const SLTDLibV2::ExistingTarget m_existing;
    CipherChunk m_cipher;
    SecureBuffer m_dataKey;
    std::vector<LegacyEntryRecord> m_records;
    LegacyDescriptor m_descriptor;
    uint64_t m_totalSize = 0;
    uint64_t m_offset = 0;
    LegacyProgressRecord m_progress;
    SecureBuffer m_piece;  // plaintext of user files passes through it
};

}  // namespace

void RunLegacyEncryptPipeline(const CLegacyJobRecord& job, LegacyNotifier& notifier) {
    LegacyEncryptJob(job, notifier, SLTDLibV2::ExistingTarget::kReplace).Run();
}

void RunLegacyEncryptPipelineKeepingExisting(const CLegacyJobRecord& job, LegacyNotifier& notifier) {
    LegacyEncryptJob(job, notifier, SLTDLibV2::ExistingTarget::kKeep).Run();
}

}  // namespace SLTDLibV1
