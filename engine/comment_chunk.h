#pragma once
// The comment chunk: the comment as UTF-16LE text without terminator.
#include <string>

#include "engine/chunk_directory.h"

namespace SLTDLibV2 {

Chunk MakeCommentChunk(const std::u16string& comment);

// The payload as text up to its first zero code unit; a trailing odd byte is ignored.
std::u16string CommentText(const Chunk& chunk);

}  // namespace SLTDLibV2
