// Camellia (RFC 3713): an 18-round Feistel network for 128-bit keys and a 24-round one for
// 192- and 256-bit keys, with FL/FL^-1 layers every six rounds and key whitening at both ends.
#include "cipher/camellia.h"

#include "cipher/secure_buffer.h"

namespace {

constexpr uint8_t kSbox1[256] = {
    112, 130, 44,  236, 179, 39,  192, 229, 228, 133, 87,  53,  234, 12,  174, 65,
    35,  239, 107, 147, 69,  25,  165, 33,  237, 14,  79,  78,  29,  101, 146, 189,
    134, 184, 175, 143, 124, 235, 31,  206, 62,  48,  220, 95,  94,  197, 11,  26,
    166, 225, 57,  202, 213, 71,  93,  61,  217, 1,   90,  214, 81,  86,  108, 77,
    139, 13,  154, 102, 251, 204, 176, 45,  116, 18,  43,  32,  240, 177, 132, 153,
    223, 76,  203, 194, 52,  126, 118, 5,   109, 183, 169, 49,  209, 23,  4,   215,
    20,  88,  58,  97,  222, 27,  17,  28,  50,  15,  156, 22,  83,  24,  242, 34,
    254, 68,  207, 178, 195, 181, 122, 145, 36,  8,   232, 168, 96,  252, 105, 80,
    170, 208, 160, 125, 161, 137, 98,  151, 84,  91,  30,  149, 224, 255, 100, 210,
    16,  196, 0,   72,  163, 247, 117, 219, 138, 3,   230, 218, 9,   63,  221, 148,
    135, 92,  131, 2,   205, 74,  144, 51,  115, 103, 246, 243, 157, 127, 191, 226,
    82,  155, 216, 38,  200, 55,  198, 59,  129, 150, 111, 75,  19,  190, 99,  46,
    233, 121, 167, 140, 159, 110, 188, 142, 41,  245, 249, 182, 47,  253, 180, 89,
    120, 152, 6,   106, 231, 70,  113, 186, 212, 37,  171, 66,  136, 162, 141, 250,
    114, 7,   185, 85,  248, 238, 172, 10,  54,  73,  42,  104, 60,  56,  241, 164,
    64,  40,  211, 123, 187, 201, 67,  193, 21,  227, 173, 244, 119, 199, 128, 158,
};

constexpr uint64_t kSigma[6] = {
    0xA09E667F3BCC908Bull, 0xB67AE8584CAA73B2ull, 0xC6EF372FE94F82BEull,
    0x54FF53A5F1D36F1Cull, 0x10E527FADE682D1Dull, 0xB05688C2B3E6C1FDull,
};

uint8_t RotateLeft8(uint8_t x, int n) { return static_cast<uint8_t>(x << n | x >> (8 - n)); }
uint32_t RotateLeft32(uint32_t x, int n) { return x << n | x >> (32 - n); }

uint8_t Sbox1(uint8_t x) { return kSbox1[x]; }
uint8_t Sbox2(uint8_t x) { return RotateLeft8(kSbox1[x], 1); }
uint8_t Sbox3(uint8_t x) { return RotateLeft8(kSbox1[x], 7); }
uint8_t Sbox4(uint8_t x) { return kSbox1[RotateLeft8(x, 1)]; }

uint64_t F(uint64_t in, uint64_t subkey) {
    const uint64_t x = in ^ subkey;
    const uint8_t t1 = Sbox1(static_cast<uint8_t>(x >> 56));
    const uint8_t t2 = Sbox2(static_cast<uint8_t>(x >> 48));
    const uint8_t t3 = Sbox3(static_cast<uint8_t>(x >> 40));
    const uint8_t t4 = Sbox4(static_cast<uint8_t>(x >> 32));
    const uint8_t t5 = Sbox2(static_cast<uint8_t>(x >> 24));
    const uint8_t t6 = Sbox3(static_cast<uint8_t>(x >> 16));
    const uint8_t t7 = Sbox4(static_cast<uint8_t>(x >> 8));
    const uint8_t t8 = Sbox1(static_cast<uint8_t>(x));
    const uint64_t y1 = t1 ^ t3 ^ t4 ^ t6 ^ t7 ^ t8;
    const uint64_t y2 = t1 ^ t2 ^ t4 ^ t5 ^ t7 ^ t8;
    const uint64_t y3 = t1 ^ t2 ^ t3 ^ t5 ^ t6 ^ t8;
    const uint64_t y4 = t2 ^ t3 ^ t4 ^ t5 ^ t6 ^ t7;
    const uint64_t y5 = t1 ^ t2 ^ t6 ^ t7 ^ t8;
    const uint64_t y6 = t2 ^ t3 ^ t5 ^ t7 ^ t8;
    const uint64_t y7 = t3 ^ t4 ^ t5 ^ t6 ^ t8;
    const uint64_t y8 = t1 ^ t4 ^ t5 ^ t6 ^ t7;
    return y1 << 56 | y2 << 48 | y3 << 40 | y4 << 32 | y5 << 24 | y6 << 16 | y7 << 8 | y8;
}

uint64_t FL(uint64_t in, uint64_t subkey) {
    uint32_t x1 = static_cast<uint32_t>(in >> 32), x2 = static_cast<uint32_t>(in);
    const uint32_t k1 = static_cast<uint32_t>(subkey >> 32), k2 = static_cast<uint32_t>(subkey);
    x2 ^= RotateLeft32(x1 & k1, 1);
    x1 ^= x2 | k2;
    return static_cast<uint64_t>(x1) << 32 | x2;
}

uint64_t FLInverse(uint64_t in, uint64_t subkey) {
    uint32_t y1 = static_cast<uint32_t>(in >> 32), y2 = static_cast<uint32_t>(in);
    const uint32_t k1 = static_cast<uint32_t>(subkey >> 32), k2 = static_cast<uint32_t>(subkey);
    y1 ^= y2 | k2;
    y2 ^= RotateLeft32(y1 & k1, 1);
    return static_cast<uint64_t>(y1) << 32 | y2;
}

// A 128-bit value as two 64-bit halves.
struct U128 {
    uint64_t high;
    uint64_t low;
};

U128 RotateLeft128(U128 x, int n) {
    if (n >= 64) {
        x = {x.low, x.high};
        n -= 64;
    }
    if (n == 0) return x;
    return {x.high << n | x.low >> (64 - n), x.low << n | x.high >> (64 - n)};
}

uint64_t LoadBigEndian64(const uint8_t* p) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | p[i];
    return value;
}

void StoreBigEndian64(uint64_t value, uint8_t* p) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

// Key table layout (64-bit subkeys, each stored as two 32-bit words, high word first):
// kw1 kw2, then the round keys k1.. interleaved with ke pairs after every sixth round key,
// then kw3 kw4 -- the order in which encryption uses them.
//   128-bit: kw1 kw2 k1..k6 ke1 ke2 k7..k12 ke3 ke4 k13..k18 kw3 kw4                (26)
//   192/256: kw1 kw2 k1..k6 ke1 ke2 k7..k12 ke3 ke4 k13..k18 ke5 ke6 k19..k24 kw3 kw4 (34)
struct SubkeySource {
    int key;       // 0 KL, 1 KR, 2 KA, 3 KB
    int rotation;  // left rotation of that 128-bit key
    bool high;     // take the high (left) 64 bits
};

constexpr SubkeySource kSubkeys128[26] = {
    {0, 0, true},   {0, 0, false},                                                     // kw1 kw2
    {2, 0, true},   {2, 0, false},  {0, 15, true}, {0, 15, false}, {2, 15, true}, {2, 15, false},  // k1-k6
    {2, 30, true},  {2, 30, false},                                                    // ke1 ke2
    {0, 45, true},  {0, 45, false}, {2, 45, true}, {0, 60, false}, {2, 60, true}, {2, 60, false},  // k7-k12
    {0, 77, true},  {0, 77, false},                                                    // ke3 ke4
    {0, 94, true},  {0, 94, false}, {2, 94, true}, {2, 94, false}, {0, 111, true}, {0, 111, false},  // k13-k18
    {2, 111, true}, {2, 111, false},                                                   // kw3 kw4
};

constexpr SubkeySource kSubkeys256[34] = {
    {0, 0, true},   {0, 0, false},                                                     // kw1 kw2
    {3, 0, true},   {3, 0, false},  {1, 15, true}, {1, 15, false}, {2, 15, true}, {2, 15, false},  // k1-k6
    {1, 30, true},  {1, 30, false},                                                    // ke1 ke2
    {3, 30, true},  {3, 30, false}, {0, 45, true}, {0, 45, false}, {2, 45, true}, {2, 45, false},  // k7-k12
    {0, 60, true},  {0, 60, false},                                                    // ke3 ke4
    {1, 60, true},  {1, 60, false}, {3, 60, true}, {3, 60, false}, {0, 77, true}, {0, 77, false},  // k13-k18
    {2, 77, true},  {2, 77, false},                                                    // ke5 ke6
    {1, 94, true},  {1, 94, false}, {2, 94, true}, {2, 94, false}, {0, 111, true}, {0, 111, false},  // k19-k24
    {3, 111, true}, {3, 111, false},                                                   // kw3 kw4
};

// Number of 64-bit subkeys and Feistel rounds for a key length in bytes.
int SubkeyCount(int keyLength) { return keyLength == 16 ? 26 : 34; }
int Rounds(int keyLength) { return keyLength == 16 ? 18 : 24; }

}  // namespace

CCamelliaCipher::~CCamelliaCipher() { SecureWipe(m_keyTable, sizeof(m_keyTable)); }

int CCamelliaCipher::SetKey(const uint8_t* key, int keyLength, int blockLength) {
    m_blockLength = blockLength;
    m_keyLength = keyLength;
    if (keyLength != 16 && keyLength != 24 && keyLength != 32) Raise(KeyLengthNotAllowed);
    if (blockLength != 16) Raise(BlockLengthNotAllowed);

    U128 keys[4] = {};  // KL, KR, KA, KB
    keys[0] = {LoadBigEndian64(key), LoadBigEndian64(key + 8)};
    if (keyLength == 24) {
        const uint64_t right = LoadBigEndian64(key + 16);
        keys[1] = {right, ~right};
    } else if (keyLength == 32) {
        keys[1] = {LoadBigEndian64(key + 16), LoadBigEndian64(key + 24)};
    }

    uint64_t d1 = keys[0].high ^ keys[1].high;
    uint64_t d2 = keys[0].low ^ keys[1].low;
    d2 ^= F(d1, kSigma[0]);
    d1 ^= F(d2, kSigma[1]);
    d1 ^= keys[0].high;
    d2 ^= keys[0].low;
    d2 ^= F(d1, kSigma[2]);
    d1 ^= F(d2, kSigma[3]);
    keys[2] = {d1, d2};
    d1 ^= keys[1].high;
    d2 ^= keys[1].low;
    d2 ^= F(d1, kSigma[4]);
    d1 ^= F(d2, kSigma[5]);
    keys[3] = {d1, d2};

    const SubkeySource* sources = keyLength == 16 ? kSubkeys128 : kSubkeys256;
    for (int i = 0; i < SubkeyCount(keyLength); ++i) {
        const U128 rotated = RotateLeft128(keys[sources[i].key], sources[i].rotation);
        const uint64_t subkey = sources[i].high ? rotated.high : rotated.low;
        m_keyTable[2 * i] = static_cast<uint32_t>(subkey >> 32);
        m_keyTable[2 * i + 1] = static_cast<uint32_t>(subkey);
    }
    SecureWipe(keys, sizeof(keys));
    return 0;
}

namespace {

// Runs the data randomisation over a key table read in the given direction: encryption
// walks the table forwards; decryption walks it backwards, which swaps kw1/kw2 with
// kw3/kw4, reverses the round keys and exchanges the FL layers' keys (ke1 with ke4, ...).
void Randomise(const uint32_t* table, int keyLength, bool decrypt, const uint8_t* in, uint8_t* out) {
    const int count = SubkeyCount(keyLength);
    auto subkey = [&](int i) {
        const int index = decrypt ? count - 1 - i : i;
        return static_cast<uint64_t>(table[2 * index]) << 32 | table[2 * index + 1];
    };
    // In decryption the whitening pairs are reversed as well: take them in swapped order.
    auto whitening = [&](int i) { return decrypt ? subkey(i ^ 1) : subkey(i); };

    uint64_t d1 = LoadBigEndian64(in) ^ whitening(0);
    uint64_t d2 = LoadBigEndian64(in + 8) ^ whitening(1);
    int next = 2;
    for (int round = 0; round < Rounds(keyLength); round += 2) {
        if (round > 0 && round % 6 == 0) {
            // FL takes the first key of the pair as read, FL^-1 the second, in both directions.
            d1 = FL(d1, subkey(next));
            d2 = FLInverse(d2, subkey(next + 1));
            next += 2;
        }
        d2 ^= F(d1, subkey(next++));
        d1 ^= F(d2, subkey(next++));
    }
    d2 ^= whitening(count - 2);
    d1 ^= whitening(count - 1);
    StoreBigEndian64(d2, out);
    StoreBigEndian64(d1, out + 8);
}

}  // namespace

int CCamelliaCipher::EncryptBlock(const uint8_t* in, uint8_t* out) {
    Randomise(m_keyTable, m_keyLength, false, in, out);
    return 0;
}

int CCamelliaCipher::DecryptBlock(const uint8_t* in, uint8_t* out) {
    Randomise(m_keyTable, m_keyLength, true, in, out);
    return 0;
}
