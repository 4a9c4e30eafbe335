// POSIX backend of CFile. Descriptors stand in for handles; errno values are reported as the
// matching Windows error numbers.
//
// Share modes cannot be enforced here: POSIX has no mandatory open-time sharing, and advisory
// locks bind only programs that ask for them. The share bits of a request are therefore
// ignored on this platform; sharing is enforced by the Win32 backend only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

#include "framework/file_handle.h"
#include "platform/os_error.h"
#include "platform/utf.h"

namespace Framework {
namespace {

// Largest single read or write; the loops in CFile carry on with the rest.
constexpr size_t kMaxChunk = size_t{1} << 30;

bool FailWith(uint32_t windowsError) {
    Platform::SetLastOsError(windowsError);
    return false;
}

bool FailWithErrno() { return FailWith(Platform::WindowsErrorFromErrno(errno)); }

// A valid descriptor refused for reading or writing was opened without that access (EBADF;
// ftruncate says EINVAL), which Windows reports as access denied.
bool FailForAccess() {
    return errno == EBADF || errno == EINVAL ? FailWith(Platform::WinError::kAccessDenied) : FailWithErrno();
}

// POSIX says ENOENT both for a missing file and for a missing folder on its way; Windows
// tells them apart (file not found, path not found), and so do we.
uint32_t OpenError(const std::string& path) {
    if (errno != ENOENT) return Platform::WindowsErrorFromErrno(errno);
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return Platform::WinError::kFileNotFound;
    struct stat info {};
    const std::string folder = path.substr(0, slash);
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Platform::WinError::kPathNotFound;
    return Platform::WinError::kFileNotFound;
}

int Descriptor(intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

intptr_t OpenFileHandle(const std::u16string& path, const FileOpenRequest& request) {
    const auto utf8 = Platform::Utf16ToUtf8(path);
    if (!utf8) {
        FailWith(Platform::WinError::kInvalidName);
        return kNoHandle;
    }
    int flags = request.read && request.write ? O_RDWR : request.write ? O_WRONLY : O_RDONLY;
    switch (request.disposition) {
        case FileOpenRequest::Disposition::OpenExisting: break;
        case FileOpenRequest::Disposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
        case FileOpenRequest::Disposition::OpenAlways: flags |= O_CREAT; break;
    }
    if (!request.inheritable) flags |= O_CLOEXEC;

    int fd;
    do {
        fd = open(utf8->c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        FailWith(OpenError(*utf8));
        return kNoHandle;
    }
    // A folder opens for reading here, but is not a file: refuse it as Windows does.
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        FailWith(Platform::WinError::kAccessDenied);
        return kNoHandle;
    }
    return fd;
}

bool ReadFileHandle(intptr_t handle, void* buffer, size_t count, size_t& done) {
    ssize_t got;
    do {
        got = read(Descriptor(handle), buffer, count < kMaxChunk ? count : kMaxChunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return FailForAccess();
    done = static_cast<size_t>(got);
    return true;
}

bool WriteFileHandle(intptr_t handle, const void* buffer, size_t count, size_t& done) {
    ssize_t put;
    do {
        put = write(Descriptor(handle), buffer, count < kMaxChunk ? count : kMaxChunk);
    } while (put < 0 && errno == EINTR);
    if (put < 0) return FailForAccess();
    done = static_cast<size_t>(put);
    return true;
}

bool SeekFileHandle(intptr_t handle, int64_t offset, int from, uint64_t& position) {
    static_assert(sizeof(off_t) == 8, "64-bit file offsets are required");
    const int whence = from == 0 ? SEEK_SET : from == 1 ? SEEK_CUR : SEEK_END;
    if (whence == SEEK_SET && offset < 0) return FailWith(Platform::WinError::kNegativeSeek);
    const off_t result = lseek(Descriptor(handle), offset, whence);
    if (result < 0) {
        // lseek reports a target before the start as EINVAL; Windows names it precisely.
        return errno == EINVAL ? FailWith(Platform::WinError::kNegativeSeek) : FailWithErrno();
    }
    position = static_cast<uint64_t>(result);
    return true;
}

bool GetFileHandleLength(intptr_t handle, uint64_t& length) {
    struct stat info {};
    if (fstat(Descriptor(handle), &info) != 0) return FailWithErrno();
    length = static_cast<uint64_t>(info.st_size);
    return true;
}

bool SetFileHandleLength(intptr_t handle, uint64_t length) {
    if (length > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return FailWith(Platform::WinError::kInvalidParameter);
    const auto target = static_cast<off_t>(length);
    int result;
    do {
        result = ftruncate(Descriptor(handle), target);
    } while (result != 0 && errno == EINTR);
    if (result != 0) return FailForAccess();
    if (lseek(Descriptor(handle), target, SEEK_SET) < 0) return FailWithErrno();
    return true;
}

bool FlushFileHandle(intptr_t handle) {
    if (fsync(Descriptor(handle)) != 0) return FailWithErrno();
    return true;
}

bool CloseFileHandle(intptr_t handle) {
    // The descriptor is gone after close() even when it reports an error; never retry.
    if (close(Descriptor(handle)) != 0) return FailWithErrno();
    return true;
}

}  // namespace Framework
