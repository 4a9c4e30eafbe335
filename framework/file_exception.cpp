/*
 * Turns a Windows error number into a platform file cause, then throws that cause with the number
 * and the path.
 */
#include "framework/file_exception.h"

#include "platform/file_error_cause.h"

int CFileException::OsErrorToException(uint32_t osError) {
    return Platform::FileCauseOfOsError(osError);
}

void CFileException::ThrowOsError(uint32_t osError, const std::u16string& fileName) {
    throw CFileException(OsErrorToException(osError), static_cast<int32_t>(osError), fileName);
}
