/*
 * Describes, lists and tests a container on the current engine. Each public function clears its
 * output, runs its body through RunGuarded so that any throw becomes the result pair, and returns
 * what CurrentEngine::Store gives back. Listing and testing go through ReadIndexOf, which checks
 * the header, unlocks the data key and reads the index into a CContainerReader. Describing reads
 * only the header and chunk directory through its own file. Testing streams each entry into a
 * DiscardingSink, which only advances the progress record and forwards it to the job's notifier.
 */
#include "engine/container_listing.h"

#include <array>
#include <memory>
#include <string>

#include "engine/byte_reader.h"
#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"
#include "engine/comment_chunk.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "engine/container_reader.h"
#include "engine/engine_api.h"
#include "engine/current_engine.h"
#include "engine/file_byte_source.h"
#include "engine/job_notifier.h"
#include "engine/key_wrap.h"
#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"
#include "engine/oz_file_error.h"
#include "engine/format_error.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

namespace {

// Runs the body as a job runs: any failure becomes the result pair. No path is an invalid
// argument.
template <typename Body>
EngineResult RunGuarded(const char16_t* path, Body body) {
    // A null path is stored as an engine-kind result with no OS code, without entering the guarded
    // run.
    if (path == nullptr) return {ResultKind::kEngine, EngineCode::kNoOsCode, {}};
    const std::u16string p(path);
    // The path becomes one owned string, which is passed both to the guard and to the body.
    return CurrentEngine::RunGuarded(p, [&] { body(p); });
}

// A container opened for listing or testing, its index read: a folder or a file without the
// magic is not a container (1), another version is refused (2), no key is the format error.
std::unique_ptr<CContainerReader> ReadIndexOf(const std::u16string& path, const char16_t* password,
                                              bool useMachineIdentity) {
    // The reader's own handle tells the header apart, so the file is opened once.
    if (MFCEx::IsDirectory(path)) throw CEngineRefusal{EngineCode::kNotContainer};
    auto reader = std::make_unique<CContainerReader>(path);
    // A file that starts with the magic but is shorter than a header falls to default, so it is
    // reported as not a container rather than as a bad version.
    switch (reader->Header()) {
        case HeaderKind::Current: break;
        case HeaderKind::OtherVersion: throw CEngineRefusal{EngineCode::kBadVersion};
        default: throw CEngineRefusal{EngineCode::kNotContainer};
    }
    // A null password becomes an empty view, so no password and an empty password are unlocked
    // alike.
    reader->Unlock(password != nullptr ? std::u16string_view(password) : std::u16string_view(), useMachineIdentity);
    // Unlock runs before ReadIndex, so when Unlock throws the index is never read.
    reader->ReadIndex();
    return reader;
}

// Counts the bytes of a tested entry and reports the progress; keeps nothing.
class DiscardingSink : public ContentSink {
public:
    // Both are held by reference, so the notifier and the progress record must outlive the sink;
    // in TestContainer they are locals of the enclosing scope.
    DiscardingSink(JobNotifier& notifier, DecryptProgressRecord& progress) : m_notifier(notifier), m_progress(progress) {}

    void Write(const uint8_t*, size_t size) override {
        // The entry counter and the job counter grow together, and each written piece sends one
        // progress notification.
        m_progress.entryBytesDone += size;
        m_progress.bytesDone += size;
        m_notifier.EntryProgress(m_progress);
    }

private:
    JobNotifier& m_notifier;
    DecryptProgressRecord& m_progress;
};

}  // namespace

int DescribeContainer(const char16_t* containerPath, ContainerDescription& description) {
    // Reset first so that no field of an earlier call survives; the version may still be filled in
    // before a later step throws.
    description = ContainerDescription{};
    return CurrentEngine::Store(RunGuarded(containerPath, [&](const std::u16string& path) {
        if (MFCEx::IsDirectory(path)) throw CEngineRefusal{EngineCode::kNotContainer};
        MFCEx::CFileW file(path, MFCEx::CFileW::modeRead | MFCEx::CFileW::shareDenyWrite);
        std::array<uint8_t, kHeaderSize> header{};
        // ReadAt returns the count it got, so a file shorter than the header gives a length below
        // kHeaderSize and is classified as not a container.
        const size_t length = file.ReadAt(0, header.data(), header.size());
        if (ClassifyHeader(header.data(), length) == HeaderKind::NotContainer) throw CEngineRefusal{EngineCode::kNotContainer};
        // Only NotContainer is refused, so another version still has its version recorded and its
        // directory read.
        description.version = LoadLittleEndian32(header.data() + kMagicSize);

        // Every version shares the directory's outer structure; only the current one stores
        // its comment as UTF-16.
        FileByteSource source(file);
        bool haveComment = false;
        const uint64_t fileLength = file.GetLength();
        const std::vector<Chunk> chunks = ReadChunkDirectory(source, fileLength);
        // The directory was read whole, so it ends inside the file.
        description.bytesAfterDirectory = fileLength - DataAreaOffset(chunks);
        for (const Chunk& chunk : chunks) {
            switch (chunk.type) {
                case ChunkType::kComment:
                    // Only the first comment chunk counts; a later one is skipped even when the
                    // first was not decoded because the version differs.
                    if (!haveComment && description.version == kCurrentVersion) description.comment = CommentText(chunk);
                    haveComment = true;
                    break;
                case ChunkType::kCompressedEntry:
                    // Any compressed entry chunk marks the whole container as compressed.
                    description.compressed = true;
                    break;
                case ChunkType::kCipher:
                case ChunkType::kIdentityCipher: {
                    // Every password and identity slot is listed, including ones this engine
                    // cannot open; the usable field tells them apart.
                    const CipherChunk parsed = ParseCipherChunkPayload(chunk.payload);
                    ContainerKeySlot slot;
                    slot.chunkType = chunk.type;
                    slot.algorithmId = static_cast<int32_t>(parsed.algorithmId);
                    slot.modeId = static_cast<int32_t>(parsed.modeId);
                    slot.keyLength = static_cast<int32_t>(parsed.keyLength);
                    slot.blockLength = static_cast<int32_t>(parsed.blockLength);
                    slot.usable = IsUsableCombination(parsed);
                    slot.wrappedKey = parsed.wrappedKey;
                    description.keySlots.push_back(slot);
                    break;
                }
                default:
                    break;
            }
        }
    }));
}

bool PasswordOpensKeySlot(const ContainerKeySlot& slot, const char16_t* password) {
    // The key comes from the password alone, and a null password is treated as an empty one.
    const SecureBuffer key = PasswordKey(password != nullptr ? std::u16string_view(password) : std::u16string_view());
    // The signed key length is cast back; success means a data key came out, and that key is then
    // discarded.
    return UnwrapDataKey(slot.wrappedKey, static_cast<uint32_t>(slot.keyLength), {key.data(), key.size()}).has_value();
}

int ListContainer(const char16_t* containerPath, const char16_t* password, bool useMachineIdentity,
                  std::vector<ListedEntry>& entries) {
    entries.clear();
    return CurrentEngine::Store(RunGuarded(containerPath, [&](const std::u16string& path) {
        const std::unique_ptr<CContainerReader> opened = ReadIndexOf(path, password, useMachineIdentity);
        const CContainerReader& reader = *opened;
        // Entries are built locally and moved in only at the end, so a throw midway leaves the
        // output as cleared above.
        std::vector<ListedEntry> listed;
        listed.reserve(reader.Entries().size());
        for (size_t i = 0; i < reader.Entries().size(); ++i) {
            const ContainerEntry& entry = reader.Entries()[i];
            listed.push_back({entry.record.id, entry.record.parentId, entry.isFolder, reader.RelativePath(i),
                              entry.record.size, entry.attributes});
        }
        entries = std::move(listed);
    }));
}

int TestContainer(const char16_t* containerPath, const char16_t* password, bool useMachineIdentity,
                  std::vector<EntryTestFailure>& failures) {
    failures.clear();
    // The notifier is taken before the guarded run, so the end notification can still be sent
    // after any failure.
    JobNotifier notifier = CurrentEngine::NotifierForJob();
    const EngineResult result = RunGuarded(containerPath, [&](const std::u16string& path) {
        const std::unique_ptr<CContainerReader> opened = ReadIndexOf(path, password, useMachineIdentity);
        CContainerReader& reader = *opened;

        DecryptProgressRecord progress;
        progress.containerPath = containerPath;
        progress.totalBytes = reader.TotalBytes();
        notifier.DecryptBegin(progress);
        DiscardingSink sink(notifier, progress);
        for (size_t i = 0; i < reader.Entries().size(); ++i) {
            const ContainerEntry& entry = reader.Entries()[i];
            const std::u16string relative = reader.RelativePath(i);
            // The path and name pointers are set again for each entry from that iteration's
            // strings.
            progress.destinationPath = relative.c_str();
            progress.entryName = entry.record.name.c_str();
            progress.entrySize = entry.record.size;
            // Reset so that DiscardingSink counts this entry from zero.
            progress.entryBytesDone = 0;
            notifier.EntryBegin(progress);
            try {
                reader.ReadContents(entry, sink);
            } catch (UOZFile::_tagEroor error) {
                // Cancellation ends the whole test; any other file error marks only this entry as
                // failed and the loop goes on.
                if (error == UOZFile::Cancelled) throw;
                failures.push_back({relative, EngineCode::kJobFailed});
                // The rest of a damaged entry still counts as gone through.
                progress.bytesDone += entry.record.size - progress.entryBytesDone;
            }
            // Sent for failed entries too, so each EntryBegin has a matching EntryEnd.
            notifier.EntryEnd(progress);
        }
        // Every entry is tried before this one format error fails the whole call, and failures
        // stays filled for the caller.
        if (!failures.empty()) ThrowFormatError(FormatReason::kDamagedEntries);
    });
    // The result is stored first, and the end notification then carries that same result and the
    // container path.
    const int32_t returned = CurrentEngine::Store(result);
    CurrentEngine::SendJobEnd(notifier, Notify::kDecryptEnd, result, containerPath);
    return returned;
}

}  // namespace SLTDLibV2
