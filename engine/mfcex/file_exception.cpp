/*
 * Maps Windows error numbers to file-exception causes and raises the file layer's exceptions,
 * which carry no message text.
 */
#include "engine/mfcex/file_exception.h"

#include <utility>

#include "platform/file_error_cause.h"

namespace SLTDLibV2::MFCEx {

bool CExceptionW::GetErrorMessage(std::u16string& message) const {
    message.clear();
    return false;
}

int32_t CFileExceptionW::OsErrorToCause(int32_t osError) {
    // Zero is success and maps to none without consulting the platform table.
    if (osError == 0) return none;
    return Platform::FileCauseOfOsError(static_cast<uint32_t>(osError));
}

void ThrowFileException(uint32_t osError, std::u16string path) {
    if (osError == 0) return;
    const auto code = static_cast<int32_t>(osError);
    throw CFileExceptionW(CFileExceptionW::OsErrorToCause(code), code, std::move(path));
}

}  // namespace SLTDLibV2::MFCEx
