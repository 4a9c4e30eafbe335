#pragma once
// Result pairs of the legacy engine and the translation of a failure into one.
#include <cstdint>
#include <string>

namespace SLTDLibV1 {

namespace LegacyResultKind {
inline constexpr int32_t kSuccess = 0;
inline constexpr int32_t kEngine = 1;
inline constexpr int32_t kOsError = 2;
}  // namespace LegacyResultKind

namespace LegacyCode {
inline constexpr int32_t kNotContainer = 1;        // a folder, or no magic
inline constexpr int32_t kBadVersion = 2;          // other version or other cipher parameters
inline constexpr int32_t kUnrepresentableName = 3; // a name the ANSI code page cannot hold
inline constexpr int32_t kBusy = 4;
inline constexpr int32_t kBadCommand = 5;
inline constexpr int32_t kWrongPassword = 6;
inline constexpr int32_t kJobFailed = 10;          // format or internal error
inline constexpr int32_t kCancelled = 12;
inline constexpr int32_t kNoOsCode = -1;
}  // namespace LegacyCode

struct LegacyResult {
    int32_t kind = LegacyResultKind::kSuccess;
    int32_t code = 0;
    std::string text;
};

// The result for the exception being handled (call it only inside a catch block):
// _ThrowCode 1 gives (1,3), other _ThrowCode values (1,-1), UOZFile::Cancelled (1,12), other
// UOZFile errors (1,10), a refusal (1, its code) - each with containerPath as text; a file
// exception (2, its error) with its path; anything else (2, the thread's last error) when
// that is non-zero, else (1,-1), with no text.
LegacyResult LegacyResultOfCurrentException(const std::string& containerPath);

}  // namespace SLTDLibV1
