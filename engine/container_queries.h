#pragma once
// Quick questions about a container file, asked before a job is composed. They read only the
// header and the chunk directory, never throw, and store their result pair (and, for
// file-system failures, the path as result text) in the engine's last result. A handle that
// this engine did not hand out - null, the legacy engine's, a closed one - is refused with
// (1,-1) and the query's failure value.
#include <cstdint>

namespace SLTDLibV2 {

using ContainerHandle = void*;

// 1 when the path is a current container (magic and version 2); else 0 with (1,1) for a folder
// or a file without the magic, (1,2) for another version, (2, os error) for file-system failures.
int ProbeContainer(const char16_t* path);
// An open read-only container when the file begins with the magic (any version); else null, (1,1).
ContainerHandle OpenContainer(const char16_t* path);
// Closes the file and frees the handle; 0 (also for a refused handle: the result pair tells).
int CloseContainer(ContainerHandle handle);
// 1 when the first cipher or identity cipher chunk has a usable combination; else 0 with (1,2).
int CheckContainerCipher(ContainerHandle handle);
// Bytes needed for the comment and its terminator (2 x characters + 2), 0 when there is none;
// fills the buffer by the wide-text-out rule when one is given.
uint32_t GetContainerComment(const char16_t* path, char16_t* buffer, uint32_t bufferBytes);
// 1 when the first cipher chunk's data key unwraps with the password; else 0 with (1,6),
// or (1,7) when there is no cipher chunk.
int CheckPassword(ContainerHandle handle, const char16_t* password);
// 1 when the container has a cipher chunk; else 0 with (1,7).
int HasPasswordChunk(const char16_t* path);

}  // namespace SLTDLibV2
