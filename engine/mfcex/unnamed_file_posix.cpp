// Files without a name on Linux: O_TMPFILE, and linkat through /proc/self/fd to name them.
#include "engine/mfcex/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/posix_support.h"
#include "platform/os_error.h"
#include "platform/posix_errors.h"

namespace SLTDLibV2::MFCEx {
namespace {

// Where a descriptor's file can be named by path, for linkat.
constexpr const char* kDescriptorFolder = "/proc/self/fd/";

}  // namespace

int OpenUnnamedFile(const std::u16string& target, CFileW& file, bool ownerOnly) {
    const auto native = PosixSupport::NativePath(target);
    // Without the descriptor folder the file could never be given a name.
    static const bool descriptorsNameable = access(kDescriptorFolder, F_OK) == 0;
    if (!native || !descriptorsNameable) return -1;
    const int kept = open(PosixSupport::FolderOf(*native).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC,
                           ownerOnly ? 0600 : 0666);
    if (kept < 0) return -1;
    const int own = fcntl(kept, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        close(kept);
        return -1;
    }
    file.Attach(own, target);
    return kept;
}

void LinkUnnamedFile(int descriptor, const std::u16string& to, const std::u16string& shownAs, MoveSync sync) {
    const auto native = PosixSupport::NativePath(to);
    if (!native) ThrowFileException(Platform::FailWithOsError(Platform::WinError::kInvalidName), shownAs);
    const std::string source = kDescriptorFolder + std::to_string(descriptor);
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, native->c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const int error = errno;
        if (error == EEXIST) ThrowFileException(Platform::FailWithOsError(Platform::WinError::kFileExists), shownAs);
        ThrowFileException(Platform::FailWithErrnoForPath(error, *native), shownAs);
    }
    if (sync == MoveSync::kWriteThrough) PosixSupport::SyncFolderOf(*native);
}

void CloseUnnamedFile(int descriptor) { close(descriptor); }

}  // namespace SLTDLibV2::MFCEx
