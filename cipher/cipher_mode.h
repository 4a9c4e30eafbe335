#pragma once
// Abstract chaining mode. It sees only the block-cipher interface and its block length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cipher/block_cipher.h"

class CCipherMode {
public:
    virtual ~CCipherMode() = default;

    // Replaces both buffers with blocks of the cipher's length: iv zero-padded on the right;
    // throws 5 when ivLength exceeds the block length.
    virtual int SetIV(CBlockCipher& cipher, const uint8_t* iv, int ivLength);
    // Copies the initial vector over the chaining value.
    virtual void Reset(CBlockCipher& cipher);
    // Whole blocks of length bytes (a trailing partial block is not touched); in may equal
    // out. Return 0; a failing block operation throws, and chaining modes first restart
    // their chain at the initial vector.
    virtual int Encrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) = 0;
    virtual int Decrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) = 0;

    void SetErrorRaiser(Cipher::ErrorRaiser raiser) { m_raise = raiser; }

protected:
    [[noreturn]] void Raise(int code) const { Cipher::Raise(m_raise, code); }
    // Chaining modes call this first: a mode that was never given a vector of the cipher's
    // block length starts from an all-zero one instead of reading past its buffers.
    void RequireChain(CBlockCipher& cipher);

    std::vector<uint8_t> m_iv;     // empty until SetIV
    std::vector<uint8_t> m_chain;  // empty until SetIV

private:
    Cipher::ErrorRaiser m_raise = &Cipher::RaiseApplicationError;
};
