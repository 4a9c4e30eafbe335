#pragma once
// POSIX backends only: errno values after a call on a path, reported as Windows error numbers.
#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// The Windows error for errnoValue after a call on nativePath. POSIX says ENOENT both for a
// missing item and for a missing folder on its way; Windows tells them apart (file not found,
// path not found), and so does this.
uint32_t WindowsErrorForPath(int errnoValue, const std::string& nativePath);

// WindowsErrorForPath, recorded as the thread's last OS error and returned.
uint32_t FailWithErrnoForPath(int errnoValue, const std::string& nativePath);

// The errno value whose C-library description fits a Windows error number: the reverse of
// WindowsErrorFromErrno for the codes the file layers report; nullopt for the others.
std::optional<int> ErrnoFromWindowsError(uint32_t osError);

}  // namespace Platform
