#include "platform/file_error_cause.h"

#include <utility>

#include "platform/os_error.h"

namespace Platform {
namespace {

using namespace FileCause;

// Errors with a closer cause than "generic". Callers report the error number itself; the
// cause only sorts it into a kind a message can be chosen for.
constexpr std::pair<uint32_t, FileCause::Cause> kCauseByOsError[] = {
    {WinError::kFileNotFound, fileNotFound},
    {WinError::kPathNotFound, badPath},
    {WinError::kTooManyOpenFiles, tooManyOpenFiles},
    {WinError::kAccessDenied, accessDenied},
    {WinError::kInvalidHandle, invalidFile},
    {WinError::kInvalidDrive, badPath},
    {WinError::kCurrentDirectory, removeCurrentDir},
    {WinError::kNotSameDevice, badPath},
    {WinError::kNoMoreFiles, directoryFull},
    {WinError::kWriteProtect, accessDenied},
    {WinError::kCrc, hardIO},
    {WinError::kSeek, badSeek},
    {WinError::kWriteFault, hardIO},
    {WinError::kReadFault, hardIO},
    {WinError::kGenFailure, hardIO},
    {WinError::kSharingViolation, sharingViolation},
    {WinError::kLockViolation, lockViolation},
    {WinError::kHandleEof, endOfFile},
    {WinError::kHandleDiskFull, diskFull},
    {WinError::kFileExists, accessDenied},
    {WinError::kDiskFull, diskFull},
    {WinError::kInvalidName, badPath},
    {WinError::kNegativeSeek, badSeek},
    {WinError::kDirNotEmpty, accessDenied},
    {WinError::kBadPathname, badPath},
    {WinError::kAlreadyExists, accessDenied},
    {WinError::kFilenameExcedRange, badPath},
    {WinError::kDirectory, badPath},
    // Errors without a name of ours elsewhere: devices, media and network paths.
    {11, invalidFile},        // bad format
    {12, accessDenied},       // invalid access code
    {20, hardIO},             // unknown unit
    {21, hardIO},             // device not ready
    {22, hardIO},             // unknown command
    {24, badSeek},            // bad length
    {26, invalidFile},        // not a readable disk
    {27, badSeek},            // sector not found
    {34, badPath},            // wrong disk in the drive
    {36, tooManyOpenFiles},   // sharing buffer exceeded
    {53, badPath},            // network path not found
    {67, badPath},            // network name not found
    {82, accessDenied},       // cannot make the folder entry
    {132, badSeek},           // seek on a device
    {167, lockViolation},     // lock failed
};

}  // namespace

FileCause::Cause FileCauseOfOsError(uint32_t osError) {
    for (const auto& [error, cause] : kCauseByOsError) {
        if (error == osError) return cause;
    }
    return FileCause::generic;
}

}  // namespace Platform
