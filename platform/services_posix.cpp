// POSIX implementations of the platform services.
#include <sys/random.h>
#include <time.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/secure_random.h"
#include "platform/tick_count.h"

namespace Platform {
namespace {
// POSIX has no per-thread "last error" that survives library calls, so the file layer
// records the mapped code here whenever an operation fails.
thread_local uint32_t t_lastError = 0;
}  // namespace

uint32_t TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

bool FillSecureRandom(void* buffer, size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

uint32_t WindowsErrorFromErrno(int e) {
    using namespace WinError;
    switch (e) {
        case 0: return kSuccess;
        case ENOENT: return kFileNotFound;
        case ENOTDIR: return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return kAccessDenied;
        case EISDIR: return kAccessDenied;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case EBADF: return kInvalidHandle;
        case ENOMEM: return kNotEnoughMemory;
        case EEXIST: return kAlreadyExists;
        case ENOSPC:
        case EDQUOT: return kDiskFull;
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
        default: return kGenFailure;
    }
}

uint32_t LastOsError() { return t_lastError; }

void SetLastOsError(uint32_t code) { t_lastError = code; }

}  // namespace Platform
