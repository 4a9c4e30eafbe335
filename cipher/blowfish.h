#pragma once
// Blowfish with 8-byte blocks and 8- to 56-byte keys. Each 4-byte half of a block is read
// and written as a little-endian word (the key schedule is the usual big-endian one).
#include <memory>

#include "cipher/block_cipher.h"

class CBlowfishCipher : public CBlockCipher {
public:
    CBlowfishCipher();
    ~CBlowfishCipher() override;

    int SetKey(const uint8_t* key, int keyLength, int blockLength) override;
    int EncryptBlock(const uint8_t* in, uint8_t* out) override;
    int DecryptBlock(const uint8_t* in, uint8_t* out) override;

private:
    struct Schedule;  // P-array and S-boxes, wiped on destruction
    std::unique_ptr<Schedule> m_schedule;
};
