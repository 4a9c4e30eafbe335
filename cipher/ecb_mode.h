#pragma once
// Electronic codebook: every block on its own; no chaining value.
#include "cipher/cipher_mode.h"

class CEcbMode : public CCipherMode {
public:
    int Encrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) override;
    int Decrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) override;
};
