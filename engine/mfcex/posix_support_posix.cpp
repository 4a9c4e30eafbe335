/*
 * Helpers behind the POSIX file layer. FullPath turns a path into an absolute one by pure text,
 * using the current folder only for relative input. StatPath and ExamineItem query items with
 * statx. The other functions turn that statx data into the engine's records: the item kind, the
 * identity, the attribute record and the permission bits. None of these functions keeps state
 * between calls.
 */
#include "engine/mfcex/posix_support.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/os_error.h"
#include "platform/posix_errors.h"
#include "platform/posix_file_time.h"
#include "platform/utf.h"

namespace SLTDLibV2::MFCEx::PosixSupport {
namespace {

// getcwd needs a buffer large enough for the whole path, so the buffer starts at 256 bytes and
// doubles on ERANGE (256, 512, 1024…); any other failure yields nullopt.
std::optional<std::u16string> CurrentFolder() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return Platform::ToUtf16(buffer.data());
}

// The birth time is only requested; stx_mask later tells whether the file system supplied it.
constexpr unsigned kStatMask = STATX_BASIC_STATS | STATX_BTIME;

// A link that could not be followed for another reason (no permission on the way) is taken
// for a file: opening it names the real failure.
ItemKind KindFromMode(mode_t mode) {
    if (S_ISDIR(mode)) return ItemKind::kFolder;
    if (S_ISFIFO(mode)) return ItemKind::kFifo;
    if (S_ISSOCK(mode)) return ItemKind::kSocket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return ItemKind::kDevice;
    return ItemKind::kFile;
}

}  // namespace

int ExamineItem(int folderFd, const char* name, struct statx& out, ItemKind& kind) {
    if (statx(folderFd, name, 0, kStatMask, &out) == 0) {
        kind = KindFromMode(out.stx_mode);
        return 0;
    }
    // Saved because the second statx overwrites errno.
    const int followError = errno;
    if (statx(folderFd, name, AT_SYMLINK_NOFOLLOW, kStatMask, &out) != 0) return errno;
    // Only a missing target, a non-folder on the way or a link loop count as dangling. Another
    // failure, such as EACCES, falls to KindFromMode, which turns a link into kFile.
    const bool unreachable = followError == ENOENT || followError == ENOTDIR || followError == ELOOP;
    kind = S_ISLNK(out.stx_mode) && unreachable ? ItemKind::kDanglingLink : KindFromMode(out.stx_mode);
    return 0;
}

ItemIdentity IdentityFromStat(const struct statx& st) {
    return ItemIdentity{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino, true};
}

std::optional<std::u16string> FullPath(const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    std::u16string joined;
    // Only a leading '/' counts as absolute.
    if (path.front() == u'/') {
        joined = path;
    } else {
        const auto folder = CurrentFolder();
        if (!folder) return std::nullopt;
        joined = *folder + u'/' + path;
    }
    std::vector<std::u16string_view> parts;
    const std::u16string_view view(joined);
    size_t start = 0;
    // The '<=' also visits the text after the final separator. A '..' at the root pops nothing.
    // For example, "/a/./b/../c" leaves parts a and c, giving "/a/c".
    while (start <= view.size()) {
        size_t stop = view.find(u'/', start);
        if (stop == std::u16string_view::npos) stop = view.size();
        const std::u16string_view part = view.substr(start, stop - start);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = stop + 1;
    }
    std::u16string full;
    for (const auto part : parts) {
        full += u'/';
        full += part;
    }
    // With no parts left the result is "/". A trailing separator on the input is kept, so "/a/b/"
    // stays "/a/b/".
    if (full.empty() || path.back() == u'/') full += u'/';
    return full;
}

std::optional<std::string> NativePath(const std::u16string& path) {
    return Platform::Utf16ToUtf8(path);
}

uint32_t StatPath(const std::string& nativePath, struct statx& out) {
    if (statx(AT_FDCWD, nativePath.c_str(), 0, kStatMask, &out) != 0) {
        return Platform::FailWithErrnoForPath(errno, nativePath);
    }
    return 0;
}

std::u16string_view FinalComponent(std::u16string_view path) {
    // The size check keeps "/" whole; "/a/b/" gives "b".
    if (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

AttributeData AttributeDataFromStat(const struct statx& st, std::u16string_view name) {
    AttributeData data;
    const bool isFolder = S_ISDIR(st.stx_mode);
    data.attributes = isFolder ? Attr::kDirectory : Attr::kArchive;
    if ((st.stx_mode & S_IWUSR) == 0) data.attributes |= Attr::kReadOnly;
    // A leading dot hides a name such as ".git"; "." (size 1) and ".." are excluded.
    if (name.size() > 1 && name.front() == u'.' && name != u"..") data.attributes |= Attr::kHidden;
    data.lastAccess = Platform::FileTimeFromTimestamp(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
    data.lastWrite = Platform::FileTimeFromTimestamp(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    // Linux's ctime is the inode change time (chmod, rename), not a creation time: when
    // the file system keeps no birth time, the last-write time is the nearer stand-in.
    data.creation = (st.stx_mask & STATX_BTIME) != 0 ? Platform::FileTimeFromTimestamp(st.stx_btime.tv_sec, st.stx_btime.tv_nsec)
                                                     : data.lastWrite;
    // Folders always report size 0.
    data.SetSize(isFolder ? 0 : st.stx_size);
    return data;
}

uint32_t PermissionsFromStat(const struct statx& st) { return st.stx_mode & 07777u; }

std::string FolderOf(const std::string& nativePath) {
    const size_t slash = nativePath.rfind('/');
    // "/x" gives "/", "a/b" gives "a" and a bare name gives ".".
    return slash == std::string::npos ? "." : nativePath.substr(0, slash == 0 ? 1 : slash);
}

void SyncFolderOf(const std::string& nativePath) {
    // O_DIRECTORY makes the open fail unless the path is a folder; the fsync result is ignored.
    const int fd = open(FolderOf(nativePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace SLTDLibV2::MFCEx::PosixSupport
