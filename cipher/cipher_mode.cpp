/*
 * Holds the vectors every chaining mode shares, sized to the cipher's block; SetIV builds both and
 * Reset restores the chain from the vector.
 */
#include "cipher/cipher_mode.h"

#include <algorithm>
#include <cstring>

int CCipherMode::SetIV(CBlockCipher& cipher, const uint8_t* iv, int ivLength) {
    const int blockLength = cipher.BlockLength();
    // A negative length is refused like an overlong one instead of being copied.
    if (ivLength > blockLength || ivLength < 0) Raise(IvTooLong);
    m_iv.assign(static_cast<size_t>(blockLength), 0);
    if (ivLength > 0) std::memcpy(m_iv.data(), iv, static_cast<size_t>(ivLength));
    m_chain = m_iv;
    return 0;
}

void CCipherMode::Reset(CBlockCipher& /*cipher*/) {
    if (!m_iv.empty() && m_chain.size() == m_iv.size()) std::copy(m_iv.begin(), m_iv.end(), m_chain.begin());
}

void CCipherMode::RequireChain(CBlockCipher& cipher) {
    // Passing null with length 0 works because SetIV skips the copy and leaves both buffers all
    // zeros.
    if (m_chain.size() != static_cast<size_t>(cipher.BlockLength())) SetIV(cipher, nullptr, 0);
}
