#include "framework/file_exception.h"

#include <array>
#include <utility>

namespace {

// Windows error numbers and the cause each one reports, as the application framework maps
// them. Errors not listed report `generic`.
using C = CFileException;
constexpr std::array<std::pair<uint32_t, int>, 42> kCauseByOsError{{
    {2, C::fileNotFound},        // file not found
    {3, C::badPath},             // path not found
    {4, C::tooManyOpenFiles},    // too many open files
    {5, C::accessDenied},        // access denied
    {6, C::fileNotFound},        // invalid handle
    {11, C::invalidFile},        // bad format
    {12, C::accessDenied},       // invalid access
    {15, C::badPath},            // invalid drive
    {16, C::removeCurrentDir},   // current directory
    {17, C::badPath},            // not same device
    {18, C::fileNotFound},       // no more files
    {19, C::accessDenied},       // write protect
    {20, C::hardIO},             // bad unit
    {21, C::hardIO},             // not ready
    {22, C::hardIO},             // bad command
    {23, C::hardIO},             // CRC
    {24, C::badSeek},            // bad length
    {25, C::badSeek},            // seek
    {26, C::invalidFile},        // not a DOS disk
    {27, C::badSeek},            // sector not found
    {29, C::accessDenied},       // write fault
    {30, C::badSeek},            // read fault
    {32, C::sharingViolation},   // sharing violation
    {33, C::lockViolation},      // lock violation
    {34, C::badPath},            // wrong disk
    {36, C::tooManyOpenFiles},   // sharing buffer exceeded
    {38, C::endOfFile},          // handle EOF
    {39, C::diskFull},           // handle disk full
    {53, C::badPath},            // bad network path
    {67, C::badPath},            // bad network name
    {80, C::accessDenied},       // file exists
    {82, C::accessDenied},       // cannot make
    {112, C::diskFull},          // disk full
    {123, C::badPath},           // invalid name
    {131, C::badSeek},           // negative seek
    {132, C::badSeek},           // seek on device
    {145, C::removeCurrentDir},  // directory not empty
    {161, C::badPath},           // bad path name
    {167, C::lockViolation},     // lock failed
    {183, C::accessDenied},      // already exists
    {206, C::badPath},           // file name exceeds range
    {267, C::badPath},           // directory name invalid
}};

}  // namespace

int CFileException::OsErrorToException(uint32_t osError) {
    for (const auto& [error, cause] : kCauseByOsError) {
        if (error == osError) return cause;
    }
    return generic;
}

void CFileException::ThrowOsError(uint32_t osError, const std::u16string& fileName) {
    throw CFileException(OsErrorToException(osError), static_cast<int32_t>(osError), fileName);
}
