/*
 * Reads a legacy container in a fixed order. The constructor reads the header and chunk directory,
 * Unlock turns the password into the data key, and ReadIndex decrypts the descriptor and index and
 * validates every record. ReadContents then decrypts one file at a time into a caller's sink and
 * relies on those validated offsets. Every read goes through ReadExactly, so a short container
 * becomes the truncated format error.
 */
#include "legacy/legacy_container_reader.h"

#include <algorithm>
#include <unordered_map>

#include "engine/data_cipher.h"
#include "engine/entry_name.h"
#include "engine/key_wrap.h"
#include "legacy/ansi_code_page.h"
#include "legacy/ansi_path.h"
#include "legacy/legacy_errors.h"
#include "legacy/legacy_format.h"
#include "engine/engine_result.h"
#include "engine/format_error.h"
#include "platform/code_page.h"

namespace SLTDLibV1 {

using namespace LegacyFormat;

bool IsRestorableLegacyName(const std::string& name) {
    // A name with no UTF-16 form in the ANSI code page is never restorable; otherwise the shared
    // gate with local rules decides.
    const std::optional<std::u16string> wide = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, name);
    return wide && SLTDLibV2::IsRestorableEntryName(*wide, SLTDLibV2::kLocalNameRules);
}

CLegacyContainerReader::CLegacyContainerReader(const std::string& path, ForeignFile foreign)
    : m_path(path), m_piece(kPieceSize) {
    m_file.Open(path, CAnsiFile::kOpenRead);
    m_length = m_file.GetLength();
    uint8_t header[kHeaderSize];
    // A short file yields fewer bytes; got is passed on so ClassifyLegacyHeader reports fewer than
    // 20 bytes as no container.
    const size_t got = m_file.ReadAt(0, header, sizeof header);
    const LegacyHeaderKind kind = ClassifyLegacyHeader(header, got);
    if (kind != LegacyHeaderKind::Legacy && foreign == ForeignFile::kRefuse) {
        throw SLTDLibV2::CEngineRefusal{kind == LegacyHeaderKind::OtherVersion ? SLTDLibV2::EngineCode::kBadVersion
                                                                              : SLTDLibV2::EngineCode::kNotContainer};
    }
    // With kFormatError, both foreign kinds end here.
    if (kind != LegacyHeaderKind::Legacy) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kNotLegacy);
    CAnsiFileSource source(m_file);
    m_directory = ReadLegacyDirectory(source, m_length);
}

void CLegacyContainerReader::Unlock(std::string_view password) {
    // m_dataKey is set only after this check passes, which lets ReadIndex use m_directory.entry
    // without testing it again.
    if (!m_directory.cipher || !m_directory.entry) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kNoCipherOrEntryChunk);
    m_cipher = SLTDLibV2::ParseCipherChunkPayload(m_directory.cipher->payload);
    if (!IsLegacyCipher(m_cipher)) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kCipherParameters);
    const SecureBuffer passwordKey = LegacyPasswordKey(password);
    std::optional<SecureBuffer> key =
        SLTDLibV2::UnwrapDataKey(m_cipher.wrappedKey, kKeyLength, {passwordKey.data(), passwordKey.size()});
    // A password key that does not unwrap the stored key is reported as the wrong-password
    // refusal.
    if (!key) throw SLTDLibV2::CEngineRefusal{SLTDLibV2::EngineCode::kWrongPassword};
    m_dataKey = std::move(*key);
}

void CLegacyContainerReader::ReadExactly(uint64_t offset, uint8_t* buffer, size_t count) {
    size_t got = 0;
    while (got < count) {
        const size_t n = m_file.ReadAt(offset + got, buffer + got, count - got);
        // ReadAt may return fewer bytes than asked, so the loop continues; zero means the file has
        // ended.
        if (n == 0) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kTruncated);
        got += n;
    }
}

void CLegacyContainerReader::ReadIndex() {
    // Without Unlock there is no key, so this is an internal error rather than decryption with an
    // empty key.
    if (m_dataKey.empty()) throw UOZFile::InternalError;
    m_descriptor = DecryptLegacyDescriptor(m_directory.entry->payload, m_cipher, m_dataKey);
    const LegacyDescriptor& d = m_descriptor;
    // The checks are ordered so no subtraction underflows. Example: length 1000, offset 600 and
    // area length 500 fail because 500 > 400. The index must also fit after rounding up, so 33
    // becomes 48.
    if (d.dataAreaOffset > m_length || d.dataAreaLength > m_length - d.dataAreaOffset ||
        d.indexLength > d.dataAreaLength || RoundUpToBlock(d.indexLength, kBlockLength) > d.dataAreaLength) {
        SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kDataArea);
    }
    // Bounded by the container's length, checked above.
    std::vector<uint8_t> index(static_cast<size_t>(RoundUpToBlock(d.indexLength, kBlockLength)));
    CCrypter crypter;
    SetUpLegacyCrypter(crypter, m_cipher.algorithmId, m_cipher.modeId, m_dataKey);
    // One crypter decrypts every piece, so the single CBC stream continues across piece
    // boundaries.
    for (size_t done = 0; done < index.size(); done += kPieceSize) {
        const size_t count = std::min(kPieceSize, index.size() - done);
        ReadExactly(d.dataAreaOffset + done, index.data() + done, count);
        crypter.Decrypt(index.data() + done, index.data() + done, count, 0);
    }
    // Only indexLength bytes are parsed, so the zero padding after the records is ignored.
    for (LegacyEntryRecord& record : ParseLegacyIndex(index.data(), static_cast<size_t>(d.indexLength))) {
        m_entries.push_back(LegacyEntry{std::move(record), {}});
    }
    ValidateEntries();
}

void CLegacyContainerReader::ValidateEntries() {
    // File data may begin only after the padded index.
    const uint64_t contentsStart = m_descriptor.dataAreaOffset + RoundUpToBlock(m_descriptor.indexLength, kBlockLength);
    const uint64_t dataAreaEnd = m_descriptor.dataAreaOffset + m_descriptor.dataAreaLength;
    std::unordered_map<uint64_t, size_t> folders;  // folder id -> position in m_entries
    uint64_t previousId = 0;
    for (LegacyEntry& entry : m_entries) {
        const LegacyEntryRecord& record = entry.record;
        // previousId starts at 0, so id 0 and any repeated or descending id fail.
        if (record.id <= previousId) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kIdOrder);
        previousId = record.id;

        std::string parentPath;
        if (record.parentId != 0) {
            const auto parent = folders.find(record.parentId);
            // A parent must be a folder met earlier in the list; a file's id never enters the map.
            if (parent == folders.end()) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kParent);
            parentPath = m_entries[parent->second].relativePath;
        }
        entry.relativePath = parentPath.empty() ? record.name : JoinAnsiPath(parentPath, record.name);
        if (entry.relativePath.size() > kMaxRelativePathLength) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kPathTooLong);

        if (record.isFolder) {
            // A position is stored rather than a pointer and used to read the parent's built path;
            // m_entries is not resized during this loop.
            folders.emplace(record.id, static_cast<size_t>(&entry - m_entries.data()));
        } else if (record.FileSize() != 0) {
            const uint64_t stored = RoundUpToBlock(record.FileSize(), kBlockLength);
            // Example: area end 1000, offset 980 and size 17 round to 32 stored bytes, which
            // exceed the 20 left, so the entry is rejected.
            if (record.dataOffset < contentsStart || record.dataOffset > dataAreaEnd ||
                stored > dataAreaEnd - record.dataOffset) {
                SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kContentsBounds);
            }
        }
    }
}

uint64_t CLegacyContainerReader::TotalFileBytes() const {
    uint64_t total = 0;
    for (const LegacyEntry& entry : m_entries) {
        const uint64_t size = entry.record.FileSize();
        // The total saturates at UINT64_MAX instead of wrapping.
        total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
    }
    return total;
}

void CLegacyContainerReader::ReadContents(const LegacyEntry& entry, ContentSink& sink) {
    const uint64_t size = entry.record.FileSize();
    if (size == 0) return;
    CCrypter crypter;
    SetUpLegacyCrypter(crypter, m_cipher.algorithmId, m_cipher.modeId, m_dataKey);
    // Each file's CBC stream starts from an initial vector set by its entry id.
    SLTDLibV2::SetEntryIv(crypter, entry.record.id);
    const uint64_t stored = RoundUpToBlock(size, kBlockLength);
    for (uint64_t done = 0; done < stored;) {
        // Whole padded blocks are read and decrypted, but only the plain part reaches the sink.
        // Example: size 20 gives one 32-byte piece and a write of 20 bytes.
        const size_t count = static_cast<size_t>(std::min<uint64_t>(kPieceSize, stored - done));
        ReadExactly(entry.record.dataOffset + done, m_piece.data(), count);
        crypter.Decrypt(m_piece.data(), m_piece.data(), count, 0);
        sink.Write(m_piece.data(), static_cast<size_t>(std::min<uint64_t>(count, size - done)));
        done += count;
    }
}

}  // namespace SLTDLibV1
