// Generic bulk operations: one virtual block call per block. Ciphers with a faster way
// override them.
#include "cipher/block_cipher.h"

#include <cstring>
#include <vector>

namespace {

void XorInto(uint8_t* target, const uint8_t* with, size_t length) {
    for (size_t i = 0; i < length; ++i) target[i] ^= with[i];
}

}  // namespace

// Strides by the m_blockLength stored in the subclass's SetKey and makes one virtual block call
// per block.
void CBlockCipher::EncryptEcb(const uint8_t* in, uint8_t* out, size_t blocks) {
    const size_t b = static_cast<size_t>(m_blockLength);
    for (size_t i = 0; i < blocks; ++i) EncryptBlock(in + i * b, out + i * b);
}

void CBlockCipher::DecryptEcb(const uint8_t* in, uint8_t* out, size_t blocks) {
    const size_t b = static_cast<size_t>(m_blockLength);
    for (size_t i = 0; i < blocks; ++i) DecryptBlock(in + i * b, out + i * b);
}

// Works for any block length: the plaintext is XORed into chain, the block is encrypted in place
// (relying on in equal to out being allowed), then copied out. If EncryptBlock throws, chain is
// left mid-update, which is why a chaining mode restarts it.
void CBlockCipher::EncryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) {
    const size_t b = static_cast<size_t>(m_blockLength);
    for (size_t i = 0; i < blocks; ++i) {
        XorInto(chain, in + i * b, b);
        EncryptBlock(chain, chain);
        std::memcpy(out + i * b, chain, b);
    }
}

void CBlockCipher::DecryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) {
    const size_t b = static_cast<size_t>(m_blockLength);
    // A heap buffer, since the block length is known only at run time; it keeps each ciphertext
    // block as the next chain value when in equals out.
    std::vector<uint8_t> cipherBlock(b);
    for (size_t i = 0; i < blocks; ++i) {
        std::memcpy(cipherBlock.data(), in + i * b, b);  // in may be out
        DecryptBlock(cipherBlock.data(), out + i * b);
        XorInto(out + i * b, chain, b);
        std::memcpy(chain, cipherBlock.data(), b);
    }
}
