#pragma once
// The entry chunk's payload: where the entry data area lies and how long its index is,
// protected by an MD5 and encrypted with the data cipher under R with a zero initial vector.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/chunk_directory.h"
#include "engine/data_cipher.h"

namespace SLTDLibV2 {

struct EntryDescriptor {
    uint64_t dataAreaOffset = 0;  // A
    uint64_t dataAreaLength = 0;  // B
    uint64_t indexLength = 0;     // C: the entry records' sizes summed, before padding

    friend bool operator==(const EntryDescriptor&, const EntryDescriptor&) = default;
};

// The payload's length for a block length: 40 rounded up to the block (48 for 16, 40 for 8).
uint64_t EntryDescriptorSize(uint32_t blockLength);

// The encrypted payload: A, B, C, MD5 of those 24 bytes, zero padding to the block length.
std::vector<uint8_t> EncryptEntryDescriptor(const EntryDescriptor& descriptor, const CipherParameters& cipher,
                                            std::span<const uint8_t> dataKey);

// Decrypts and checks a payload. A length that is not a multiple of the block length is
// the cipher layer's block-length error (4); a payload shorter than 40 bytes or an MD5
// mismatch is the format error.
EntryDescriptor DecryptEntryDescriptor(const std::vector<uint8_t>& payload, const CipherParameters& cipher,
                                       std::span<const uint8_t> dataKey);

// An entry chunk (ChunkType::kEntry or ChunkType::kCompressedEntry) holding the payload.
Chunk MakeEntryChunk(uint16_t type, const EntryDescriptor& descriptor, const CipherParameters& cipher,
                     std::span<const uint8_t> dataKey);

}  // namespace SLTDLibV2
