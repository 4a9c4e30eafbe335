#pragma once
// Containers assembled around a plain (decrypted) entry descriptor, index and contents area.
// A harness that mutates ciphertext rarely gets past a damaged block; these harnesses mutate
// the plain bytes and let the assembly encrypt them under a fixed data key wrapped with the
// fixed password, so every mutation reaches the index parser, the entry checks, the
// contents reader and the decryption job.
//
// The fuzz input of a plain current container:
//   [cipher choice][flags: 1 compressed, 2 descriptor given][A, B, C: 3 x 8 bytes, when given]
//   [index length L: 4 bytes][L bytes of plain index][plain contents area]
// and of a plain legacy container:
//   [flags: 2 descriptor given][A, B, C when given][L][L bytes of plain index][plain contents]
// Without a given descriptor, A is the end of the chunk directory, C is L and B covers the
// padded index and contents. Each index record whose stored bytes lie in the contents area
// (on a block boundary) has them encrypted as its own chain, as a writer does.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/container_reader.h"
#include "engine/data_cipher.h"
#include "engine/entry_descriptor.h"
#include "fuzz/fuzz_support.h"

namespace Fuzz {

struct PlainContainer {
    uint8_t cipher = 0;  // CurrentCiphers()[cipher % size]; legacy: unused
    bool compressed = false;
    std::optional<SLTDLibV2::EntryDescriptor> descriptor;
    Bytes index;
    Bytes contents;
};

// The data ciphers a current container may use, in the order the choice byte picks them.
const std::array<SLTDLibV2::CipherParameters, 7>& CurrentCiphers();

// The data key of a seed container: through its password slot, else through an identity slot
// under FixedIdentityKey(). Nothing when neither opens.
std::optional<SLTDLibV2::FoundDataKey> FindSeedKey(const std::vector<SLTDLibV2::Chunk>& chunks);

Bytes EncodePlainCurrent(const PlainContainer& plain);
PlainContainer DecodePlainCurrent(const uint8_t* data, size_t size);
Bytes AssembleCurrent(const PlainContainer& plain);
// The plain form of a current container that opens with kPassword, its records moved to
// where AssembleCurrent puts the data area. Nothing when it does not open.
std::optional<PlainContainer> DisassembleCurrent(const Bytes& container);

Bytes EncodePlainLegacy(const PlainContainer& plain);
PlainContainer DecodePlainLegacy(const uint8_t* data, size_t size);
Bytes AssembleLegacy(const PlainContainer& plain);
std::optional<PlainContainer> DisassembleLegacy(const Bytes& container);

}  // namespace Fuzz
