// The POSIX error maps: errno values to Windows error numbers and back, and the standard
// library's error codes (errno values here) to Windows error numbers.
#include <cerrno>

#include "platform/os_error.h"
#include "platform/posix_errors.h"

namespace Platform {

// Maps errno values to Windows error numbers. The map is not one-to-one: EACCES, EPERM and EISDIR
// all give access denied, and ErrnoFromWindowsError turns that number back into EACCES.
uint32_t WindowsErrorFromErrno(int e) {
    using namespace WinError;
    switch (e) {
        case 0: return kSuccess;
        case ENOENT: return kFileNotFound;
        case ENOTDIR: return kPathNotFound;
        case EACCES:
        case EPERM: return kAccessDenied;
        case EROFS: return kWriteProtect;
        case EISDIR: return kAccessDenied;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case EBADF: return kInvalidHandle;
        case ENOMEM: return kNotEnoughMemory;
        case EEXIST: return kAlreadyExists;
        case ENOSPC:
        case EDQUOT: return kDiskFull;
        // EFBIG joins ENOSPC and EDQUOT as disk full, so it comes back as ENOSPC.
        case EFBIG: return kDiskFull;
        case ENAMETOOLONG: return kFilenameExcedRange;
        case ENOTEMPTY: return kDirNotEmpty;
        case EBUSY:
        case ETXTBSY: return kSharingViolation;
        case EXDEV: return kNotSameDevice;
        case EINVAL: return kInvalidParameter;
        case EIO: return kGenFailure;
        case ELOOP: return kCantResolveFilename;
        case ESPIPE: return kSeek;
        case EPIPE: return kBrokenPipe;
        case ENOTSUP: return kNotSupported;
        case EILSEQ: return kInvalidName;
        // Any errno not listed gives the same number as EIO.
        default: return kGenFailure;
    }
}

// Only the code's value is used; its category is not looked at, so a non-errno code is read as if
// it were one.
uint32_t WindowsErrorOf(const std::error_code& error) { return WindowsErrorFromErrno(error.value()); }

// The reverse map returns nullopt for any Windows number not listed. Some numbers it accepts, such
// as kDirectory and kFileExists, are never produced by WindowsErrorFromErrno.
std::optional<int> ErrnoFromWindowsError(uint32_t osError) {
    using namespace WinError;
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
        // Both "exists" numbers give EEXIST, while EEXIST itself maps forward to kAlreadyExists
        // only.
        case kFileExists:
        case kAlreadyExists: return EEXIST;
        case kInvalidParameter: return EINVAL;
        case kInvalidName: return EILSEQ;
        case kBrokenPipe: return EPIPE;
        case kHandleDiskFull:
        case kDiskFull: return ENOSPC;
        case kDirNotEmpty: return ENOTEMPTY;
        case kFilenameExcedRange: return ENAMETOOLONG;
        case kDirectory: return ENOTDIR;
        case kCantResolveFilename: return ELOOP;
        default: return std::nullopt;
    }
}

}  // namespace Platform
