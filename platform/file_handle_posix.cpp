// POSIX backend of the file handle: descriptors stand in for handles; errno values are
// reported as the matching Windows error numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_handle.h"
#include "platform/os_error.h"
#include "platform/posix_errors.h"
#include "platform/posix_file_time.h"
#include "platform/utf.h"

namespace Platform {
namespace {

// Largest single read or write: keeps every count well inside ssize_t.
constexpr size_t kMaxChunk = size_t{1} << 30;

uint32_t FailWithErrno() { return FailWithOsError(WindowsErrorFromErrno(errno)); }

// A valid descriptor refused for reading or writing was opened without that access (EBADF;
// ftruncate says EINVAL), which Windows reports as access denied.
uint32_t FailForAccess() {
    return errno == EBADF || errno == EINVAL ? FailWithOsError(WinError::kAccessDenied) : FailWithErrno();
}

int OpenFlags(const FileOpenRequest& request) {
    int flags = request.read && request.write ? O_RDWR : request.write ? O_WRONLY : O_RDONLY;
    switch (request.disposition) {
        case FileOpenRequest::Disposition::OpenExisting: break;
        case FileOpenRequest::Disposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
        case FileOpenRequest::Disposition::OpenAlways: flags |= O_CREAT; break;
        case FileOpenRequest::Disposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    }
    if (!request.inheritable) flags |= O_CLOEXEC;
    // A FIFO opened for reading would wait for a writer: without blocking it opens at once,
    // and the type check below refuses it.
    if (request.regularOnly) flags |= O_NONBLOCK;
    return flags;
}

}  // namespace

uint32_t FileHandle::OpenNative(const std::u16string& path, const FileOpenRequest& request) {
    const auto native = Utf16ToUtf8(path);
    if (!native) return FailWithOsError(WinError::kInvalidName);
    const int flags = OpenFlags(request);
    // Reading a file leaves its last-access time alone, as we only read to copy (and it saves
    // the inode update); only the owner may ask for that, others read as usual.
    const bool readOnly = (flags & O_ACCMODE) == O_RDONLY;
    const mode_t createMode = request.ownerOnly ? S_IRUSR | S_IWUSR : 0666;
    int fd;
    do {
        fd = open(native->c_str(), readOnly ? flags | O_NOATIME : flags, createMode);
        if (fd < 0 && errno == EPERM && readOnly) fd = open(native->c_str(), flags, createMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Windows names an existing file met by a create-only request "file exists".
        if (errno == EEXIST && request.disposition == FileOpenRequest::Disposition::CreateNew) {
            return FailWithOsError(WinError::kFileExists);
        }
        return FailWithErrnoForPath(errno, *native);
    }
    // A folder opens for reading here, but is not a file: refuse it as Windows does. Opening
    // one for writing fails in the kernel already (EISDIR, access denied).
    struct stat info {};
    if (readOnly && (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        close(fd);
        return FailWithOsError(WinError::kAccessDenied);
    }
    if (request.regularOnly && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        return FailWithOsError(WinError::kNotSupported);
    }
    m_handle = fd;
    return 0;
}

uint32_t FileHandle::ReadOnce(void* buffer, size_t count, const uint64_t* offset, size_t& done) {
    const size_t piece = count < kMaxChunk ? count : kMaxChunk;
    ssize_t got;
    do {
        got = offset ? pread(static_cast<int>(m_handle), buffer, piece, static_cast<off_t>(*offset))
                     : read(static_cast<int>(m_handle), buffer, piece);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return FailForAccess();
    done = static_cast<size_t>(got);
    return 0;
}

uint32_t FileHandle::WriteOnce(const void* buffer, size_t count, const uint64_t* offset, size_t& done) {
    const size_t piece = count < kMaxChunk ? count : kMaxChunk;
    ssize_t put;
    do {
        put = offset ? pwrite(static_cast<int>(m_handle), buffer, piece, static_cast<off_t>(*offset))
                     : write(static_cast<int>(m_handle), buffer, piece);
    } while (put < 0 && errno == EINTR);
    if (put < 0) return FailForAccess();
    done = static_cast<size_t>(put);
    return 0;
}

uint32_t FileHandle::SeekNative(int64_t offset, SeekOrigin origin, uint64_t& position) {
    static_assert(sizeof(off_t) == 8, "64-bit file offsets are required");
    const int whence = origin == SeekOrigin::kBegin ? SEEK_SET : origin == SeekOrigin::kCurrent ? SEEK_CUR : SEEK_END;
    if (whence == SEEK_SET && offset < 0) return FailWithOsError(WinError::kNegativeSeek);
    const off_t result = lseek(static_cast<int>(m_handle), offset, whence);
    if (result < 0) {
        // lseek reports a target before the start as EINVAL; Windows names it precisely.
        return errno == EINVAL ? FailWithOsError(WinError::kNegativeSeek) : FailWithErrno();
    }
    position = static_cast<uint64_t>(result);
    return 0;
}

uint32_t FileHandle::GetLengthNative(uint64_t& length) const {
    struct stat info {};
    if (fstat(static_cast<int>(m_handle), &info) != 0) return FailWithErrno();
    length = static_cast<uint64_t>(info.st_size);
    return 0;
}

uint32_t FileHandle::GetLastWriteTimeNative(FileTime& time) const {
    struct stat info {};
    if (fstat(static_cast<int>(m_handle), &info) != 0) return FailWithErrno();
    time = FileTimeFromTimestamp(info.st_mtim.tv_sec, static_cast<uint32_t>(info.st_mtim.tv_nsec));
    return 0;
}

uint32_t FileHandle::SetLengthNative(uint64_t length) {
    const auto target = static_cast<off_t>(length);
    int result;
    do {
        result = ftruncate(static_cast<int>(m_handle), target);
    } while (result != 0 && errno == EINTR);
    if (result != 0) return FailForAccess();
    if (lseek(static_cast<int>(m_handle), target, SEEK_SET) < 0) return FailWithErrno();
    return 0;
}

uint32_t FileHandle::ReserveNative(uint64_t length) {
    if (length == 0) return 0;
    int result;
    do {
        result = fallocate(static_cast<int>(m_handle), 0, 0, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    // File systems without the call (or without it for this file) just get the length.
    if (result != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) return FailForAccess();
    return 0;
}

uint32_t FileHandle::SetTimesNative(const FileTime* /*creation: Linux cannot set it*/, const FileTime* lastAccess,
                                    const FileTime* lastWrite) {
    const struct timespec times[2] = {TimespecOrOmit(lastAccess), TimespecOrOmit(lastWrite)};
    if (futimens(static_cast<int>(m_handle), times) != 0) return FailWithErrno();
    return 0;
}

uint32_t FileHandle::FlushNative() {
    if (fsync(static_cast<int>(m_handle)) != 0) return FailWithErrno();
    return 0;
}

uint32_t FileHandle::CloseNative(intptr_t handle) {
    // The descriptor is gone after close() even when it reports an error (EINTR included):
    // never retry, but report it, since written data may not have reached the file.
    if (close(static_cast<int>(handle)) != 0) return FailWithErrno();
    return 0;
}

}  // namespace Platform
