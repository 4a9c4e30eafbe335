#pragma once
// Classifies a Windows error number into the cause code both file layers report with their
// exceptions (the application framework's values 1 to 14). One table serves both layers so
// that the same failure is described the same way wherever it is caught.
#include <cstdint>

namespace Platform {

namespace FileCause {
inline constexpr int kGeneric = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kBadPath = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidFile = 6;
inline constexpr int kRemoveCurrentDir = 7;
inline constexpr int kDirectoryFull = 8;
inline constexpr int kBadSeek = 9;
inline constexpr int kHardIO = 10;
inline constexpr int kSharingViolation = 11;
inline constexpr int kLockViolation = 12;
inline constexpr int kDiskFull = 13;
inline constexpr int kEndOfFile = 14;
}  // namespace FileCause

// The cause for a nonzero Windows error number; kGeneric when no cause fits better.
int FileCauseOfOsError(uint32_t osError);

}  // namespace Platform
