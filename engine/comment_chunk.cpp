/*
 * Converts a comment to and from its chunk as UTF-16LE code units, without a terminator.
 */
#include "engine/comment_chunk.h"

#include "engine/byte_reader.h"
#include "engine/container_format.h"

namespace SLTDLibV2 {

Chunk MakeCommentChunk(const std::u16string& comment) {
    Chunk chunk{ContainerFormat::ChunkType::kComment, {}};
    ByteWriter out(chunk.payload);
    for (char16_t c : comment) out.WriteU16(static_cast<uint16_t>(c));
    return chunk;
}

std::u16string CommentText(const Chunk& chunk) {
    std::u16string text;
    // `i + 1 < size` ignores an odd trailing byte.
    for (size_t i = 0; i + 1 < chunk.payload.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(LoadLittleEndian16(chunk.payload.data() + i));
        // A comment holding a zero code unit reads back only up to that unit.
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

}  // namespace SLTDLibV2
