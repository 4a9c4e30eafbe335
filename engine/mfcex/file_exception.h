#pragma once
// Exceptions of the wide file layer. The cause values are the application framework's
// file-exception causes; the OS error is always a Windows error number, on every platform.
//
// CFileExceptionW is thrown and caught BY VALUE (catch (const CFileExceptionW&)), never
// through a heap pointer: an intermediate catch (...) that cleans up and rethrows cannot
// leak it, and no catcher has to remember to delete it.
#include <cstdint>
#include <string>

#include "platform/file_error_cause.h"

namespace SLTDLibV2::MFCEx {

class CExceptionW {
public:
    virtual ~CExceptionW() = default;

    // The engine's exceptions carry no message text of their own: the message is cleared
    // and false is returned. Callers build their texts from the exception's fields.
    virtual bool GetErrorMessage(std::u16string& message) const;
};

class CFileExceptionW : public CExceptionW {
public:
    // The causes are the platform's one enumeration; genericException is the framework's
    // name of its `generic`.
    using Cause = Platform::FileCause::Cause;
    using enum Platform::FileCause::Cause;
    static constexpr Cause genericException = Platform::FileCause::generic;

    // OS error value meaning "no operating-system error is involved".
    static constexpr int32_t kNoOsError = -1;

    CFileExceptionW() = default;
    CFileExceptionW(int32_t cause, int32_t osError, std::u16string fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

    // The cause matching a Windows error number (genericException for codes without a
    // closer cause and for kNoOsError; none for 0).
    static int32_t OsErrorToCause(int32_t osError);

    int32_t m_cause = none;
    int32_t m_lOsError = kNoOsError;
    std::u16string m_strFileName;  // empty for read, seek, flush and close failures
};

// The single raising point of the file layer: does nothing for osError 0, otherwise
// throws a CFileExceptionW with the mapped cause, the error and the path.
void ThrowFileException(uint32_t osError, std::u16string path);

}  // namespace SLTDLibV2::MFCEx
