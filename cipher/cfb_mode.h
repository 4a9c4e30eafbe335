#pragma once
// Cipher feedback with full-block feedback: the keystream is the encryption of the previous
// ciphertext block, in both directions.
#include "cipher/cipher_mode.h"

class CCfbMode : public CCipherMode {
public:
    int Encrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) override;
    int Decrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) override;
};
