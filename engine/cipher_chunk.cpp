/*
 * Converts the cipher chunk payload to and from bytes: four 32-bit parameters followed by the
 * wrapped key. Build and parse must keep the same field order.
 */
#include "engine/cipher_chunk.h"

#include "engine/byte_reader.h"
#include "engine/byte_writer.h"
#include "engine/container_format.h"
#include "engine/format_error.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

std::vector<uint8_t> BuildCipherChunkPayload(const CipherChunk& chunk) {
    std::vector<uint8_t> payload;
    ByteWriter out(payload);
    // The write order is the read order in ParseCipherChunkPayload.
    out.WriteU32(chunk.keyLength);
    out.WriteU32(chunk.blockLength);
    out.WriteU32(chunk.algorithmId);
    out.WriteU32(chunk.modeId);
    out.WriteBytes(chunk.wrappedKey.data(), chunk.wrappedKey.size());
    return payload;
}

CipherChunk ParseCipherChunkPayload(const std::vector<uint8_t>& payload) {
    // A 48-byte payload passes with a 32-byte wrapped key. A 16-byte payload fails because it has
    // no wrapped key, and a 40-byte payload fails because 24 is not a multiple of 16. After this
    // check, the reads below cannot run short.
    if (payload.size() <= kCipherParametersSize || (payload.size() - kCipherParametersSize) % kWrapBlockSize != 0) {
        ThrowFormatError(FormatReason::kCipherChunkSize);
    }
    ByteReader in(payload.data(), payload.size());
    CipherChunk chunk;
    chunk.keyLength = in.ReadU32();
    chunk.blockLength = in.ReadU32();
    chunk.algorithmId = in.ReadU32();
    chunk.modeId = in.ReadU32();
    // Everything after the 16 parameter bytes is the wrapped key.
    chunk.wrappedKey.assign(payload.begin() + kCipherParametersSize, payload.end());
    return chunk;
}

Chunk MakeCipherChunk(uint16_t type, const CipherChunk& chunk) { return Chunk{type, BuildCipherChunkPayload(chunk)}; }

}  // namespace SLTDLibV2
