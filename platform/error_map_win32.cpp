// The Win32 error maps: the C runtime's errno values and the standard library's error codes
// to Windows error numbers.
#include "platform/os_error.h"

namespace Platform {

uint32_t WindowsErrorFromErrno(int e) {
    // errno values of the C runtime (the standard library reports some failures so).
    switch (e) {
        case 0: return WinError::kSuccess;
        case 2: return WinError::kFileNotFound;
        case 13: return WinError::kAccessDenied;
        case 17: return WinError::kAlreadyExists;
        case 28: return WinError::kDiskFull;
        default: return WinError::kGenFailure;
    }
}

// The library reports Windows error numbers in the system category and errno values in the
// generic one.
uint32_t WindowsErrorOf(const std::error_code& error) {
    if (error.category() == std::system_category()) return static_cast<uint32_t>(error.value());
    return WindowsErrorFromErrno(error.value());
}

}  // namespace Platform
