// The path CFileW opens by on POSIX: the absolute form, resolved by text.
#include "engine/mfcex/open_path.h"
#include "engine/mfcex/posix_support.h"
#include "platform/os_error.h"

namespace SLTDLibV2::MFCEx {

uint32_t OpenPath(const std::u16string& path, std::u16string& full) {
    const auto absolute = PosixSupport::FullPath(path);
    if (!absolute) return Platform::FailWithOsError(Platform::WinError::kInvalidName);
    full = *absolute;
    return 0;
}

}  // namespace SLTDLibV2::MFCEx
