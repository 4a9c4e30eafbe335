#pragma once
// Cipher block chaining: each plaintext block is mixed with the previous ciphertext block.
#include "cipher/cipher_mode.h"

class CCbcMode : public CCipherMode {
public:
    int Encrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) override;
    int Decrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) override;
};
