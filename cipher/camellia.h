/*
 * Declares a Camellia cipher that SetKey keys and whose destructor wipes the key table.
 */
#pragma once
// Camellia with 16-byte blocks and 16-, 24- or 32-byte keys.
#include <cstdint>

#include "cipher/block_cipher.h"

class CCamelliaCipher : public CBlockCipher {
public:
    CCamelliaCipher() = default;
    ~CCamelliaCipher() override;

    int SetKey(const uint8_t* key, int keyLength, int blockLength) override;
    int EncryptBlock(const uint8_t* in, uint8_t* out) override;
    int DecryptBlock(const uint8_t* in, uint8_t* out) override;

private:
    // 34 subkeys times 2 words gives 68 entries; 128-bit keys fill only the first 52.
    uint32_t m_keyTable[68] = {};
};
