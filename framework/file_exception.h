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

class CFileException : public std::exception {
public:
    enum Cause : int {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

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
