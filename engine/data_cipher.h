#pragma once
// The data cipher of a container: its four parameters, the combinations this engine can
// use, and setting up a crypter under the data key R.
#include <cstdint>
#include <span>

#include "cipher/crypter.h"

namespace SLTDLibV2 {

struct CipherParameters {
    uint32_t keyLength = 0;    // bytes
    uint32_t blockLength = 0;  // bytes
    uint32_t algorithmId = 0;  // CipherId::kAes, kBlowfish, kCamellia
    uint32_t modeId = 0;       // CipherId::kCbc
};

// AES/CBC with a 16 or 32-byte key and 16-byte block; Blowfish/CBC with a 16, 32 or 56-byte
// key and 8-byte block; Camellia/CBC with a 16 or 32-byte key and 16-byte block.
bool IsUsableCombination(uint32_t algorithmId, uint32_t modeId, uint32_t keyLength, uint32_t blockLength);
bool IsUsableCombination(const CipherParameters& parameters);

// Fills an empty crypter with the parameters' algorithm and mode and keys it with `key`
// (exactly the parameters' key length in bytes, else the engine's internal error); the
// initial vector is then all zero. Cipher-layer errors are thrown as the current engine's
// _tagENDECRYPTERROR.
void SetUpDataCrypter(CCrypter& crypter, const CipherParameters& parameters, std::span<const uint8_t> key);

// Sets the initial vector of one entry's contents: the entry id as 8 little-endian bytes,
// zero-extended to the block length.
void SetEntryIv(CCrypter& crypter, uint64_t entryId);

}  // namespace SLTDLibV2
