/*
 * Reads the chunk directory, which starts right after the fixed header, and writes single chunks.
 * Reading walks chunk by chunk, checking each size against the reader limits and the bytes left in
 * the file before allocating or reading its payload, and stops at the end chunk.
 */
#include "engine/chunk_directory.h"

#include "engine/byte_reader.h"
#include "engine/container_format.h"
#include "engine/oz_file_error.h"
#include "engine/format_error.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

namespace {

// A short read means the source holds fewer bytes than fileLength claimed, which is reported as
// truncation. A zero count, such as the end chunk's empty payload, reads nothing.
void ReadExactly(ByteSource& source, uint64_t offset, uint8_t* buffer, size_t count) {
    if (count != 0 && source.ReadAt(offset, buffer, count) != count) ThrowFormatError(FormatReason::kTruncated);
}

}  // namespace

uint64_t Chunk::Size() const { return kChunkHeaderSize + static_cast<uint64_t>(payload.size()); }

std::vector<Chunk> ReadChunkDirectory(ByteSource& source, uint64_t fileLength) {
    std::vector<Chunk> chunks;
    uint64_t offset = kHeaderSize;
    for (;;) {
        // Checked before each chunk is read, so at most kMaxChunkCount chunks, the end chunk
        // included, are accepted.
        if (chunks.size() == kMaxChunkCount) ThrowFormatError(FormatReason::kChunkCount);
        // Testing offset > fileLength first keeps the subtraction from wrapping.
        if (offset > fileLength || fileLength - offset < kChunkHeaderSize) ThrowFormatError(FormatReason::kNoEndChunk);
        uint8_t header[kChunkHeaderSize];
        ReadExactly(source, offset, header, sizeof header);
        const uint32_t size = LoadLittleEndian32(header);
        // With fileLength 100 and offset 90, a size of 12 is rejected because only 10 bytes
        // remain.
        if (size < kChunkHeaderSize || size > kMaxChunkSize || size > fileLength - offset) {
            ThrowFormatError(FormatReason::kChunkSize);
        }
        Chunk chunk;
        chunk.type = LoadLittleEndian16(header + 4);
        chunk.payload.resize(size - kChunkHeaderSize);
        ReadExactly(source, offset + kChunkHeaderSize, chunk.payload.data(), chunk.payload.size());
        offset += size;
        const bool end = chunk.type == ChunkType::kEnd;
        chunks.push_back(std::move(chunk));
        // Bytes after the end chunk, the entry data area, are not read here.
        if (end) return chunks;
    }
}

void AppendChunk(ByteWriter& out, const Chunk& chunk) {
    // Limits the payload so that the size field, header included, stays within what
    // ReadChunkDirectory accepts.
    if (chunk.payload.size() > kMaxChunkSize - kChunkHeaderSize) throw UOZFile::InternalError;
    out.WriteU32(static_cast<uint32_t>(chunk.Size()));
    out.WriteU16(chunk.type);
    out.WriteBytes(chunk.payload.data(), chunk.payload.size());
}

uint64_t DataAreaOffset(const std::vector<Chunk>& chunks) {
    uint64_t offset = kHeaderSize;
    for (const Chunk& chunk : chunks) offset += chunk.Size();
    return offset;
}

Chunk MakeEndChunk() { return Chunk{ChunkType::kEnd, {}}; }

}  // namespace SLTDLibV2
