#pragma once
// The pieces of a legacy container: header, chunk directory, keys, the entry chunk's
// descriptor, and the crypters made from the legacy engine's cipher instance.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cipher/crypter.h"
#include "cipher/secure_buffer.h"
#include "engine/byte_source.h"
#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"

namespace SLTDLibV1 {

using SLTDLibV2::Chunk;
using SLTDLibV2::CipherChunk;

enum class LegacyHeaderKind { NotContainer, OtherVersion, Legacy };

// The magic and version 1.
std::vector<uint8_t> BuildLegacyHeader();
// What the first `length` bytes of a file are; fewer than 20 bytes are no container.
LegacyHeaderKind ClassifyLegacyHeader(const uint8_t* bytes, size_t length);

// The chunks of a directory that a reader uses: the last comment, cipher and entry chunks
// met before the end chunk; chunks of other types are passed over.
struct LegacyDirectory {
    std::optional<Chunk> comment;
    std::optional<Chunk> cipher;
    std::optional<Chunk> entry;
};
// The format error for a chunk size below 6, a chunk running past the file, or a missing
// end chunk.
LegacyDirectory ReadLegacyDirectory(SLTDLibV2::ByteSource& source, uint64_t fileLength);

// True for the only parameters the format uses: AES, key and block length 16 (the mode is
// the crypter's to judge).
bool IsLegacyCipher(const CipherChunk& chunk);

// MD5 of the password's 8-bit bytes.
SecureBuffer LegacyPasswordKey(std::string_view password);

// An empty crypter filled by the legacy cipher instance and keyed with a 16-byte key; its
// initial vector is then all zero.
void SetUpLegacyCrypter(CCrypter& crypter, uint32_t algorithmId, uint32_t modeId, std::span<const uint8_t> key);

struct LegacyDescriptor {
    uint64_t dataAreaOffset = 0;
    uint64_t dataAreaLength = 0;
    uint64_t indexLength = 0;  // record sizes summed, before padding
};
// 24 bytes of offsets, their MD5 and zero padding, encrypted with a zero initial vector.
std::vector<uint8_t> EncryptLegacyDescriptor(const LegacyDescriptor& descriptor, const CipherChunk& cipher,
                                             std::span<const uint8_t> dataKey);
// The format error for a payload that is not a whole number of blocks, shorter than 40
// bytes, or whose MD5 does not match.
LegacyDescriptor DecryptLegacyDescriptor(const std::vector<uint8_t>& payload, const CipherChunk& cipher,
                                         std::span<const uint8_t> dataKey);

}  // namespace SLTDLibV1
