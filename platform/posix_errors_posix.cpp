/*
 * Maps errno after a call on a path to a Windows error, telling a missing item from a missing
 * folder by checking the parent with stat.
 */
#include "platform/posix_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/os_error.h"

namespace Platform {

uint32_t WindowsErrorForPath(int errnoValue, const std::string& nativePath) {
    if (errnoValue != ENOENT) return WindowsErrorFromErrno(errnoValue);
    std::string folder = nativePath;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    // Trailing slashes are trimmed first, so "a/b/" checks "a"; a bare name checks "." and "/x"
    // checks "/".
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return WinError::kPathNotFound;
    return WinError::kFileNotFound;
}

uint32_t FailWithErrnoForPath(int errnoValue, const std::string& nativePath) {
    return FailWithOsError(WindowsErrorForPath(errnoValue, nativePath));
}

}  // namespace Platform
