// File-system operations on POSIX calls.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_system.h"
#include "engine/mfcex/posix_support.h"
#include "platform/os_error.h"
#include "platform/posix_errors.h"
#include "platform/posix_file_time.h"

namespace SLTDLibV2::MFCEx {
namespace {

using namespace PosixSupport;

constexpr mode_t kAllWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// The UTF-8 form of path, or throws "invalid name" naming it.
std::string NativeOrThrow(const std::u16string& path) {
    auto native = NativePath(path);
    if (!native) ThrowFileException(Platform::FailWithOsError(Platform::WinError::kInvalidName), path);
    return *native;
}

// 0 when found (data filled), else the recorded Windows error.
uint32_t QueryAttributeData(const std::u16string& path, AttributeData& data) {
    const auto native = NativePath(path);
    if (!native) return Platform::FailWithOsError(Platform::WinError::kInvalidName);
    struct statx st {};
    if (const uint32_t error = StatPath(*native, st)) return error;
    data = AttributeDataFromStat(st, FinalComponent(path));
    return 0;
}

// Renames only when nothing exists at `to`: in one step where the kernel and file system
// offer it, else by a second link (which fails when the name is taken) and removal of the
// first. False with errno set on failure.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    if (link(from.c_str(), to.c_str()) != 0) return false;
    // The file is in place under `to` now; a temporary name that cannot be removed only
    // leaves a second name for the same file, so the move still counts as done.
    unlink(from.c_str());
    return true;
}

}  // namespace

AttributeData GetAttributeData(const std::u16string& path) {
    AttributeData data;
    ThrowFileException(QueryAttributeData(path, data), path);
    return data;
}

bool TryGetAttributeData(const std::u16string& path, AttributeData& data) {
    return QueryAttributeData(path, data) == 0;
}

std::optional<uint32_t> GetPermissions(const std::u16string& path) {
    const std::string native = NativeOrThrow(path);
    struct statx st {};
    ThrowFileException(StatPath(native, st), path);
    return PermissionsFromStat(st);
}

ItemFacts GetItemFacts(const std::u16string& path) {
    const std::string native = NativeOrThrow(path);
    ItemFacts facts;
    struct statx st {};
    if (const int error = ExamineItem(AT_FDCWD, native.c_str(), st, facts.kind)) {
        ThrowFileException(Platform::FailWithErrnoForPath(error, native), path);
    }
    facts.data = AttributeDataFromStat(st, FinalComponent(path));
    facts.identity = IdentityFromStat(st);
    return facts;
}

ItemIdentity GetItemIdentity(const std::u16string& path) {
    const auto native = NativePath(path);
    struct statx st {};
    if (!native || StatPath(*native, st) != 0) return {};
    return IdentityFromStat(st);
}

bool IsOnKernelFileSystem(const std::u16string& path) {
    const auto native = NativePath(path);
    struct statfs info {};
    if (!native || statfs(native->c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case PSTOREFS_MAGIC: return true;
        default: return false;
    }
}

void SetAttributes(const std::u16string& path, uint32_t attributes, std::optional<uint32_t> permissions) {
    const std::string native = NativeOrThrow(path);
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) ThrowFileException(Platform::FailWithErrnoForPath(errno, native), path);
    const mode_t mode = st.st_mode & 07777;
    mode_t wanted = (attributes & Attr::kReadOnly) != 0 ? (mode & ~kAllWrite) : (mode | S_IWUSR);
    if (permissions) wanted = static_cast<mode_t>(*permissions & 07777u);
    if (wanted != mode && chmod(native.c_str(), wanted) != 0) ThrowFileException(Platform::FailWithErrnoForPath(errno, native), path);
}

std::u16string GetLongPath(const std::u16string& path) {
    const std::string native = NativeOrThrow(path);
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) ThrowFileException(Platform::FailWithErrnoForPath(errno, native), path);
    return path;
}

std::u16string GetFullPath(const std::u16string& path) {
    auto full = FullPath(path);
    if (!full) {
        // Either nothing was given or the current folder could not be read.
        ThrowFileException(Platform::FailWithOsError(path.empty() ? Platform::WinError::kInvalidName : Platform::WindowsErrorFromErrno(errno)),
                           path);
    }
    return *full;
}

bool CreateFolder(const std::u16string& path, bool ownerOnly) {
    const std::string native = NativeOrThrow(path);
    if (mkdir(native.c_str(), ownerOnly ? S_IRWXU : 0777) == 0) return true;
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    ThrowFileException(Platform::FailWithErrnoForPath(error, native), path);
    return false;
}

void RemoveFolder(const std::u16string& path) {
    const std::string native = NativeOrThrow(path);
    if (rmdir(native.c_str()) != 0) {
        // Linux reports a non-empty folder as EEXIST or ENOTEMPTY; Windows has one code.
        ThrowFileException(errno == EEXIST ? Platform::FailWithOsError(Platform::WinError::kDirNotEmpty) : Platform::FailWithErrnoForPath(errno, native), path);
    }
}

bool IsDirectory(const std::u16string& path) {
    const auto native = NativePath(path);
    struct stat st {};
    return native && stat(native->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SetFolderTimes(const std::u16string& path, const FileTime* /*creation: Linux cannot set it*/,
                    const FileTime* lastAccess, const FileTime* lastWrite) {
    const auto native = NativePath(path);
    if (!native) {
        Platform::FailWithOsError(Platform::WinError::kInvalidName);
        return false;
    }
    const struct timespec times[2] = {Platform::TimespecOrOmit(lastAccess), Platform::TimespecOrOmit(lastWrite)};
    if (utimensat(AT_FDCWD, native->c_str(), times, 0) != 0) {
        Platform::FailWithErrnoForPath(errno, *native);
        return false;
    }
    return true;
}

bool RemoveFile(const std::u16string& path) {
    const auto native = NativePath(path);
    if (!native) {
        Platform::FailWithOsError(Platform::WinError::kInvalidName);
        return false;
    }
    if (unlink(native->c_str()) != 0) {
        // Windows answers "access denied" for a folder given to RemoveFile.
        if (errno == EISDIR) {
            Platform::FailWithOsError(Platform::WinError::kAccessDenied);
        } else {
            Platform::FailWithErrnoForPath(errno, *native);
        }
        return false;
    }
    return true;
}

void MoveReplacing(const std::u16string& from, const std::u16string& to, MoveSync sync) {
    const std::string nativeFrom = NativeOrThrow(from);
    const std::string nativeTo = NativeOrThrow(to);
    // rename replaces the target whatever its permissions: only the folder's matter.
    if (rename(nativeFrom.c_str(), nativeTo.c_str()) != 0) ThrowFileException(Platform::FailWithErrnoForPath(errno, nativeTo), to);
    if (sync == MoveSync::kWriteThrough) SyncFolderOf(nativeTo);
}

void MoveWithoutReplacing(const std::u16string& from, const std::u16string& to, MoveSync sync) {
    const std::string nativeFrom = NativeOrThrow(from);
    const std::string nativeTo = NativeOrThrow(to);
    if (!RenameWithoutReplacing(nativeFrom, nativeTo)) {
        const int error = errno;
        if (error == EEXIST) ThrowFileException(Platform::FailWithOsError(Platform::WinError::kFileExists), to);
        ThrowFileException(Platform::FailWithErrnoForPath(error, nativeTo), to);
    }
    if (sync == MoveSync::kWriteThrough) SyncFolderOf(nativeTo);
}

}  // namespace SLTDLibV2::MFCEx
