#include "engine/mfcex/file_exception.h"

#include <utility>

#include "platform/os_error.h"

namespace SLTDLibV2::MFCEx {
namespace {

struct CauseOfError {
    uint32_t osError;
    int32_t cause;
};

// Windows errors that have a closer cause than "generic". The engine reports the OS
// error itself; the cause only classifies it.
constexpr CauseOfError kCauses[] = {
    {Platform::WinError::kFileNotFound, CFileExceptionW::fileNotFound},
    {Platform::WinError::kPathNotFound, CFileExceptionW::badPath},
    {Platform::WinError::kTooManyOpenFiles, CFileExceptionW::tooManyOpenFiles},
    {Platform::WinError::kAccessDenied, CFileExceptionW::accessDenied},
    {Platform::WinError::kInvalidHandle, CFileExceptionW::invalidFile},
    {Platform::WinError::kInvalidDrive, CFileExceptionW::badPath},
    {Platform::WinError::kCurrentDirectory, CFileExceptionW::removeCurrentDir},
    {Platform::WinError::kNoMoreFiles, CFileExceptionW::directoryFull},
    {Platform::WinError::kWriteProtect, CFileExceptionW::accessDenied},
    {Platform::WinError::kCrc, CFileExceptionW::hardIO},
    {Platform::WinError::kSeek, CFileExceptionW::badSeek},
    {Platform::WinError::kWriteFault, CFileExceptionW::hardIO},
    {Platform::WinError::kReadFault, CFileExceptionW::hardIO},
    {Platform::WinError::kGenFailure, CFileExceptionW::hardIO},
    {Platform::WinError::kSharingViolation, CFileExceptionW::sharingViolation},
    {Platform::WinError::kLockViolation, CFileExceptionW::lockViolation},
    {Platform::WinError::kHandleEof, CFileExceptionW::endOfFile},
    {Platform::WinError::kHandleDiskFull, CFileExceptionW::diskFull},
    {Platform::WinError::kFileExists, CFileExceptionW::accessDenied},
    {Platform::WinError::kDiskFull, CFileExceptionW::diskFull},
    {Platform::WinError::kInvalidName, CFileExceptionW::badPath},
    {Platform::WinError::kNegativeSeek, CFileExceptionW::badSeek},
    {Platform::WinError::kDirNotEmpty, CFileExceptionW::accessDenied},
    {Platform::WinError::kBadPathname, CFileExceptionW::badPath},
    {Platform::WinError::kAlreadyExists, CFileExceptionW::accessDenied},
    {Platform::WinError::kFilenameExcedRange, CFileExceptionW::badPath},
    {Platform::WinError::kDirectory, CFileExceptionW::badPath},
};

}  // namespace

bool CExceptionW::GetErrorMessage(std::u16string& message) const {
    message.clear();
    return false;
}

int32_t CFileExceptionW::OsErrorToCause(int32_t osError) {
    if (osError == 0) return none;
    for (const CauseOfError& entry : kCauses) {
        if (static_cast<int32_t>(entry.osError) == osError) return entry.cause;
    }
    return genericException;
}

void ThrowFileException(uint32_t osError, std::u16string path) {
    if (osError == 0) return;
    const auto code = static_cast<int32_t>(osError);
    throw CFileExceptionW(CFileExceptionW::OsErrorToCause(code), code, std::move(path));
}

}  // namespace SLTDLibV2::MFCEx
