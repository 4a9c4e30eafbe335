// AES block cipher: published vectors on both implementations, the two implementations
// against each other on bulk data, and the key-schedule error codes.
#include <gtest/gtest.h>

#include "cipher/aes.h"
#include "test_bytes.h"
#include "thrown_code.h"

namespace {

using Path = CAesCipher::Path;

std::string PathName(const testing::TestParamInfo<Path>& info) {
    return info.param == Path::Portable ? "Portable" : "AesNi";
}

// Keys the cipher on the requested path, or skips when the processor lacks AES-NI.
#define KEY_ON_PATH(cipher, path, key)                                                           \
    do {                                                                                         \
        if ((path) == Path::AesNi && !CAesCipher::ProcessorHasAesNi()) GTEST_SKIP() << "no AES-NI"; \
        ASSERT_EQ(0, (cipher).SetKey((key).data(), static_cast<int>((key).size()), 16));         \
        ASSERT_EQ((path) == Path::AesNi, (cipher).UsesAesNi());                                  \
    } while (0)

class AesPathTest : public testing::TestWithParam<Path> {};

struct BlockVector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 Appendix C (one per key size) and the first ECB-AES128 block of SP 800-38A F.1.1.
const BlockVector kBlockVectors[] = {
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
     "8ea2b7ca516745bfeafc49904b496089"},
    {"2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
};

TEST_P(AesPathTest, KnownAnswerBlocksEncryptAndDecrypt) {
    for (const auto& v : kBlockVectors) {
        SCOPED_TRACE(v.key);
        CAesCipher aes(GetParam());
        KEY_ON_PATH(aes, GetParam(), FromHex(v.key));
        const Bytes plain = FromHex(v.plain), expected = FromHex(v.cipher);
        Bytes out(16);
        EXPECT_EQ(0, aes.EncryptBlock(plain.data(), out.data()));
        EXPECT_EQ(ToHex(expected), ToHex(out));
        EXPECT_EQ(0, aes.DecryptBlock(expected.data(), out.data()));
        EXPECT_EQ(ToHex(plain), ToHex(out));

        // In place, through the bulk forms.
        out = plain;
        aes.EncryptEcb(out.data(), out.data(), 1);
        EXPECT_EQ(ToHex(expected), ToHex(out));
        aes.DecryptEcb(out.data(), out.data(), 1);
        EXPECT_EQ(ToHex(plain), ToHex(out));
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, AesPathTest, testing::Values(Path::Portable, Path::AesNi), PathName);

// The two implementations must agree on every bulk operation, for every key size and for
// block counts below, at and around the eight blocks the AES-NI path keeps in flight.
TEST(AesPaths, PortableAndAesNiGiveIdenticalBytes) {
    if (!CAesCipher::ProcessorHasAesNi()) GTEST_SKIP() << "no AES-NI";
    uint32_t seed = 1;
    for (int keyLength : {16, 24, 32}) {
        const Bytes key = PseudoRandomBytes(static_cast<size_t>(keyLength), seed++);
        CAesCipher portable(Path::Portable), accelerated(Path::AesNi);
        ASSERT_EQ(0, portable.SetKey(key.data(), keyLength, 16));
        ASSERT_EQ(0, accelerated.SetKey(key.data(), keyLength, 16));
        ASSERT_FALSE(portable.UsesAesNi());
        ASSERT_TRUE(accelerated.UsesAesNi());
        for (size_t blocks : {1u, 7u, 8u, 9u, 16u, 17u, 259u}) {
            SCOPED_TRACE(testing::Message() << keyLength << "-byte key, " << blocks << " blocks");
            const Bytes data = PseudoRandomBytes(blocks * 16, seed++);
            const Bytes iv = PseudoRandomBytes(16, seed++);
            Bytes a(data.size()), b(data.size());
            portable.EncryptEcb(data.data(), a.data(), blocks);
            accelerated.EncryptEcb(data.data(), b.data(), blocks);
            EXPECT_EQ(a, b) << "ECB encrypt";
            portable.DecryptEcb(data.data(), a.data(), blocks);
            accelerated.DecryptEcb(data.data(), b.data(), blocks);
            EXPECT_EQ(a, b) << "ECB decrypt";

            Bytes chainA = iv, chainB = iv;
            b = data;  // in place on one side
            portable.EncryptCbc(chainA.data(), data.data(), a.data(), blocks);
            accelerated.EncryptCbc(chainB.data(), b.data(), b.data(), blocks);
            EXPECT_EQ(a, b) << "CBC encrypt";
            EXPECT_EQ(chainA, chainB);
            EXPECT_EQ(Bytes(a.end() - 16, a.end()), chainA) << "chain is the last ciphertext block";

            chainA = chainB = iv;
            b = data;  // in place on one side
            portable.DecryptCbc(chainA.data(), data.data(), a.data(), blocks);
            accelerated.DecryptCbc(chainB.data(), b.data(), b.data(), blocks);
            EXPECT_EQ(a, b) << "CBC decrypt";
            EXPECT_EQ(chainA, chainB);
            EXPECT_EQ(Bytes(data.end() - 16, data.end()), chainA);
        }
    }
}

TEST(AesSetKey, RefusesKeyAndBlockLengthsWithTheirCodes) {
    const struct {
        int keyLength, blockLength, code;
    } cases[] = {
        {20, 16, KeyLengthNotAllowed}, {28, 16, KeyLengthNotAllowed}, {0, 16, KeyLengthNotAllowed},
        {15, 16, KeyLengthNotAllowed}, {33, 16, KeyLengthNotAllowed}, {16, 32, BlockLengthNotAllowed},
        {32, 8, BlockLengthNotAllowed}, {20, 32, KeyLengthNotAllowed},  // the key is checked first
    };
    const Bytes key(64, 0x5a);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.keyLength << ", block " << c.blockLength);
        CAesCipher aes;
        EXPECT_EQ(c.code, ThrownCode([&] { aes.SetKey(key.data(), c.keyLength, c.blockLength); }));
        // Both lengths are stored before they are checked.
        EXPECT_EQ(c.keyLength, aes.KeyLength());
        EXPECT_EQ(c.blockLength, aes.BlockLength());
    }
}

// Block operations fail with 256/257 until a key schedule is ready, and a refused SetKey
// discards the previous schedule rather than leaving the old key in use.
TEST_P(AesPathTest, BlockOperationsFailWithoutAReadySchedule) {
    const Bytes key(16, 1), block(16, 2);
    Bytes out(16, 0xee);
    CAesCipher fresh(GetParam());
    EXPECT_EQ(AesEncryptFailed, ThrownCode([&] { fresh.EncryptBlock(block.data(), out.data()); }));
    EXPECT_EQ(AesDecryptFailed, ThrownCode([&] { fresh.DecryptBlock(block.data(), out.data()); }));

    CAesCipher rekeyed(GetParam());
    KEY_ON_PATH(rekeyed, GetParam(), key);
    EXPECT_EQ(KeyLengthNotAllowed, ThrownCode([&] { rekeyed.SetKey(key.data(), 20, 16); }));
    EXPECT_EQ(AesEncryptFailed, ThrownCode([&] { rekeyed.EncryptBlock(block.data(), out.data()); }));
    EXPECT_EQ(AesDecryptFailed, ThrownCode([&] { rekeyed.DecryptBlock(block.data(), out.data()); }));
    Bytes chain(16);
    EXPECT_EQ(AesEncryptFailed, ThrownCode([&] { rekeyed.EncryptCbc(chain.data(), block.data(), out.data(), 1); }));
    EXPECT_EQ(AesDecryptFailed, ThrownCode([&] { rekeyed.DecryptCbc(chain.data(), block.data(), out.data(), 1); }));
    EXPECT_EQ(Bytes(16, 0xee), out) << "nothing was written";
}

}  // namespace
