/*
 * Implements CAesCipher. It expands the key into an encryption schedule and an equivalent-inverse
 * decryption schedule, runs one block through portable table lookups in either direction, and
 * loops over blocks for ECB and CBC. SetKey fills both Context schedules, sets their ready bits
 * and fixes once whether the AES-NI routines or the portable ones serve later calls. Every block
 * and bulk method checks the ready bit first and throws when no SetKey has succeeded. The
 * destructor wipes both schedules.
 */
#include "cipher/aes.h"

#include <bit>
#include <cstring>

#include "cipher/aes_ni.h"
#include "cipher/aes_tables.h"
#include "cipher/secure_buffer.h"

namespace {

using AesTables::kTables;
using Context = CAesCipher::Context;

constexpr int kAesBlock = 16;

// Little-endian: byte 0 becomes the low bits, which is row 0 in the Context layout; bytes 01 02 03
// 04 give 0x04030201.
uint32_t LoadWord(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void StoreWord(uint8_t* p, uint32_t w) {
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}

// Row r of a column word is byte r counted from the low end.
uint8_t Byte(uint32_t w, int row) { return static_cast<uint8_t>(w >> (8 * row)); }

// Applies the S-box to each of the four bytes in its own row; only the key expansion uses it.
uint32_t SubWord(uint32_t w) {
    return AesTables::Column(kTables.sbox[Byte(w, 0)], kTables.sbox[Byte(w, 1)], kTables.sbox[Byte(w, 2)],
                             kTables.sbox[Byte(w, 3)]);
}

uint32_t InvMixColumn(uint32_t w) {
    // The decryption round tables apply InvSubBytes first; feeding them S-box outputs
    // leaves InvMixColumns alone.
    const auto& d = kTables.decrypt;
    return d[0][kTables.sbox[Byte(w, 0)]] ^ d[1][kTables.sbox[Byte(w, 1)]] ^ d[2][kTables.sbox[Byte(w, 2)]] ^
           d[3][kTables.sbox[Byte(w, 3)]];
}

// FIPS-197 key expansion into 4 * (rounds + 1) words; ctx.rounds must already be set by the
// caller. A 16-byte key gives nk 4 and, with 10 rounds, 44 words.
bool ExpandEncryptKey(Context& ctx, const uint8_t* key, int keyLength) {
    if (keyLength != 16 && keyLength != 24 && keyLength != 32) return false;
    const int nk = keyLength / 4;
    const int words = 4 * (ctx.rounds + 1);
    uint32_t* w = ctx.roundKeys;
    for (int i = 0; i < nk; ++i) w[i] = LoadWord(key + 4 * i);
    // Round constant in row 0 (the low byte), doubled in GF(2^8) after each use: 1, 2, 4, ...
    // 0x80, then 0x1b.
    uint8_t rcon = 1;
    for (int i = nk; i < words; ++i) {
        uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            temp = SubWord(std::rotr(temp, 8)) ^ rcon;  // RotWord moves row 0 to row 3
            rcon = AesTables::Times2(rcon);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }
    ctx.flags |= CAesCipher::kEncryptReady;
    return true;
}

// The equivalent inverse cipher's schedule: encryption round keys in reverse round order,
// the inner ones passed through InvMixColumns.
bool ExpandDecryptKey(Context& ctx, const Context& enc) {
    // Needs a finished encryption schedule, from which the round count is also taken.
    if (!(enc.flags & CAesCipher::kEncryptReady)) return false;
    const int rounds = enc.rounds;
    for (int round = 0; round <= rounds; ++round) {
        const uint32_t* from = enc.roundKeys + 4 * (rounds - round);
        uint32_t* to = ctx.roundKeys + 4 * round;
        // The first and last decryption round keys are plain XORs with no mixing around them, so
        // they are copied unchanged; with 10 rounds, rounds 1 to 9 go through InvMixColumns.
        const bool inner = round != 0 && round != rounds;
        for (int c = 0; c < 4; ++c) to[c] = inner ? InvMixColumn(from[c]) : from[c];
    }
    ctx.flags |= CAesCipher::kDecryptReady;
    return true;
}

// Inner rounds are four table lookups per column plus the round-key XOR; the loop covers rounds 1
// to rounds - 1, so the final round, which uses the tables without MixColumns, finds its key at rk
// + 4 * rounds.
void EncryptPortable(const Context& ctx, const uint8_t* in, uint8_t* out) {
    const uint32_t* rk = ctx.roundKeys;
    const auto& e = kTables.encrypt;
    uint32_t s0 = LoadWord(in) ^ rk[0], s1 = LoadWord(in + 4) ^ rk[1];
    uint32_t s2 = LoadWord(in + 8) ^ rk[2], s3 = LoadWord(in + 12) ^ rk[3];
    for (int round = 1; round < ctx.rounds; ++round) {
        rk += 4;
        // ShiftRows: row r of column c comes from column c + r.
        const uint32_t t0 = e[0][Byte(s0, 0)] ^ e[1][Byte(s1, 1)] ^ e[2][Byte(s2, 2)] ^ e[3][Byte(s3, 3)] ^ rk[0];
        const uint32_t t1 = e[0][Byte(s1, 0)] ^ e[1][Byte(s2, 1)] ^ e[2][Byte(s3, 2)] ^ e[3][Byte(s0, 3)] ^ rk[1];
        const uint32_t t2 = e[0][Byte(s2, 0)] ^ e[1][Byte(s3, 1)] ^ e[2][Byte(s0, 2)] ^ e[3][Byte(s1, 3)] ^ rk[2];
        const uint32_t t3 = e[0][Byte(s3, 0)] ^ e[1][Byte(s0, 1)] ^ e[2][Byte(s1, 2)] ^ e[3][Byte(s2, 3)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    const auto& f = kTables.encryptLast;
    StoreWord(out, f[0][Byte(s0, 0)] ^ f[1][Byte(s1, 1)] ^ f[2][Byte(s2, 2)] ^ f[3][Byte(s3, 3)] ^ rk[0]);
    StoreWord(out + 4, f[0][Byte(s1, 0)] ^ f[1][Byte(s2, 1)] ^ f[2][Byte(s3, 2)] ^ f[3][Byte(s0, 3)] ^ rk[1]);
    StoreWord(out + 8, f[0][Byte(s2, 0)] ^ f[1][Byte(s3, 1)] ^ f[2][Byte(s0, 2)] ^ f[3][Byte(s1, 3)] ^ rk[2]);
    StoreWord(out + 12, f[0][Byte(s3, 0)] ^ f[1][Byte(s0, 1)] ^ f[2][Byte(s1, 2)] ^ f[3][Byte(s2, 3)] ^ rk[3]);
}

// Same shape as encryption, using the decryption tables. Because ExpandDecryptKey stored the
// equivalent inverse schedule in the order it is used, the round keys are walked forwards here
// too.
void DecryptPortable(const Context& ctx, const uint8_t* in, uint8_t* out) {
    const uint32_t* rk = ctx.roundKeys;
    const auto& d = kTables.decrypt;
    uint32_t s0 = LoadWord(in) ^ rk[0], s1 = LoadWord(in + 4) ^ rk[1];
    uint32_t s2 = LoadWord(in + 8) ^ rk[2], s3 = LoadWord(in + 12) ^ rk[3];
    for (int round = 1; round < ctx.rounds; ++round) {
        rk += 4;
        // InvShiftRows: row r of column c comes from column c - r.
        const uint32_t t0 = d[0][Byte(s0, 0)] ^ d[1][Byte(s3, 1)] ^ d[2][Byte(s2, 2)] ^ d[3][Byte(s1, 3)] ^ rk[0];
        const uint32_t t1 = d[0][Byte(s1, 0)] ^ d[1][Byte(s0, 1)] ^ d[2][Byte(s3, 2)] ^ d[3][Byte(s2, 3)] ^ rk[1];
        const uint32_t t2 = d[0][Byte(s2, 0)] ^ d[1][Byte(s1, 1)] ^ d[2][Byte(s0, 2)] ^ d[3][Byte(s3, 3)] ^ rk[2];
        const uint32_t t3 = d[0][Byte(s3, 0)] ^ d[1][Byte(s2, 1)] ^ d[2][Byte(s1, 2)] ^ d[3][Byte(s0, 3)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    const auto& f = kTables.decryptLast;
    StoreWord(out, f[0][Byte(s0, 0)] ^ f[1][Byte(s3, 1)] ^ f[2][Byte(s2, 2)] ^ f[3][Byte(s1, 3)] ^ rk[0]);
    StoreWord(out + 4, f[0][Byte(s1, 0)] ^ f[1][Byte(s0, 1)] ^ f[2][Byte(s3, 2)] ^ f[3][Byte(s2, 3)] ^ rk[1]);
    StoreWord(out + 8, f[0][Byte(s2, 0)] ^ f[1][Byte(s1, 1)] ^ f[2][Byte(s0, 2)] ^ f[3][Byte(s3, 3)] ^ rk[2]);
    StoreWord(out + 12, f[0][Byte(s3, 0)] ^ f[1][Byte(s2, 1)] ^ f[2][Byte(s1, 2)] ^ f[3][Byte(s0, 3)] ^ rk[3]);
}

void XorBlock(uint8_t* target, const uint8_t* with) {
    for (int i = 0; i < kAesBlock; ++i) target[i] ^= with[i];
}

}  // namespace

CAesCipher::~CAesCipher() {
    SecureWipe(&m_encrypt, sizeof m_encrypt);
    SecureWipe(&m_decrypt, sizeof m_decrypt);
}

bool CAesCipher::ProcessorHasAesNi() {
    // Checked once and cached in a function-local static; both AES and SSE4.1 are required,
    // matching the target the AES-NI routines are compiled for.
    static const bool has = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    return has;
}

int CAesCipher::SetKey(const uint8_t* key, int keyLength, int blockLength) {
    // The lengths are stored before they are checked, as CBlockCipher requires. Both schedules are
    // cleared first, so a SetKey that throws leaves no ready bits and later block calls throw too.
    m_blockLength = blockLength;
    m_keyLength = keyLength;
    m_encrypt = {};
    m_decrypt = {};
    if (keyLength != 16 && keyLength != 24 && keyLength != 32) Raise(KeyLengthNotAllowed);
    if (blockLength != kAesBlock) Raise(BlockLengthNotAllowed);

    // flags starts at the block length 16 (bit 4), leaving bits 0 and 1 free for the ready flags
    // to be ORed in.
    m_encrypt.flags = m_decrypt.flags = kAesBlock;
    // rounds = max(Nk, 4) + 6: a 16-byte key gives 10 rounds, 24 bytes give 12, 32 bytes give 14.
    // The largest needs 60 round-key words, within the 64 that Context holds.
    m_encrypt.rounds = m_decrypt.rounds = (keyLength / 4 > 4 ? keyLength / 4 : 4) + 6;
    if (!ExpandEncryptKey(m_encrypt, key, keyLength) || !ExpandDecryptKey(m_decrypt, m_encrypt)) {
        Raise(AesKeyExpansionFailed);
    }
    // Portable always takes the table code; Automatic and AesNi take AES-NI only when the
    // processor has it, so AesNi on an older processor falls back to the tables.
    m_useAesNi = m_path != Path::Portable && ProcessorHasAesNi();
    return 0;
}

void CAesCipher::RequireEncryptReady() const {
    if (!(m_encrypt.flags & kEncryptReady)) Raise(AesEncryptFailed);
}

void CAesCipher::RequireDecryptReady() const {
    if (!(m_decrypt.flags & kDecryptReady)) Raise(AesDecryptFailed);
}

int CAesCipher::EncryptBlock(const uint8_t* in, uint8_t* out) {
    RequireEncryptReady();
    if (m_useAesNi) {
        AesNi::EncryptEcb(m_encrypt, in, out, 1);
    } else {
        EncryptPortable(m_encrypt, in, out);
    }
    return 0;
}

int CAesCipher::DecryptBlock(const uint8_t* in, uint8_t* out) {
    RequireDecryptReady();
    if (m_useAesNi) {
        AesNi::DecryptEcb(m_decrypt, in, out, 1);
    } else {
        DecryptPortable(m_decrypt, in, out);
    }
    return 0;
}

void CAesCipher::EncryptEcb(const uint8_t* in, uint8_t* out, size_t blocks) {
    RequireEncryptReady();
    if (m_useAesNi) return AesNi::EncryptEcb(m_encrypt, in, out, blocks);
    for (size_t i = 0; i < blocks; ++i) EncryptPortable(m_encrypt, in + i * kAesBlock, out + i * kAesBlock);
}

void CAesCipher::DecryptEcb(const uint8_t* in, uint8_t* out, size_t blocks) {
    RequireDecryptReady();
    if (m_useAesNi) return AesNi::DecryptEcb(m_decrypt, in, out, blocks);
    for (size_t i = 0; i < blocks; ++i) DecryptPortable(m_decrypt, in + i * kAesBlock, out + i * kAesBlock);
}

void CAesCipher::EncryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) {
    RequireEncryptReady();
    if (m_useAesNi) return AesNi::EncryptCbc(m_encrypt, chain, in, out, blocks);
    // The chain buffer is the working state: the plaintext is XORed in, the block is encrypted in
    // place and then copied out. On return the chain holds the last ciphertext block, ready for
    // the next call.
    for (size_t i = 0; i < blocks; ++i) {
        XorBlock(chain, in + i * kAesBlock);
        EncryptPortable(m_encrypt, chain, chain);
        std::memcpy(out + i * kAesBlock, chain, kAesBlock);
    }
}

void CAesCipher::DecryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) {
    RequireDecryptReady();
    if (m_useAesNi) return AesNi::DecryptCbc(m_decrypt, chain, in, out, blocks);
    // The ciphertext is saved before out is written, because with in equal to out the write would
    // destroy the value the next block needs as its chain.
    uint8_t cipherBlock[kAesBlock];
    for (size_t i = 0; i < blocks; ++i) {
        std::memcpy(cipherBlock, in + i * kAesBlock, kAesBlock);  // in may be out
        DecryptPortable(m_decrypt, cipherBlock, out + i * kAesBlock);
        // The plaintext is the block decryption XOR the previous ciphertext, which for the first
        // block is the incoming chain.
        XorBlock(out + i * kAesBlock, chain);
        std::memcpy(chain, cipherBlock, kAesBlock);
    }
}
