#pragma once
#include <cstdint>
#include <system_error>

namespace Platform {

// Windows error numbers used on both platforms, so results and messages are the same everywhere.
namespace WinError {
inline constexpr uint32_t kSuccess = 0;
inline constexpr uint32_t kInvalidFunction = 1;
inline constexpr uint32_t kFileNotFound = 2;
inline constexpr uint32_t kPathNotFound = 3;
inline constexpr uint32_t kTooManyOpenFiles = 4;
inline constexpr uint32_t kAccessDenied = 5;
inline constexpr uint32_t kInvalidHandle = 6;
inline constexpr uint32_t kNotEnoughMemory = 8;
inline constexpr uint32_t kInvalidDrive = 15;
inline constexpr uint32_t kCurrentDirectory = 16;
inline constexpr uint32_t kNotSameDevice = 17;
inline constexpr uint32_t kNoMoreFiles = 18;
inline constexpr uint32_t kWriteProtect = 19;
inline constexpr uint32_t kCrc = 23;
inline constexpr uint32_t kSeek = 25;
inline constexpr uint32_t kWriteFault = 29;
inline constexpr uint32_t kReadFault = 30;
inline constexpr uint32_t kGenFailure = 31;
inline constexpr uint32_t kSharingViolation = 32;
inline constexpr uint32_t kLockViolation = 33;
inline constexpr uint32_t kHandleEof = 38;
inline constexpr uint32_t kHandleDiskFull = 39;
inline constexpr uint32_t kNotSupported = 50;
inline constexpr uint32_t kFileExists = 80;
inline constexpr uint32_t kInvalidParameter = 87;
inline constexpr uint32_t kBrokenPipe = 109;
inline constexpr uint32_t kNegativeSeek = 131;
inline constexpr uint32_t kDiskFull = 112;
inline constexpr uint32_t kInvalidName = 123;
inline constexpr uint32_t kDirNotEmpty = 145;
inline constexpr uint32_t kBadArguments = 160;
inline constexpr uint32_t kBadPathname = 161;
inline constexpr uint32_t kBusy = 170;
inline constexpr uint32_t kAlreadyExists = 183;
inline constexpr uint32_t kFilenameExcedRange = 206;
inline constexpr uint32_t kDirectory = 267;
inline constexpr uint32_t kNotAReparsePoint = 4390;
inline constexpr uint32_t kCantResolveFilename = 1921;
}  // namespace WinError

// The Windows error number matching a POSIX errno value (kGenFailure when none is closer).
uint32_t WindowsErrorFromErrno(int errnoValue);

// The Windows error number for a failure the standard library reported (its file-system
// functions, say), so that such failures are described like the file layers' own.
uint32_t WindowsErrorOf(const std::error_code& error);

// The calling thread's last operating-system error as a Windows error number
// (GetLastError on Windows, the mapped errno on POSIX).
uint32_t LastOsError();

// Sets the calling thread's last error (SetLastError on Windows, errno on POSIX).
void SetLastOsError(uint32_t code);

// Records code as the calling thread's last error and returns it.
inline uint32_t FailWithOsError(uint32_t code) {
    SetLastOsError(code);
    return code;
}

// The last error after a call that failed, never 0: a failing call that left no error
// reports a general failure.
inline uint32_t LastOsFailure() {
    const uint32_t error = LastOsError();
    return error != 0 ? error : WinError::kGenFailure;
}

}  // namespace Platform
