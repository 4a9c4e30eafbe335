/*
 * Builds and reads the entry descriptor payload. Encryption writes the three lengths, appends
 * their MD5, zero-pads to the block length and encrypts the buffer in place. Decryption reverses
 * this and rejects a payload whose digest does not match, so a wrong key or damaged bytes surface
 * as a format error rather than as bad offsets.
 */
#include "engine/entry_descriptor.h"

#include <algorithm>

#include "cipher/md5.h"
#include "engine/byte_reader.h"
#include "engine/byte_writer.h"
#include "engine/container_format.h"
#include "engine/format_error.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

uint64_t EntryDescriptorSize(uint32_t blockLength) { return RoundUpToBlock(kDescriptorPlainSize, blockLength); }

std::vector<uint8_t> EncryptEntryDescriptor(const EntryDescriptor& descriptor, const CipherParameters& cipher,
                                            std::span<const uint8_t> dataKey) {
    std::vector<uint8_t> plain;
    ByteWriter out(plain);
    out.WriteU64(descriptor.dataAreaOffset);
    out.WriteU64(descriptor.dataAreaLength);
    out.WriteU64(descriptor.indexLength);
    const auto digest = CMd5::Digest(plain.data(), plain.size());
    out.WriteBytes(digest.data(), digest.size());
    // Example: with a 16-byte block, the 40 bytes written so far get 8 zeros to reach 48; with an
    // 8-byte block none are added.
    out.WriteZeros(EntryDescriptorSize(cipher.blockLength) - plain.size());

    CCrypter crypter;
    SetUpDataCrypter(crypter, cipher, dataKey);
    // The same buffer is passed as source and destination, so the plain bytes are replaced by the
    // encrypted ones.
    crypter.Encrypt(plain.data(), plain.data(), plain.size(), 1);
    return plain;
}

EntryDescriptor DecryptEntryDescriptor(const std::vector<uint8_t>& payload, const CipherParameters& cipher,
                                       std::span<const uint8_t> dataKey) {
    CCrypter crypter;
    SetUpDataCrypter(crypter, cipher, dataKey);
    std::vector<uint8_t> plain(payload.size());
    crypter.Decrypt(payload.data(), plain.data(), payload.size(), 1);
    // The size check comes before the digest comparison, which reads bytes up to offset 40.
    if (plain.size() < kDescriptorPlainSize) ThrowFormatError(FormatReason::kDescriptorSize);

    const auto digest = CMd5::Digest(plain.data(), kDescriptorDigestedSize);
    if (!std::equal(digest.begin(), digest.end(), plain.begin() + kDescriptorDigestedSize)) {
        ThrowFormatError(FormatReason::kDescriptorDigest);
    }
    // The reader covers only the 24 digested bytes; the digest and padding are not read as fields.
    ByteReader in(plain.data(), kDescriptorDigestedSize);
    EntryDescriptor descriptor;
    descriptor.dataAreaOffset = in.ReadU64();
    descriptor.dataAreaLength = in.ReadU64();
    descriptor.indexLength = in.ReadU64();
    return descriptor;
}

Chunk MakeEntryChunk(uint16_t type, const EntryDescriptor& descriptor, const CipherParameters& cipher,
                     std::span<const uint8_t> dataKey) {
    return Chunk{type, EncryptEntryDescriptor(descriptor, cipher, dataKey)};
}

}  // namespace SLTDLibV2
