/*
 * Maps a Windows error number to the errno value with the closest C-library meaning, for POSIX
 * builds. Numbers without a mapping give nullopt.
 */
#include <cerrno>

#include "app/errno_from_windows_error.h"
#include "platform/os_error.h"

std::optional<int> ErrnoFromWindowsError(uint32_t osError) {
    using namespace Platform::WinError;
    switch (osError) {
        case kFileNotFound: return ENOENT;
        case kPathNotFound: return ENOTDIR;
        case kTooManyOpenFiles: return EMFILE;
        case kAccessDenied: return EACCES;
        case kInvalidHandle: return EBADF;
        case kNotEnoughMemory: return ENOMEM;
        case kNotSameDevice: return EXDEV;
        case kWriteProtect: return EROFS;
        case kSeek: return ESPIPE;
        case kGenFailure: return EIO;
        case kSharingViolation: return EBUSY;
        case kNotSupported: return ENOTSUP;
        case kFileExists:
        // Two Windows codes share EEXIST here, and two more share ENOSPC below, so these mappings
        // cannot be turned back one to one.
        case kAlreadyExists: return EEXIST;
        case kInvalidParameter: return EINVAL;
        case kInvalidName: return EILSEQ;
        case kBrokenPipe: return EPIPE;
        case kHandleDiskFull:
        case kDiskFull: return ENOSPC;
        case kDirNotEmpty: return ENOTEMPTY;
        case kFilenameExcedRange: return ENAMETOOLONG;
        // kDirectory maps to ENOTDIR, the same as kPathNotFound.
        case kDirectory: return ENOTDIR;
        case kCantResolveFilename: return ELOOP;
        default: return std::nullopt;
    }
}
