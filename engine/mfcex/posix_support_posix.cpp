#include "engine/mfcex/posix_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/os_error.h"
#include "platform/utf.h"

namespace SLTDLibV2::MFCEx::PosixSupport {
namespace {

// FILETIME of the Unix epoch, in 100-ns intervals since 1601.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000;
constexpr int64_t kIntervalsPerSecond = 10000000;

std::optional<std::u16string> CurrentFolder() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return Platform::ToUtf16(buffer.data());
}

}  // namespace

std::optional<std::u16string> FullPath(const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    std::u16string joined;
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
    if (full.empty() || path.back() == u'/') full += u'/';
    return full;
}

std::optional<std::string> NativePath(const std::u16string& path) {
    return Platform::Utf16ToUtf8(path);
}

uint32_t Fail(uint32_t code) {
    Platform::SetLastOsError(code);
    return code;
}

uint32_t FailFromErrno(int errnoValue, const std::string& nativePath) {
    uint32_t code = Platform::WindowsErrorFromErrno(errnoValue);
    if (errnoValue == ENOENT) {
        std::string folder = nativePath;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) code = Platform::WinError::kPathNotFound;
    }
    return Fail(code);
}

uint32_t StatPath(const std::string& nativePath, struct statx& out) {
    if (statx(AT_FDCWD, nativePath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &out) != 0) {
        return FailFromErrno(errno, nativePath);
    }
    return 0;
}

std::u16string_view FinalComponent(std::u16string_view path) {
    if (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

AttributeData AttributeDataFromStat(const struct statx& st, std::u16string_view name) {
    AttributeData data;
    const bool isFolder = S_ISDIR(st.stx_mode);
    data.attributes = isFolder ? Attr::kDirectory : Attr::kArchive;
    if ((st.stx_mode & S_IWUSR) == 0) data.attributes |= Attr::kReadOnly;
    if (name.size() > 1 && name.front() == u'.' && name != u"..") data.attributes |= Attr::kHidden;
    data.lastAccess = FileTimeFromTimestamp(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
    data.lastWrite = FileTimeFromTimestamp(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    // Linux's ctime is the inode change time (chmod, rename), not a creation time: when
    // the file system keeps no birth time, the last-write time is the nearer stand-in.
    data.creation = (st.stx_mask & STATX_BTIME) != 0 ? FileTimeFromTimestamp(st.stx_btime.tv_sec, st.stx_btime.tv_nsec)
                                                     : data.lastWrite;
    data.SetSize(isFolder ? 0 : st.stx_size);
    return data;
}

FileTime FileTimeFromTimestamp(int64_t seconds, uint32_t nanoseconds) {
    const int64_t value = seconds * kIntervalsPerSecond + nanoseconds / 100 + kUnixEpochAsFileTime;
    return FileTime::FromValue(value < 0 ? 0 : static_cast<uint64_t>(value));
}

struct timespec TimespecFromFileTime(FileTime time) {
    const uint64_t raw = time.Value();
    const int64_t value = (raw > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(raw)) - kUnixEpochAsFileTime;
    int64_t seconds = value / kIntervalsPerSecond;
    int64_t remainder = value % kIntervalsPerSecond;
    if (remainder < 0) {
        remainder += kIntervalsPerSecond;
        --seconds;
    }
    struct timespec ts {};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(remainder * 100);
    return ts;
}

struct timespec TimespecOrOmit(const FileTime* time) {
    if (time) return TimespecFromFileTime(*time);
    struct timespec ts {};
    ts.tv_nsec = UTIME_OMIT;
    return ts;
}

}  // namespace SLTDLibV2::MFCEx::PosixSupport
