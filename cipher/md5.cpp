/*
 * Computes MD5 incrementally. Update buffers bytes and runs Transform on every full 64-byte block,
 * and Final feeds the padding and the bit count through Update before storing the digest for
 * GetDigest. Init must be called first. Digest runs the whole sequence on one buffer.
 */
#include "cipher/md5.h"

#include <bit>
#include <cstring>

#include "cipher/secure_buffer.h"

namespace {

// Reads little-endian: p[0] is the lowest byte, which is how MD5 reads its message words.
uint32_t LoadLe(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void StoreLe(uint8_t* p, uint32_t w) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(w >> (8 * i));
}

// Per-step shift amounts of the four rounds, and the sine-derived constants of RFC 1321.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

}  // namespace

// Loads the four standard RFC 1321 starting words, and restarts the count at zero so that a reused
// object hashes afresh.
void CMd5::Init() {
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

void CMd5::Transform(const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLe(block + 4 * i);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // The switch picks each round's mixing function and message-word order. For example, step 17
    // is in round 1 and reads word (5*17+1)%16 = 6.
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        uint32_t f;
        int word;
        switch (round) {
        case 0: f = (b & c) | (~b & d), word = step; break;
        case 1: f = (d & b) | (~d & c), word = (5 * step + 1) % 16; break;
        case 2: f = b ^ c ^ d, word = (3 * step + 5) % 16; break;
        default: f = c ^ (b | ~d), word = (7 * step) % 16; break;
        }
        const uint32_t rotated = std::rotl(a + f + x[word] + kSine[step], kShift[round][step % 4]);
        a = d, d = c, c = b, b = b + rotated;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    SecureWipe(x, sizeof x);
}

void CMd5::Update(const void* data, size_t length) {
    const auto* input = static_cast<const uint8_t*>(data);
    // This is the number of bytes already buffered: the bit count divided by 8, modulo 64.
    size_t used = (m_count[0] >> 3) & 63;
    // Adds the new bits as one 64-bit sum so that a carry reaches the high word. The count wraps
    // modulo 2^64 bits.
    const uint64_t bits = ((uint64_t{m_count[1]} << 32) | m_count[0]) + uint64_t{length} * 8;
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);

    // Tops up a partial buffer first. For example, with used 60 and length 10, it takes 4 bytes,
    // transforms the buffer and leaves 6 bytes for the start of the buffer.
    if (used != 0) {
        const size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(m_buffer + used, input, take);
        input += take, length -= take, used += take;
        if (used < 64) return;
        Transform(m_buffer);
    }
    for (; length >= 64; input += 64, length -= 64) Transform(input);
    if (length != 0) std::memcpy(m_buffer, input, length);
}

void CMd5::Final() {
    uint8_t lengthBytes[8];
    // The length bytes are captured before padding, because the padding's own Update calls advance
    // the count.
    StoreLe(lengthBytes, m_count[0]);
    StoreLe(lengthBytes + 4, m_count[1]);
    const size_t used = (m_count[0] >> 3) & 63;
    static constexpr uint8_t kPadding[64] = {0x80};
    // Pads with 0x80 and zeros up to 56 bytes modulo 64. Used 10 adds 46 bytes and used 60 adds
    // 60, so the 8 length bytes always finish a block.
    Update(kPadding, used < 56 ? 56 - used : 120 - used);
    Update(lengthBytes, 8);
    for (int i = 0; i < 4; ++i) StoreLe(m_digest + 4 * i, m_state[i]);
    SecureWipe(m_buffer, sizeof m_buffer);
}

bool CMd5::GetDigest(uint8_t* out, size_t outSize) const {
    if (outSize < sizeof m_digest) return false;
    std::memcpy(out, m_digest, sizeof m_digest);
    return true;
}

std::array<uint8_t, 16> CMd5::Digest(const void* data, size_t length) {
    CMd5 md5;
    md5.Init();
    md5.Update(data, length);
    md5.Final();
    std::array<uint8_t, 16> digest;
    md5.GetDigest(digest.data(), digest.size());
    return digest;
}
