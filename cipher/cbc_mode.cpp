#include "cipher/cbc_mode.h"

// A failed block operation leaves the chain half-advanced; the mode restarts it at the
// initial vector before the error goes on to the caller.

int CCbcMode::Encrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) {
    RequireChain(cipher);
    try {
        cipher.EncryptCbc(m_chain.data(), in, out, length / m_chain.size());
    } catch (...) {
        Reset(cipher);
        throw;
    }
    return 0;
}

int CCbcMode::Decrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) {
    RequireChain(cipher);
    try {
        cipher.DecryptCbc(m_chain.data(), in, out, length / m_chain.size());
    } catch (...) {
        Reset(cipher);
        throw;
    }
    return 0;
}
