#pragma once
// Classifies a Windows error number into the cause code both file layers report with their
// exceptions (the application framework's values 1 to 14). One table serves both layers so
// that the same failure is described the same way wherever it is caught.
#include <cstdint>

namespace Platform {

// Why a file operation failed, in the application framework's values. Both file classes
// take these names into their own scope (CFileException::diskFull, CFileExceptionW::diskFull).
namespace FileCause {
enum Cause : int32_t {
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
}  // namespace FileCause

// The cause for a nonzero Windows error number; generic when no cause fits better.
FileCause::Cause FileCauseOfOsError(uint32_t osError);

}  // namespace Platform
