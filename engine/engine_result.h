#pragma once
// Result pairs of both engines' operations, the refusal an operation throws to end with an
// engine code of its own, and the translation of a current-engine failure into a result.
#include <cstdint>
#include <string>

namespace SLTDLibV2 {

namespace ResultKind {
inline constexpr int32_t kSuccess = 0;
inline constexpr int32_t kEngine = 1;   // code from EngineCode
inline constexpr int32_t kOsError = 2;  // Windows error number; text is the path concerned
}  // namespace ResultKind

namespace EngineCode {
inline constexpr int32_t kNotContainer = 1;         // a folder, or no magic
inline constexpr int32_t kBadVersion = 2;           // other version, or unusable cipher parameters
inline constexpr int32_t kUnrepresentableName = 3;  // legacy engine: a name its code page cannot hold
inline constexpr int32_t kBusy = 4;                 // a job is already running
inline constexpr int32_t kBadCommand = 5;           // the job command was rejected
inline constexpr int32_t kWrongPassword = 6;
inline constexpr int32_t kNoCipherChunk = 7;
inline constexpr int32_t kJobFailed = 10;           // an engine file error other than cancellation
inline constexpr int32_t kCancelled = 12;
inline constexpr int32_t kNoOsCode = -1;            // no operating-system code; also an invalid argument
}  // namespace EngineCode

// A result pair and its text; Text is the engine's string type (UTF-16 or ANSI bytes).
template <class Text>
struct BasicEngineResult {
    int32_t kind = ResultKind::kSuccess;
    int32_t code = 0;
    Text text;
};

using EngineResult = BasicEngineResult<std::u16string>;

// Thrown inside an operation that ends with an engine code of its own (a query's answer, a
// wrong password); stored as (1, code).
struct CEngineRefusal {
    int32_t code;
};

// Thrown by a decryption job that stops at an entry whose stored contents are damaged;
// stored as (1,10) with the entry's path inside the container as text. Text is the
// engine's string type.
template <class Text>
struct BasicDamagedEntry {
    Text entryPath;
};
using CDamagedEntry = BasicDamagedEntry<std::u16string>;

// What a job, listing or query returns for its result: 0 on success, the engine code, or
// -1 for an operating-system error.
template <class Result>
int32_t ReturnValueFor(const Result& result) {
    switch (result.kind) {
        case ResultKind::kSuccess: return 0;
        case ResultKind::kEngine: return result.code;
        default: return -1;
    }
}

// The result for the exception being handled; call it only inside a catch block.
// UOZFile::Cancelled gives (1,12), any other UOZFile error (1,10), a damaged entry (1,10) with
// its path as text, a refusal (1, its code), a
// file exception of the wide file layer (2, its error) with its path as text, anything else
// (2, the thread's last error) when that is non-zero, else (1,-1).
EngineResult ResultOfCurrentException();

}  // namespace SLTDLibV2
