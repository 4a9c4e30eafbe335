#pragma once
// The flat factory, one per framework instance. Each fills an empty CCrypter with a new
// cipher and mode, or throws its instance's _tagENDECRYPTERROR:
//   application: AES; ECB, CBC, CFB        legacy engine: AES; ECB, CBC
//   current engine: AES, Blowfish, Camellia; ECB, CBC
#include "cipher/crypter.h"

namespace CipherId {
inline constexpr int kAes = 2;
inline constexpr int kBlowfish = 4;
inline constexpr int kCamellia = 6;
inline constexpr int kEcb = 1;
inline constexpr int kCbc = 2;
inline constexpr int kCfb = 3;
}  // namespace CipherId

int CreateCrypter(int algorithmId, int modeId, CCrypter& crypter);

namespace SLTDLibV1 {
int CreateCrypter(int algorithmId, int modeId, CCrypter& crypter);
}

namespace SLTDLibV2 {
int CreateCrypter(int algorithmId, int modeId, CCrypter& crypter);
}
