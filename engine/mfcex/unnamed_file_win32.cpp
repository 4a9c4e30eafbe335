// Windows has no files without a name: every temporary file there is a named one.
#include "engine/mfcex/unnamed_file.h"

#include "engine/mfcex/file_exception.h"
#include "platform/os_error.h"

namespace SLTDLibV2::MFCEx {

int OpenUnnamedFile(const std::u16string& /*target*/, CFileW& /*file*/, bool /*ownerOnly*/) { return -1; }

// No descriptor of such a file can exist here.
void LinkUnnamedFile(int /*descriptor*/, const std::u16string& /*to*/, const std::u16string& shownAs, MoveSync /*sync*/) {
    ThrowFileException(Platform::FailWithOsError(Platform::WinError::kInvalidHandle), shownAs);
}

void CloseUnnamedFile(int /*descriptor*/) {}

}  // namespace SLTDLibV2::MFCEx
