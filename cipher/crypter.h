#pragma once
// One block cipher and one chaining mode, built by CreateCrypter from two small ids.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cipher/block_cipher.h"
#include "cipher/cipher_mode.h"

class CCrypter {
public:
    CCrypter() = default;
    virtual ~CCrypter();
    CCrypter(const CCrypter&) = delete;
    CCrypter& operator=(const CCrypter&) = delete;

    // Keys the cipher; on success sets an all-zero initial vector. Returns the cipher's result.
    int SetKey(const uint8_t* key, int keyLength, int blockLength);
    // The mode's SetIV with this crypter's cipher (a shorter vector is zero-padded).
    int SetIV(const uint8_t* iv, int ivLength);
    // When reset is 1 the chain restarts at the initial vector; throws 4 when length is not
    // a multiple of the block length (before touching any byte). in may equal out; other
    // overlaps are not supported.
    int Encrypt(const uint8_t* in, uint8_t* out, size_t length, int reset);
    int Decrypt(const uint8_t* in, uint8_t* out, size_t length, int reset);
    int BlockLength() const;

    // Chooses the instance whose error type Encrypt and Decrypt throw (application by default).
    void SetErrorRaiser(Cipher::ErrorRaiser raiser) { m_raise = raiser; }

    std::unique_ptr<CBlockCipher> m_cipher;
    std::unique_ptr<CCipherMode> m_mode;

private:
    void CheckLength(size_t length) const;

    Cipher::ErrorRaiser m_raise = &Cipher::RaiseApplicationError;
};
