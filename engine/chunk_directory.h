#pragma once
// The chunk directory that follows the header: reading it from a container and writing the
// fixed part of each chunk.
#include <cstdint>
#include <vector>

#include "engine/byte_source.h"
#include "engine/byte_writer.h"

namespace SLTDLibV2 {

struct Chunk {
    uint16_t type = 0;
    std::vector<uint8_t> payload;

    // The whole chunk in bytes, its 6 header bytes included.
    uint64_t Size() const;
};

// Reads the chunks from the end of the header up to and including the end chunk, keeping
// every chunk in file order whatever its type. fileLength is the container's length. Throws
// the format error for a chunk size below 6 or above the reader's limit, for a chunk that
// runs past fileLength (also when the end chunk is missing), for more chunks than the
// reader's limit, and when the source delivers fewer bytes than fileLength promised.
// Nothing is allocated for a chunk before its size has passed these checks.
std::vector<Chunk> ReadChunkDirectory(ByteSource& source, uint64_t fileLength);

// Appends the chunk's fixed part: size, type and payload. A chunk larger than a reader
// accepts is never written: the engine's internal error.
void AppendChunk(ByteWriter& out, const Chunk& chunk);

// Where the entry data area of a container with this directory starts: header size plus
// the sizes of all chunks.
uint64_t DataAreaOffset(const std::vector<Chunk>& chunks);

// The end chunk: type 0xFFFF, no payload.
Chunk MakeEndChunk();

}  // namespace SLTDLibV2
