#pragma once
// Abstract block cipher: one algorithm, keyed once, encrypting and decrypting single blocks.
// Bulk operations over many blocks have a generic form here; a cipher with a faster way
// (several blocks in flight) overrides them. Modes see only this interface.
#include <cstddef>
#include <cstdint>

#include "cipher/endecrypt_error.h"

class CBlockCipher {
public:
    virtual ~CBlockCipher() = default;

    // Stores block and key length first, then checks them; returns 0 or throws.
    virtual int SetKey(const uint8_t* key, int keyLength, int blockLength) = 0;
    // One block; returns 0 or throws. in may equal out (the generic bulk forms rely on it).
    virtual int EncryptBlock(const uint8_t* in, uint8_t* out) = 0;
    virtual int DecryptBlock(const uint8_t* in, uint8_t* out) = 0;

    // Bulk forms over `blocks` whole blocks. `chain` is the CBC chaining value (one block),
    // updated to the last ciphertext block. in and out are the same buffer or do not overlap.
    // Failures are thrown; a mode that chains restarts its chain when one escapes.
    virtual void EncryptEcb(const uint8_t* in, uint8_t* out, size_t blocks);
    virtual void DecryptEcb(const uint8_t* in, uint8_t* out, size_t blocks);
    virtual void EncryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks);
    virtual void DecryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks);

    int BlockLength() const { return m_blockLength; }
    int KeyLength() const { return m_keyLength; }

    // Chooses the instance whose error type this object throws (application by default).
    void SetErrorRaiser(Cipher::ErrorRaiser raiser) { m_raise = raiser; }

protected:
    [[noreturn]] void Raise(int code) const { Cipher::Raise(m_raise, code); }

    int m_blockLength = 0;
    int m_keyLength = 0;

private:
    Cipher::ErrorRaiser m_raise = &Cipher::RaiseApplicationError;
};
