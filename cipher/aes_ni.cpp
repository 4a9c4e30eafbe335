// AES with the AES-NI instructions. Only these functions are compiled for AES-NI and
// SSE4.1; CAesCipher calls them only after checking the processor. ECB in both directions
// and CBC decryption keep eight independent blocks in flight to hide the instruction
// latency; CBC encryption is serial by nature.
#include "cipher/aes_ni.h"

#include <immintrin.h>

#define AES_NI_TARGET __attribute__((target("aes,sse4.1")))

namespace {

constexpr size_t kWide = 8;

struct RoundKeys {
    __m128i k[15];
    int rounds;
};

AES_NI_TARGET inline RoundKeys Load(const CAesCipher::Context& ctx) {
    RoundKeys keys;
    keys.rounds = ctx.rounds;
    for (int i = 0; i <= ctx.rounds; ++i) {
        keys.k[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ctx.roundKeys + 4 * i));
    }
    return keys;
}

AES_NI_TARGET inline __m128i LoadBlock(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

AES_NI_TARGET inline void StoreBlock(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The rounds after the first round-key addition.
AES_NI_TARGET inline __m128i EncryptRounds(const RoundKeys& keys, __m128i b) {
    for (int r = 1; r < keys.rounds; ++r) b = _mm_aesenc_si128(b, keys.k[r]);
    return _mm_aesenclast_si128(b, keys.k[keys.rounds]);
}

AES_NI_TARGET inline __m128i EncryptOne(const RoundKeys& keys, __m128i b) {
    return EncryptRounds(keys, _mm_xor_si128(b, keys.k[0]));
}

AES_NI_TARGET inline __m128i DecryptOne(const RoundKeys& keys, __m128i b) {
    b = _mm_xor_si128(b, keys.k[0]);
    for (int r = 1; r < keys.rounds; ++r) b = _mm_aesdec_si128(b, keys.k[r]);
    return _mm_aesdeclast_si128(b, keys.k[keys.rounds]);
}

AES_NI_TARGET inline void EncryptWide(const RoundKeys& keys, __m128i (&b)[kWide]) {
    for (auto& x : b) x = _mm_xor_si128(x, keys.k[0]);
    for (int r = 1; r < keys.rounds; ++r) {
        for (auto& x : b) x = _mm_aesenc_si128(x, keys.k[r]);
    }
    for (auto& x : b) x = _mm_aesenclast_si128(x, keys.k[keys.rounds]);
}

AES_NI_TARGET inline void DecryptWide(const RoundKeys& keys, __m128i (&b)[kWide]) {
    for (auto& x : b) x = _mm_xor_si128(x, keys.k[0]);
    for (int r = 1; r < keys.rounds; ++r) {
        for (auto& x : b) x = _mm_aesdec_si128(x, keys.k[r]);
    }
    for (auto& x : b) x = _mm_aesdeclast_si128(x, keys.k[keys.rounds]);
}

}  // namespace

namespace AesNi {

AES_NI_TARGET void EncryptEcb(const CAesCipher::Context& ctx, const uint8_t* in, uint8_t* out, size_t blocks) {
    const RoundKeys keys = Load(ctx);
    size_t i = 0;
    for (; i + kWide <= blocks; i += kWide) {
        __m128i b[kWide];
        for (size_t j = 0; j < kWide; ++j) b[j] = LoadBlock(in + 16 * (i + j));
        EncryptWide(keys, b);
        for (size_t j = 0; j < kWide; ++j) StoreBlock(out + 16 * (i + j), b[j]);
    }
    for (; i < blocks; ++i) StoreBlock(out + 16 * i, EncryptOne(keys, LoadBlock(in + 16 * i)));
}

AES_NI_TARGET void DecryptEcb(const CAesCipher::Context& ctx, const uint8_t* in, uint8_t* out, size_t blocks) {
    const RoundKeys keys = Load(ctx);
    size_t i = 0;
    for (; i + kWide <= blocks; i += kWide) {
        __m128i b[kWide];
        for (size_t j = 0; j < kWide; ++j) b[j] = LoadBlock(in + 16 * (i + j));
        DecryptWide(keys, b);
        for (size_t j = 0; j < kWide; ++j) StoreBlock(out + 16 * (i + j), b[j]);
    }
    for (; i < blocks; ++i) StoreBlock(out + 16 * i, DecryptOne(keys, LoadBlock(in + 16 * i)));
}

AES_NI_TARGET void EncryptCbc(const CAesCipher::Context& ctx, uint8_t* chain, const uint8_t* in, uint8_t* out,
                              size_t blocks) {
    if (blocks == 0) return;
    const RoundKeys keys = Load(ctx);
    const int last = keys.rounds;
    // The chain is the only serial path, so every XOR is moved off it. The next block's
    // input is c ^ p' ^ k0, and c = AESENCLAST(s, klast), whose final step is an XOR with
    // klast: so AESENCLAST(s, klast ^ p' ^ k0) yields the next input directly, and the
    // ciphertext c is recovered from it beside the chain. Per block the chain waits for
    // the AES rounds alone. The empty asm keeps the compiler from folding the key XORs back
    // into the chain.
    __m128i x = _mm_xor_si128(LoadBlock(chain), _mm_xor_si128(LoadBlock(in), keys.k[0]));
    for (size_t i = 0; i + 1 < blocks; ++i) {
        __m128i whitened = _mm_xor_si128(LoadBlock(in + 16 * (i + 1)), keys.k[0]);
        __m128i lastKey = _mm_xor_si128(whitened, keys.k[last]);
        __asm__("" : "+x"(whitened), "+x"(lastKey));
        __m128i s = x;
        for (int r = 1; r < last; ++r) s = _mm_aesenc_si128(s, keys.k[r]);
        x = _mm_aesenclast_si128(s, lastKey);
        StoreBlock(out + 16 * i, _mm_xor_si128(x, whitened));
    }
    __m128i s = x;
    for (int r = 1; r < last; ++r) s = _mm_aesenc_si128(s, keys.k[r]);
    const __m128i c = _mm_aesenclast_si128(s, keys.k[last]);
    StoreBlock(out + 16 * (blocks - 1), c);
    StoreBlock(chain, c);
}

AES_NI_TARGET void DecryptCbc(const CAesCipher::Context& ctx, uint8_t* chain, const uint8_t* in, uint8_t* out,
                              size_t blocks) {
    const RoundKeys keys = Load(ctx);
    __m128i previous = LoadBlock(chain);
    size_t i = 0;
    for (; i + kWide <= blocks; i += kWide) {
        // All ciphertext is loaded before anything is stored, so in may equal out.
        __m128i c[kWide], b[kWide];
        for (size_t j = 0; j < kWide; ++j) b[j] = c[j] = LoadBlock(in + 16 * (i + j));
        DecryptWide(keys, b);
        StoreBlock(out + 16 * i, _mm_xor_si128(b[0], previous));
        for (size_t j = 1; j < kWide; ++j) StoreBlock(out + 16 * (i + j), _mm_xor_si128(b[j], c[j - 1]));
        previous = c[kWide - 1];
    }
    for (; i < blocks; ++i) {
        const __m128i c = LoadBlock(in + 16 * i);
        StoreBlock(out + 16 * i, _mm_xor_si128(DecryptOne(keys, c), previous));
        previous = c;
    }
    StoreBlock(chain, previous);
}

}  // namespace AesNi
