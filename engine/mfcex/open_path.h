#pragma once
// The path CFileW opens a file by, made by each platform's backend.
#include <cstdint>
#include <string>

namespace SLTDLibV2::MFCEx {

// The absolute form of path, adapted to its volume where the platform needs that. 0 and the
// path in `full`, or the Windows error (CFileExceptionW::kNoOsError as uint32 for a full path
// of 260 characters or more on Windows, a limit POSIX does not have).
uint32_t OpenPath(const std::u16string& path, std::u16string& full);

}  // namespace SLTDLibV2::MFCEx
