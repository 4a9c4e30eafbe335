/*
 * Answers queries about a legacy container without restoring anything: listing its entries,
 * test-decrypting every file, and judging a cipher slot that the current engine read. ReadIndexOf
 * opens, unlocks and indexes the container through CLegacyContainerReader. ListContainer copies
 * each validated entry into the caller's vector, while TestContainer streams every file into a
 * DiscardingSink that only advances the shared progress record. Both do their work inside
 * LegacyEngine::RunGuarded, whose result Store records and converts into the returned code.
 */
#include "legacy/legacy_container_listing.h"

#include <memory>

#include "engine/format_error.h"
#include "engine/key_wrap.h"
#include "engine/mfcex/file_system.h"
#include "legacy/ansi_file.h"
#include "legacy/legacy_container.h"
#include "legacy/legacy_container_reader.h"
#include "legacy/legacy_engine.h"
#include "legacy/legacy_format.h"
#include "legacy/legacy_notifier.h"

namespace SLTDLibV1 {
namespace {

using namespace LegacyFormat;
namespace EngineCode = SLTDLibV2::EngineCode;

// The container opened, unlocked and its index read. A folder or a file without the magic
// is refused with (1,1) and another version with (1,2) before the reader takes it.
std::unique_ptr<CLegacyContainerReader> ReadIndexOf(const std::string& path, const char* password) {
    // A folder gets the same refusal as a file without the magic, before any attempt to open it as
    // a file.
    if (SLTDLibV2::MFCEx::IsDirectory(WidePath(path))) throw SLTDLibV2::CEngineRefusal{EngineCode::kNotContainer};
    // kRefuse makes the constructor throw CEngineRefusal with kNotContainer or kBadVersion instead
    // of the format error, which yields the (1,1) and (1,2) results.
    auto reader = std::make_unique<CLegacyContainerReader>(path, CLegacyContainerReader::ForeignFile::kRefuse);
    // A null password is tried as the empty string.
    reader->Unlock(password != nullptr ? password : "");
    reader->ReadIndex();
    return reader;
}

// Counts the bytes of a tested file and reports the progress; keeps nothing.
class DiscardingSink final : public CLegacyContainerReader::ContentSink {
public:
    DiscardingSink(LegacyNotifier& notifier, LegacyProgressRecord& progress) : m_notifier(notifier), m_progress(progress) {}

    // Both counters grow by the plain bytes only, because ReadContents caps each write at the file
    // size, so block padding never counts toward progress.
    void Write(const uint8_t*, size_t size) override {
        m_progress.itemDone += size;
        m_progress.totalDone += size;
        m_notifier.SendThrottled(LegacyNotify::kEntryProgress, m_progress);
    }

private:
    LegacyNotifier& m_notifier;
    LegacyProgressRecord& m_progress;
};

}  // namespace

namespace {

// Copies a slot's parameters into a CipherChunk so that the legacy check written for chunks also
// applies to key slots.
CipherChunk ChunkOf(const SLTDLibV2::ContainerKeySlot& slot) {
    CipherChunk chunk;
    chunk.algorithmId = static_cast<uint32_t>(slot.algorithmId);
    chunk.modeId = static_cast<uint32_t>(slot.modeId);
    chunk.keyLength = static_cast<uint32_t>(slot.keyLength);
    chunk.blockLength = static_cast<uint32_t>(slot.blockLength);
    chunk.wrappedKey = slot.wrappedKey;
    return chunk;
}

}  // namespace

bool IsLegacyCipherSlot(const SLTDLibV2::ContainerKeySlot& slot) { return IsLegacyCipher(ChunkOf(slot)); }

// The slot's own key length goes to UnwrapDataKey. Only success matters here: the unwrapped key is
// dropped at once.
bool LegacyPasswordOpensKeySlot(const SLTDLibV2::ContainerKeySlot& slot, const char* password) {
    const SecureBuffer key = LegacyPasswordKey(password != nullptr ? password : "");
    return SLTDLibV2::UnwrapDataKey(slot.wrappedKey, static_cast<uint32_t>(slot.keyLength), {key.data(), key.size()})
        .has_value();
}

int32_t ListContainer(const char* containerPath, const char* password, std::vector<LegacyListedEntry>& entries) {
    // Cleared first, and filled only by the move at the end of the lambda, so any failure leaves
    // the caller with an empty list.
    entries.clear();
    const std::string path = containerPath != nullptr ? containerPath : "";
    return LegacyEngine::Store(LegacyEngine::RunGuarded(path, [&] {
        const std::unique_ptr<CLegacyContainerReader> reader = ReadIndexOf(path, password);
        std::vector<LegacyListedEntry> listed;
        listed.reserve(reader->Entries().size());
        for (const LegacyEntry& entry : reader->Entries()) {
            const LegacyEntryRecord& record = entry.record;
            // A folder gets zeroed attributes whatever its record holds.
            listed.push_back({record.id, record.parentId, record.isFolder, entry.relativePath, record.FileSize(),
                              record.isFolder ? SLTDLibV2::AttributeData{} : record.attributes});
        }
        entries = std::move(listed);
    }));
}

int32_t TestContainer(const char* containerPath, const char* password, std::vector<LegacyEntryTestFailure>& failures) {
    // The notifier is taken before RunGuarded so the end notification below can go out even when
    // the work throws.
    failures.clear();
    const std::string path = containerPath != nullptr ? containerPath : "";
    LegacyNotifier notifier = LegacyEngine::NotifierForJob();
    const LegacyResult result = LegacyEngine::RunGuarded(path, [&] {
        const std::unique_ptr<CLegacyContainerReader> opened = ReadIndexOf(path, password);
        CLegacyContainerReader& reader = *opened;

        LegacyProgressRecord progress;
        // These raw pointers stay valid because path and the reader's entries outlive every Send
        // inside the lambda.
        progress.containerPath = path.c_str();
        progress.totalSize = reader.TotalFileBytes();
        notifier.Send(LegacyNotify::kDecryptBegin, progress);
        DiscardingSink sink(notifier, progress);
        for (const LegacyEntry& entry : reader.Entries()) {
            progress.itemPath = entry.record.name.c_str();
            progress.itemSize = entry.record.FileSize();
            progress.itemDone = 0;
            notifier.Send(LegacyNotify::kEntryBegin, progress);
            try {
                reader.ReadContents(entry, sink);
            } catch (UOZFile::_tagEroor error) {
                // Cancellation is rethrown so the whole test stops with the cancelled result. Any
                // other such error is recorded and the loop goes on. Example: itemSize 100 and
                // itemDone 32 at the failure add 68 to totalDone.
                if (error == UOZFile::Cancelled) throw;
                failures.push_back({entry.relativePath, EngineCode::kJobFailed});
                // The rest of a damaged entry still counts as gone through.
                progress.totalDone += progress.itemSize - progress.itemDone;
            }
            notifier.Send(LegacyNotify::kEntryEnd, progress);
        }
        // The failures list stays filled for the caller while the call as a whole fails with the
        // damaged-entries reason.
        if (!failures.empty()) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kDamagedEntries);
    });
    // The result is stored first, then the same result goes with the end notification, whether or
    // not the lambda threw.
    const int32_t returned = LegacyEngine::Store(result);
    LegacyEngine::SendJobEnd(notifier, LegacyNotify::kDecryptEnd, result, path.c_str());
    return returned;
}

}  // namespace SLTDLibV1
