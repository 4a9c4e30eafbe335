#pragma once
// Result pairs of the engine's operations and the translation of an engine failure into one.
#include <cstdint>
#include <string>

namespace SLTDLibV2 {

namespace ResultKind {
inline constexpr int32_t kSuccess = 0;
inline constexpr int32_t kEngine = 1;   // code from EngineCode
inline constexpr int32_t kOsError = 2;  // Windows error number; text is the path concerned
}  // namespace ResultKind

namespace EngineCode {
inline constexpr int32_t kNotContainer = 1;    // a folder, or no magic
inline constexpr int32_t kBadVersion = 2;      // other version, or unusable cipher parameters
inline constexpr int32_t kBusy = 4;            // a job is already running
inline constexpr int32_t kBadCommand = 5;      // the job command was rejected
inline constexpr int32_t kWrongPassword = 6;
inline constexpr int32_t kNoCipherChunk = 7;
inline constexpr int32_t kJobFailed = 10;      // an engine file error other than cancellation
inline constexpr int32_t kCancelled = 12;
inline constexpr int32_t kNoOsCode = -1;       // a failure without an operating-system code
}  // namespace EngineCode

struct EngineResult {
    int32_t kind = ResultKind::kSuccess;
    int32_t code = 0;
    std::u16string text;
};

// The result for the exception being handled; call it only inside a catch block.
// UOZFile::Cancelled gives (1,12), any other UOZFile error (1,10), a file exception of the
// wide file layer (2, its error) with its path as text, anything else (2, the thread's last
// error) when that is non-zero, else (1,-1).
EngineResult ResultOfCurrentException();

// What a job or listing returns for its result: 0 on success, the engine code, or -1 for
// an operating-system error.
int32_t ReturnValueFor(const EngineResult& result);

}  // namespace SLTDLibV2
