#pragma once
// The errno value whose C-library description fits a Windows error number (POSIX only; the
// reverse of Platform::WindowsErrorFromErrno for the codes our file layer reports).
#include <cstdint>
#include <optional>

std::optional<int> ErrnoFromWindowsError(uint32_t osError);
