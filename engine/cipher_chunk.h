#pragma once
// The cipher chunk and the identity cipher chunk: the data cipher's parameters and the data
// key wrapped under a password key or an identity key.
#include <cstdint>
#include <vector>

#include "engine/chunk_directory.h"
#include "engine/data_cipher.h"

namespace SLTDLibV2 {

struct CipherChunk : CipherParameters {
    std::vector<uint8_t> wrappedKey;  // a multiple of 16 bytes
};

// Key length, block length, algorithm id, mode id (32 bits each), then the wrapped key.
std::vector<uint8_t> BuildCipherChunkPayload(const CipherChunk& chunk);

// The format error unless the payload is longer than 16 bytes and the wrapped key's length
// is a multiple of 16. The parameters are not judged here: see IsUsableCombination.
CipherChunk ParseCipherChunkPayload(const std::vector<uint8_t>& payload);

// A chunk of type ChunkType::kCipher or ChunkType::kIdentityCipher.
Chunk MakeCipherChunk(uint16_t type, const CipherChunk& chunk);

}  // namespace SLTDLibV2
