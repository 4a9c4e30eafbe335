#include "cipher/cfb_mode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Decryption computes the keystream of this many blocks in one bulk call.
constexpr size_t kChunkBlocks = 64;

}  // namespace

// Encryption is serial: each keystream block needs the ciphertext block before it.
int CCfbMode::Encrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) {
    RequireChain(cipher);
    const size_t b = m_chain.size();
    try {
        for (size_t offset = 0; offset + b <= length; offset += b) {
            cipher.EncryptBlock(m_chain.data(), m_chain.data());
            for (size_t i = 0; i < b; ++i) m_chain[i] ^= in[offset + i];
            std::memcpy(out + offset, m_chain.data(), b);
        }
    } catch (...) {
        Reset(cipher);
        throw;
    }
    return 0;
}

// Decryption knows every ciphertext block up front, so the keystream of a whole chunk
// (the chain followed by the chunk's ciphertext blocks but its last) is one ECB call.
int CCfbMode::Decrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) {
    RequireChain(cipher);
    const size_t b = m_chain.size();
    const size_t blocks = length / b;
    std::vector<uint8_t> keystream(std::min(blocks, kChunkBlocks) * b);
    try {
        for (size_t done = 0; done < blocks;) {
            const size_t n = std::min(blocks - done, kChunkBlocks);
            const uint8_t* chunkIn = in + done * b;
            uint8_t* chunkOut = out + done * b;
            std::memcpy(keystream.data(), m_chain.data(), b);
            std::memcpy(keystream.data() + b, chunkIn, (n - 1) * b);
            cipher.EncryptEcb(keystream.data(), keystream.data(), n);
            std::memcpy(m_chain.data(), chunkIn + (n - 1) * b, b);  // before out overwrites in
            for (size_t i = 0; i < n * b; ++i) chunkOut[i] = chunkIn[i] ^ keystream[i];
            done += n;
        }
    } catch (...) {
        Reset(cipher);
        throw;
    }
    return 0;
}
