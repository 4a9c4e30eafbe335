// CFileW on POSIX file descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "engine/mfcex/file.h"
#include "engine/mfcex/posix_support.h"
#include "platform/os_error.h"

namespace SLTDLibV2::MFCEx {
namespace {

using namespace PosixSupport;

// Reads errno at the moment of the call, so it must come before anything else that could change
// errno.
uint32_t ErrnoError() { return Fail(Platform::WindowsErrorFromErrno(errno)); }

// Largest single transfer: keeps every count well inside ssize_t.
constexpr size_t kMaxTransfer = size_t{1} << 30;

}  // namespace

// The path is made absolute and converted to its native form first; the descriptor and the full
// name are stored only once every check has passed, so a failed open leaves the object as it was.
uint32_t CFileW::OpenHandle(const std::u16string& path, uint32_t flags) {
    const auto full = FullPath(path);
    if (!full) return Fail(Platform::WinError::kInvalidName);
    const auto native = NativePath(*full);
    if (!native) return Fail(Platform::WinError::kInvalidName);

    int openFlags = 0;
    // Any value in the low two bits other than the three access modes fails with invalid parameter
    // before anything is opened.
    switch (flags & 0x3u) {
        case modeRead: openFlags = O_RDONLY; break;
        case modeWrite: openFlags = O_WRONLY; break;
        case modeReadWrite: openFlags = O_RDWR; break;
        default: return Fail(Platform::WinError::kInvalidParameter);
    }
    // When both create flags are set, modeCreateNew wins and an existing file makes the open fail;
    // modeCreate truncates unless modeNoTruncate is also given.
    if (flags & modeCreateNew) {
        openFlags |= O_CREAT | O_EXCL;
    } else if (flags & modeCreate) {
        openFlags |= (flags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);
    }
    if (flags & modeNoInherit) openFlags |= O_CLOEXEC;

    // Reading a file leaves its last-access time alone, as the engine only reads to copy
    // (and it saves the inode update); only the owner may ask for that, others read as usual.
    const bool readOnly = (openFlags & O_ACCMODE) == O_RDONLY;
    int fd;
    do {
        fd = open(native->c_str(), readOnly ? openFlags | O_NOATIME : openFlags, 0666);
        // O_NOATIME is refused with EPERM to anyone but the owner; the same pass retries without
        // it, and the outer loop repeats only on EINTR.
        if (fd < 0 && errno == EPERM && readOnly) fd = open(native->c_str(), openFlags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Windows names an existing file met by a create-only request "file exists".
        if (errno == EEXIST && (flags & modeCreateNew)) return Fail(Platform::WinError::kFileExists);
        return FailFromErrno(errno, *native);
    }

    // Windows refuses to open a folder as a file; so do we. Opening one for writing fails
    // in the kernel already (EISDIR, access denied).
    struct stat st {};
    // A failed fstat is treated like a folder: the descriptor is closed so it does not leak, and
    // access denied is returned.
    if (readOnly && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(fd);
        return Fail(Platform::WinError::kAccessDenied);
    }
    m_hFile = fd;
    m_strFileName = *full;
    return 0;
}

uint32_t CFileW::ReleaseHandle() {
    const int fd = static_cast<int>(m_hFile);
    // The member is cleared before close, so a failing close can never leave a descriptor behind
    // to be closed twice.
    m_hFile = hFileNull;
    // On Linux the descriptor is released even when close reports EINTR.
    if (close(fd) != 0 && errno != EINTR) return ErrnoError();
    return 0;
}

uint32_t CFileW::Read(void* buffer, uint32_t count) {
    auto* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    // Loops until count bytes are read or end of file is met; e.g. asking 100 with 60 left reads
    // 60, then gets 0 and returns 60. EINTR is retried and other errors throw.
    while (done < count) {
        const ssize_t got = read(static_cast<int>(m_hFile), out + done, count - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowFileException(ErrnoError(), u"");
        }
        if (got == 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

void CFileW::Write(const void* buffer, uint32_t count) {
    const auto* in = static_cast<const char*>(buffer);
    uint32_t done = 0;
    // Keeps writing until every byte is out; a write that accepts nothing is reported as disk full
    // instead of looping forever.
    while (done < count) {
        const ssize_t put = write(static_cast<int>(m_hFile), in + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowFileException(ErrnoError(), m_strFileName);
        }
        if (put == 0) throw CFileExceptionW(CFileExceptionW::diskFull, CFileExceptionW::kNoOsError, m_strFileName);
        done += static_cast<uint32_t>(put);
    }
}

size_t CFileW::ReadAt(uint64_t offset, void* buffer, size_t count) {
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // Each call moves at most kMaxTransfer bytes at offset + done, so 3 GiB takes at least
        // three pread calls, and the file position is never moved.
        const size_t piece = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        const ssize_t got = pread(static_cast<int>(m_hFile), out + done, piece, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowFileException(ErrnoError(), u"");
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

void CFileW::WriteAt(uint64_t offset, const void* buffer, size_t count) {
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // Same piecewise scheme as ReadAt, with pwrite; a zero-byte write again counts as disk
        // full.
        const size_t piece = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        const ssize_t put = pwrite(static_cast<int>(m_hFile), in + done, piece, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowFileException(ErrnoError(), m_strFileName);
        }
        if (put == 0) throw CFileExceptionW(CFileExceptionW::diskFull, CFileExceptionW::kNoOsError, m_strFileName);
        done += static_cast<size_t>(put);
    }
}

uint64_t CFileW::Seek(int64_t offset, uint32_t from) {
    int whence;
    switch (from) {
        case begin: whence = SEEK_SET; break;
        case current: whence = SEEK_CUR; break;
        case end: whence = SEEK_END; break;
        default: ThrowFileException(Fail(Platform::WinError::kInvalidParameter), u""); return 0;
    }
    const off_t position = lseek(static_cast<int>(m_hFile), static_cast<off_t>(offset), whence);
    if (position < 0) {
        // A target before the start of the file is reported as Windows does.
        ThrowFileException(errno == EINVAL ? Fail(Platform::WinError::kNegativeSeek) : ErrnoError(), u"");
    }
    return static_cast<uint64_t>(position);
}

uint64_t CFileW::GetPosition() const {
    // Seeking 0 from the current position reads the position without moving it.
    const off_t position = lseek(static_cast<int>(m_hFile), 0, SEEK_CUR);
    if (position < 0) ThrowFileException(ErrnoError(), u"");
    return static_cast<uint64_t>(position);
}

void CFileW::SetLength(uint64_t newLength) {
    if (newLength > static_cast<uint64_t>(INT64_MAX)) ThrowFileException(Fail(Platform::WinError::kInvalidParameter), m_strFileName);
    // Moves the position to the new length before truncating, so afterwards the position sits at
    // the end whether the file grew or shrank; lengths above INT64_MAX cannot pass as off_t and
    // throw first.
    Seek(static_cast<int64_t>(newLength), begin);
    int result;
    do {
        result = ftruncate(static_cast<int>(m_hFile), static_cast<off_t>(newLength));
    } while (result != 0 && errno == EINTR);
    if (result != 0) ThrowFileException(ErrnoError(), m_strFileName);
}

void CFileW::Allocate(uint64_t newLength) {
    // A zero length skips fallocate, which rejects a zero range; mode 0 reserves blocks from
    // offset 0 and may extend the size, and SetLength then fixes the exact length and position.
    if (newLength > 0 && newLength <= static_cast<uint64_t>(INT64_MAX)) {
        int result;
        do {
            result = fallocate(static_cast<int>(m_hFile), 0, 0, static_cast<off_t>(newLength));
        } while (result != 0 && errno == EINTR);
        // File systems without the call (or without it for this file) just get the length.
        if (result != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
            ThrowFileException(ErrnoError(), m_strFileName);
        }
    }
    SetLength(newLength);
}

uint64_t CFileW::GetLength() const {
    struct stat st {};
    if (fstat(static_cast<int>(m_hFile), &st) != 0) ThrowFileException(ErrnoError(), u"");
    return static_cast<uint64_t>(st.st_size);
}

void CFileW::SetFileTime(const FileTime* /*creation: Linux cannot set it*/, const FileTime* lastAccess,
                         const FileTime* lastWrite) {
    // Access time goes first and write time second, the order futimens expects; the creation time
    // is ignored.
    const struct timespec times[2] = {TimespecOrOmit(lastAccess), TimespecOrOmit(lastWrite)};
    if (futimens(static_cast<int>(m_hFile), times) != 0) ThrowFileException(ErrnoError(), m_strFileName);
}

void CFileW::Flush() {
    // fsync pushes both the data and the file's metadata to the device.
    if (fsync(static_cast<int>(m_hFile)) != 0) ThrowFileException(ErrnoError(), u"");
}

}  // namespace SLTDLibV2::MFCEx
