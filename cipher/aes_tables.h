#pragma once
// AES lookup tables, computed at compile time from the field arithmetic of FIPS-197.
// Column words hold row 0 in their low byte. Round tables fold SubBytes (or InvSubBytes)
// and MixColumns (or InvMixColumns) for the byte of one row; last-round tables hold the
// substituted byte alone, moved to its row.
#include <bit>
#include <cstdint>

namespace AesTables {

constexpr uint8_t Times2(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0)); }

constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    for (; b != 0; b >>= 1, a = Times2(a)) {
        if (b & 1) product ^= a;
    }
    return product;
}

// Multiplicative inverse in GF(2^8) as a^254; 0 maps to 0.
constexpr uint8_t Inverse(uint8_t a) {
    uint8_t result = 1;
    uint8_t power = a;
    for (int exponent = 254; exponent != 0; exponent >>= 1, power = Multiply(power, power)) {
        if (exponent & 1) result = Multiply(result, power);
    }
    return a == 0 ? 0 : result;
}

constexpr uint8_t AffineTransform(uint8_t b) {
    return static_cast<uint8_t>(b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^ std::rotl(b, 3) ^ std::rotl(b, 4) ^ 0x63);
}

constexpr uint32_t Column(uint8_t r0, uint8_t r1, uint8_t r2, uint8_t r3) {
    return uint32_t{r0} | (uint32_t{r1} << 8) | (uint32_t{r2} << 16) | (uint32_t{r3} << 24);
}

struct Tables {
    uint8_t sbox[256];
    uint8_t invSbox[256];
    uint32_t encrypt[4][256];      // SubBytes then MixColumns, for the byte of row r
    uint32_t encryptLast[4][256];  // SubBytes only
    uint32_t decrypt[4][256];      // InvSubBytes then InvMixColumns
    uint32_t decryptLast[4][256];  // InvSubBytes only
};

constexpr Tables Make() {
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = AffineTransform(Inverse(static_cast<uint8_t>(x)));
        t.sbox[x] = s;
        t.invSbox[s] = static_cast<uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = t.sbox[x];
        const uint8_t i = t.invSbox[x];
        const uint32_t mix = Column(Multiply(s, 2), s, s, Multiply(s, 3));
        const uint32_t invMix = Column(Multiply(i, 14), Multiply(i, 9), Multiply(i, 13), Multiply(i, 11));
        for (int r = 0; r < 4; ++r) {
            t.encrypt[r][x] = std::rotl(mix, 8 * r);
            t.decrypt[r][x] = std::rotl(invMix, 8 * r);
            t.encryptLast[r][x] = uint32_t{s} << (8 * r);
            t.decryptLast[r][x] = uint32_t{i} << (8 * r);
        }
    }
    return t;
}

inline constexpr Tables kTables = Make();

}  // namespace AesTables
