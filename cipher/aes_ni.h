#pragma once
// AES-NI forms of the AES bulk operations, over the key schedules of CAesCipher (the
// decryption schedule is the one of the equivalent inverse cipher, which is what AESDEC
// expects). Only call these when CAesCipher::ProcessorHasAesNi() is true.
#include <cstddef>
#include <cstdint>

#include "cipher/aes.h"

namespace AesNi {

void EncryptEcb(const CAesCipher::Context& key, const uint8_t* in, uint8_t* out, size_t blocks);
void DecryptEcb(const CAesCipher::Context& key, const uint8_t* in, uint8_t* out, size_t blocks);
void EncryptCbc(const CAesCipher::Context& key, uint8_t* chain, const uint8_t* in, uint8_t* out,
                size_t blocks);
void DecryptCbc(const CAesCipher::Context& key, uint8_t* chain, const uint8_t* in, uint8_t* out,
                size_t blocks);

}  // namespace AesNi
