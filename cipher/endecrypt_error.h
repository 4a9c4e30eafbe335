#pragma once
// Cipher-layer error codes. The framework exists as three instances (application, legacy
// engine, current engine) that share one code base; each instance throws its errors under
// its own enumeration type, so each engine catches only its own.

enum _tagENDECRYPTERROR {
    AlgorithmNotAccepted = 1,
    ModeNotAccepted = 2,
    KeyLengthNotAllowed = 3,
    BlockLengthNotAllowed = 4,  // also: data length not a multiple of the block length
    IvTooLong = 5,
    AesEncryptFailed = 0x100,
    AesDecryptFailed = 0x101,
    AesKeyExpansionFailed = 0x102,
    ObjectAllocationFailed = 0x10003,
};

namespace SLTDLibV1 {
enum _tagENDECRYPTERROR {
    AlgorithmNotAccepted = 1,
    ModeNotAccepted = 2,
    KeyLengthNotAllowed = 3,
    BlockLengthNotAllowed = 4,
    IvTooLong = 5,
    AesEncryptFailed = 0x100,
    AesDecryptFailed = 0x101,
    AesKeyExpansionFailed = 0x102,
    ObjectAllocationFailed = 0x10003,
};
}  // namespace SLTDLibV1

namespace SLTDLibV2 {
enum _tagENDECRYPTERROR {
    AlgorithmNotAccepted = 1,
    ModeNotAccepted = 2,
    KeyLengthNotAllowed = 3,
    BlockLengthNotAllowed = 4,
    IvTooLong = 5,
    AesEncryptFailed = 0x100,
    AesDecryptFailed = 0x101,
    AesKeyExpansionFailed = 0x102,
    ObjectAllocationFailed = 0x10003,
};
}  // namespace SLTDLibV2

namespace Cipher {

// Throws a cipher-layer error code under one instance's enumeration type.
using ErrorRaiser = void (*)(int code);

[[noreturn]] void RaiseApplicationError(int code);
[[noreturn]] void RaiseLegacyError(int code);
[[noreturn]] void RaiseCurrentError(int code);

// Throws code through raiser (a raiser always throws).
[[noreturn]] void Raise(ErrorRaiser raiser, int code);

}  // namespace Cipher
