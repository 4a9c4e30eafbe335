/*
 * Handles the header, directory and entry descriptor of the legacy container format. The header's
 * version word tells a legacy container from other versions. ReadLegacyDirectory keeps only the
 * comment, cipher and entry chunks. The password key is the MD5 digest of the password. The
 * descriptor is a fixed record of three 64-bit fields followed by their MD5 digest, encrypted with
 * the crypter that the cipher chunk names.
 */
#include "legacy/legacy_container.h"

#include <algorithm>
#include <climits>

#include "cipher/create_crypter.h"
#include "cipher/md5.h"
#include "engine/byte_reader.h"
#include "engine/byte_writer.h"
#include "engine/container_header.h"
#include "legacy/legacy_errors.h"
#include "legacy/legacy_format.h"
#include "engine/format_error.h"

namespace SLTDLibV1 {

using namespace LegacyFormat;

std::vector<uint8_t> BuildLegacyHeader() {
    const auto header = SLTDLibV2::BuildHeader(kVersion);
    return {header.begin(), header.end()};
}

LegacyHeaderKind ClassifyLegacyHeader(const uint8_t* bytes, size_t length) {
    // The version word stored right after the magic decides; any other value marks another
    // version's container.
    if (length < kHeaderSize || !SLTDLibV2::HasMagic(bytes, length)) return LegacyHeaderKind::NotContainer;
    return SLTDLibV2::LoadLittleEndian32(bytes + kMagicSize) == kVersion ? LegacyHeaderKind::Legacy
                                                                         : LegacyHeaderKind::OtherVersion;
}

LegacyDirectory ReadLegacyDirectory(SLTDLibV2::ByteSource& source, uint64_t fileLength) {
    LegacyDirectory directory;
    for (Chunk& chunk : SLTDLibV2::ReadChunkDirectory(source, fileLength)) {
        switch (chunk.type) {
            // A later chunk of the same type replaces an earlier one, so the last one in the
            // directory wins; chunks of other types are ignored.
            case ChunkType::kComment: directory.comment = std::move(chunk); break;
            case ChunkType::kCipher: directory.cipher = std::move(chunk); break;
            case ChunkType::kEntry: directory.entry = std::move(chunk); break;
            default: break;
        }
    }
    return directory;
}

bool IsLegacyCipher(const CipherChunk& chunk) {
    return chunk.algorithmId == kAlgorithmAes && chunk.keyLength == kKeyLength && chunk.blockLength == kBlockLength;
}

SecureBuffer LegacyPasswordKey(std::string_view password) {
    CMd5 md5;
    md5.Init();
    md5.Update(password.data(), password.size());
    md5.Final();
    SecureBuffer key(kDigestSize);
    md5.GetDigest(key.data(), key.size());
    // The hash state holds password-derived data, so it is wiped before it goes out of scope.
    SecureWipe(&md5, sizeof md5);
    return key;
}

void SetUpLegacyCrypter(CCrypter& crypter, uint32_t algorithmId, uint32_t modeId, std::span<const uint8_t> key) {
    if (key.size() != kKeyLength) throw UOZFile::InternalError;
    // Ids come from container bytes: a value beyond int is clamped and refused by the factory.
    const auto toInt = [](uint32_t v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); };
    SLTDLibV1::CreateCrypter(toInt(algorithmId), toInt(modeId), crypter);
    crypter.SetKey(key.data(), static_cast<int>(kKeyLength), static_cast<int>(kBlockLength));
}

std::vector<uint8_t> EncryptLegacyDescriptor(const LegacyDescriptor& descriptor, const CipherChunk& cipher,
                                             std::span<const uint8_t> dataKey) {
    std::vector<uint8_t> plain;
    SLTDLibV2::ByteWriter out(plain);
    out.WriteU64(descriptor.dataAreaOffset);
    out.WriteU64(descriptor.dataAreaLength);
    out.WriteU64(descriptor.indexLength);
    // The digest covers the 24 bytes written so far, the three 8-byte fields.
    const auto digest = CMd5::Digest(plain.data(), plain.size());
    out.WriteBytes(digest.data(), digest.size());
    // plain now holds 24 bytes plus the digest; the rest, up to kEntryDescriptorSize, is zeros.
    out.WriteZeros(kEntryDescriptorSize - plain.size());

    CCrypter crypter;
    SetUpLegacyCrypter(crypter, cipher.algorithmId, cipher.modeId, dataKey);
    crypter.Encrypt(plain.data(), plain.data(), plain.size(), 1);
    return plain;
}

LegacyDescriptor DecryptLegacyDescriptor(const std::vector<uint8_t>& payload, const CipherChunk& cipher,
                                         std::span<const uint8_t> dataKey) {
    // A payload shorter than the plain record, or not a whole number of blocks, cannot hold a
    // descriptor and is refused before any decryption.
    if (payload.size() < kDescriptorPlainSize || payload.size() % kBlockLength != 0) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kDescriptorSize);
    CCrypter crypter;
    SetUpLegacyCrypter(crypter, cipher.algorithmId, cipher.modeId, dataKey);
    std::vector<uint8_t> plain(payload.size());
    crypter.Decrypt(payload.data(), plain.data(), payload.size(), 1);
    // A wrong key or a damaged payload decrypts to bytes whose digest does not match, so it is
    // refused here as a format error rather than yielding offsets.
    const auto digest = CMd5::Digest(plain.data(), kDescriptorDigestedSize);
    if (!std::equal(digest.begin(), digest.end(), plain.begin() + kDescriptorDigestedSize)) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kDescriptorDigest);
    // The reader sees only the digested bytes: the three 64-bit fields, in the order
    // EncryptLegacyDescriptor writes them.
    SLTDLibV2::ByteReader in(plain.data(), kDescriptorDigestedSize);
    LegacyDescriptor descriptor;
    descriptor.dataAreaOffset = in.ReadU64();
    descriptor.dataAreaLength = in.ReadU64();
    descriptor.indexLength = in.ReadU64();
    return descriptor;
}

}  // namespace SLTDLibV1
