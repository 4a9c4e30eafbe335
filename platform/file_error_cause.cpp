#include "platform/file_error_cause.h"

#include <utility>

#include "platform/os_error.h"

namespace Platform {
namespace {

// Errors with a closer cause than "generic". Callers report the error number itself; the
// cause only sorts it into a kind a message can be chosen for.
constexpr std::pair<uint32_t, int> kCauseByOsError[] = {
    {WinError::kFileNotFound, FileCause::kFileNotFound},
    {WinError::kPathNotFound, FileCause::kBadPath},
    {WinError::kTooManyOpenFiles, FileCause::kTooManyOpenFiles},
    {WinError::kAccessDenied, FileCause::kAccessDenied},
    {WinError::kInvalidHandle, FileCause::kInvalidFile},
    {WinError::kInvalidDrive, FileCause::kBadPath},
    {WinError::kCurrentDirectory, FileCause::kRemoveCurrentDir},
    {WinError::kNotSameDevice, FileCause::kBadPath},
    {WinError::kNoMoreFiles, FileCause::kDirectoryFull},
    {WinError::kWriteProtect, FileCause::kAccessDenied},
    {WinError::kCrc, FileCause::kHardIO},
    {WinError::kSeek, FileCause::kBadSeek},
    {WinError::kWriteFault, FileCause::kHardIO},
    {WinError::kReadFault, FileCause::kHardIO},
    {WinError::kGenFailure, FileCause::kHardIO},
    {WinError::kSharingViolation, FileCause::kSharingViolation},
    {WinError::kLockViolation, FileCause::kLockViolation},
    {WinError::kHandleEof, FileCause::kEndOfFile},
    {WinError::kHandleDiskFull, FileCause::kDiskFull},
    {WinError::kFileExists, FileCause::kAccessDenied},
    {WinError::kDiskFull, FileCause::kDiskFull},
    {WinError::kInvalidName, FileCause::kBadPath},
    {WinError::kNegativeSeek, FileCause::kBadSeek},
    {WinError::kDirNotEmpty, FileCause::kAccessDenied},
    {WinError::kBadPathname, FileCause::kBadPath},
    {WinError::kAlreadyExists, FileCause::kAccessDenied},
    {WinError::kFilenameExcedRange, FileCause::kBadPath},
    {WinError::kDirectory, FileCause::kBadPath},
    // Errors without a name of ours elsewhere: devices, media and network paths.
    {11, FileCause::kInvalidFile},        // bad format
    {12, FileCause::kAccessDenied},       // invalid access code
    {20, FileCause::kHardIO},             // unknown unit
    {21, FileCause::kHardIO},             // device not ready
    {22, FileCause::kHardIO},             // unknown command
    {24, FileCause::kBadSeek},            // bad length
    {26, FileCause::kInvalidFile},        // not a readable disk
    {27, FileCause::kBadSeek},            // sector not found
    {34, FileCause::kBadPath},            // wrong disk in the drive
    {36, FileCause::kTooManyOpenFiles},   // sharing buffer exceeded
    {53, FileCause::kBadPath},            // network path not found
    {67, FileCause::kBadPath},            // network name not found
    {82, FileCause::kAccessDenied},       // cannot make the folder entry
    {132, FileCause::kBadSeek},           // seek on a device
    {167, FileCause::kLockViolation},     // lock failed
};

}  // namespace

int FileCauseOfOsError(uint32_t osError) {
    for (const auto& [error, cause] : kCauseByOsError) {
        if (error == osError) return cause;
    }
    return FileCause::kGeneric;
}

}  // namespace Platform
