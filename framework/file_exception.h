#pragma once
// The file exception of our framework layer: why a file operation failed (a cause code with
// the application framework's values), the operating-system error as a Windows error number,
// and the path concerned.
//
// It is thrown by value and caught by reference (`catch (const CFileException& e)`); nothing
// has to be deleted by the catcher.
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "platform/file_error_cause.h"

class CFileException : public std::exception {
public:
    // The causes are the platform's one enumeration (none, generic, fileNotFound, ...).
    using Cause = Platform::FileCause::Cause;
    using enum Platform::FileCause::Cause;

    CFileException() = default;
    CFileException(int cause, int32_t osError, std::u16string fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

    const char* what() const noexcept override { return "file operation failed"; }

    // The cause for a Windows error number (generic when no cause fits better).
    static int OsErrorToException(uint32_t osError);
    // Throws the exception for a Windows error number and a path.
    [[noreturn]] static void ThrowOsError(uint32_t osError, const std::u16string& fileName);

    int m_cause = none;
    int32_t m_lOsError = -1;  // -1 when there is no operating-system error
    std::u16string m_strFileName;
};
