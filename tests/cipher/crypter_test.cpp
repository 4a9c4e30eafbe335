// CCrypter: the zero initial vector set by SetKey, the chain carried between calls, the
// length rule, and in-place operation.
#include <gtest/gtest.h>

#include "aes_crypter.h"
#include "test_bytes.h"
#include "thrown_code.h"

namespace {

using Path = CAesCipher::Path;

// Sixteen bytes, so every crypter from Make uses an AES-128 key; each Make call builds a new
// crypter, which the tests use as a reference that starts from the initial vector.
const Bytes kKey = FromHex("000102030405060708090a0b0c0d0e0f");
constexpr int kModes[] = {CipherId::kEcb, CipherId::kCbc, CipherId::kCfb};

std::unique_ptr<CCrypter> Make(int modeId) { return MakeAesCrypter(Path::Automatic, modeId, kKey); }

// The output is as long as the input and the call's return value is ignored; reset defaults to 1,
// so a single call starts from the initial vector.
Bytes Encrypted(CCrypter& crypter, const Bytes& data, int reset = 1) {
    Bytes out(data.size());
    crypter.Encrypt(data.data(), out.data(), out.size(), reset);
    return out;
}

// With an all-zero initial vector, CBC XORs the first plaintext block with zeros before the block
// cipher, so one 16-byte block gives exactly the ECB output.
TEST(Crypter, SetKeyLeavesAZeroInitialVectorSoOneCbcBlockEqualsEcb) {
    const Bytes block = PseudoRandomBytes(16, 1);
    EXPECT_EQ(Encrypted(*Make(CipherId::kEcb), block), Encrypted(*Make(CipherId::kCbc), block));

    // Re-keying also restores the zero vector after a SetIV.
    auto cbc = Make(CipherId::kCbc);
    const Bytes iv(16, 0x77);
    cbc->SetIV(iv.data(), 16);
    // The two lengths here are the key length and the block length, both 16; a return of 0 means
    // they were accepted.
    ASSERT_EQ(0, cbc->SetKey(kKey.data(), 16, 16));
    EXPECT_EQ(Encrypted(*Make(CipherId::kEcb), block), Encrypted(*cbc, block));
}

TEST(Crypter, ChainCarriesOverUnlessResetIsOne) {
    const Bytes first = PseudoRandomBytes(48, 2), second = PseudoRandomBytes(32, 3);
    Bytes whole = first;
    whole.insert(whole.end(), second.begin(), second.end());
    for (int modeId : {CipherId::kCbc, CipherId::kCfb}) {
        SCOPED_TRACE(ModeName(modeId));
        // The reference is all 80 bytes, five blocks, encrypted in one call by a fresh crypter.
        const Bytes expectedWhole = Encrypted(*Make(modeId), whole);

        auto crypter = Make(modeId);
        Bytes chained = Encrypted(*crypter, first, 1);
        // With reset 0 this call continues from where the 48-byte call left the chain, so the two
        // outputs joined must equal the reference.
        const Bytes tail = Encrypted(*crypter, second, 0);
        chained.insert(chained.end(), tail.begin(), tail.end());
        EXPECT_EQ(expectedWhole, chained);

        // reset 1 starts the second call again from the initial vector.
        Encrypted(*crypter, first, 1);
        EXPECT_EQ(Encrypted(*Make(modeId), second), Encrypted(*crypter, second, 1));

        // Decryption chains the same way.
        Bytes plain(whole.size());
        // Decrypting 48 bytes and then 32 bytes with reset 0 on the second call must give back all
        // 80 plaintext bytes.
        crypter->Decrypt(expectedWhole.data(), plain.data(), 48, 1);
        crypter->Decrypt(expectedWhole.data() + 48, plain.data() + 48, 32, 0);
        EXPECT_EQ(whole, plain);
    }
}

TEST(Crypter, ShortInitialVectorIsZeroPaddedAndLongOneRefused) {
    const Bytes data = PseudoRandomBytes(64, 4);
    const Bytes shortIv = FromHex("0102030405060708");
    const Bytes paddedIv = FromHex("01020304050607080000000000000000");
    for (int modeId : {CipherId::kCbc, CipherId::kCfb}) {
        SCOPED_TRACE(ModeName(modeId));
        auto padded = Make(modeId), shortened = Make(modeId);
        // padded gets the 8 bytes followed by 8 zero bytes, while shortened gets only the 8 bytes;
        // both must encrypt the same 64 bytes identically.
        padded->SetIV(paddedIv.data(), 16);
        EXPECT_EQ(0, shortened->SetIV(shortIv.data(), 8));
        EXPECT_EQ(Encrypted(*padded, data), Encrypted(*shortened, data));

        // A refused vector leaves the previous one in force.
        const Bytes tooLong(17, 0x11);
        EXPECT_EQ(IvTooLong, ThrownCode([&] { shortened->SetIV(tooLong.data(), 17); }));
        // A length of -1 is refused with the same code as 17.
        EXPECT_EQ(IvTooLong, ThrownCode([&] { shortened->SetIV(tooLong.data(), -1); }));
        EXPECT_EQ(Encrypted(*padded, data), Encrypted(*shortened, data));
    }
}

// Only multiples of 16 are accepted, zero included: 40 is 2.5 blocks and 4104 is 256.5 blocks, so
// both are refused, while 1040 is 65 blocks and is accepted.
TEST(Crypter, AcceptsOnlyWholeBlocksAndTouchesNothingOtherwise) {
    const struct {
        size_t length;
        bool accepted;
    } cases[] = {{0, true}, {1, false}, {15, false}, {16, true}, {17, false}, {31, false}, {32, true},
                 {40, false}, {48, true}, {1023, false}, {1024, true}, {1040, true}, {4096 + 8, false}};
    for (int modeId : kModes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << ModeName(modeId) << ", " << c.length << " bytes");
            auto crypter = Make(modeId);
            const Bytes data = PseudoRandomBytes(c.length, static_cast<uint32_t>(c.length));
            // Sixteen spare bytes past the data are filled with 0xcd, so they reveal any write
            // beyond the given length, and any write at all on a refused call.
            Bytes out(c.length + 16, 0xcd);
            const Bytes untouched = out;
            const int encryptCode = ThrownCode([&] { crypter->Encrypt(data.data(), out.data(), c.length, 0); });
            if (!c.accepted) {
                EXPECT_EQ(BlockLengthNotAllowed, encryptCode);
                EXPECT_EQ(BlockLengthNotAllowed,
                          ThrownCode([&] { crypter->Decrypt(data.data(), out.data(), c.length, 1); }));
                EXPECT_EQ(untouched, out);
                continue;
            }
            EXPECT_EQ(0, encryptCode);
            EXPECT_TRUE(std::equal(untouched.begin() + static_cast<long>(c.length), untouched.end(),
                                   out.begin() + static_cast<long>(c.length)))
                << "wrote past the end";
            // With length 0, not even the first byte may change.
            if (c.length == 0) {
                EXPECT_EQ(untouched, out);
            }
            Bytes back(c.length);
            // Reset 1 restarts from the initial vector, so the round trip must give back the
            // original data.
            crypter->Decrypt(out.data(), back.data(), c.length, 1);
            EXPECT_EQ(data, back);
        }
    }
}

TEST(Crypter, ZeroBytesLeaveTheChainWhereItWas) {
    const Bytes data = PseudoRandomBytes(32, 5);
    for (int modeId : {CipherId::kCbc, CipherId::kCfb}) {
        SCOPED_TRACE(ModeName(modeId));
        auto plain = Make(modeId), interrupted = Make(modeId);
        Bytes expected = Encrypted(*plain, data, 1), actual(32);
        interrupted->Encrypt(data.data(), actual.data(), 16, 1);
        // Null pointers with length 0 are accepted with a return of 0 and must leave the chain
        // where the first 16 bytes left it, so the last 16 bytes come out as in a single 32-byte
        // call.
        EXPECT_EQ(0, interrupted->Encrypt(nullptr, nullptr, 0, 0));
        interrupted->Encrypt(data.data() + 16, actual.data() + 16, 16, 0);
        EXPECT_EQ(expected, actual);
    }
}

TEST(Crypter, InPlaceGivesTheSameBytesAsSeparateBuffers) {
    for (int modeId : kModes) {
        // The sizes run from 16 bytes (1 block) to 16 KiB (1024 blocks).
        for (size_t blocks : {1u, 9u, 65u, 1024u}) {
            SCOPED_TRACE(testing::Message() << ModeName(modeId) << ", " << blocks << " blocks");
            const Bytes data = PseudoRandomBytes(blocks * 16, 6);
            const Bytes iv = PseudoRandomBytes(16, 7);
            auto separate = Make(modeId), inPlace = Make(modeId);
            separate->SetIV(iv.data(), 16);
            // Both crypters get the same pseudo-random vector, so only the buffer layout differs
            // between them.
            inPlace->SetIV(iv.data(), 16);

            Bytes expected(data.size()), buffer = data;
            separate->Encrypt(data.data(), expected.data(), data.size(), 1);
            inPlace->Encrypt(buffer.data(), buffer.data(), buffer.size(), 1);
            EXPECT_EQ(expected, buffer) << "encrypt";

            // This copy is needed because expected becomes the destination of the separate
            // decryption.
            const Bytes cipherText = expected;
            separate->Decrypt(cipherText.data(), expected.data(), data.size(), 1);
            inPlace->Decrypt(buffer.data(), buffer.data(), buffer.size(), 1);
            EXPECT_EQ(expected, buffer) << "decrypt";
            EXPECT_EQ(data, buffer);
        }
    }
}

TEST(Crypter, SetKeyErrorsComeFromTheCipherAndDataOfAnUnkeyedCipherIsRefused) {
    // The crypter is built by hand rather than through Make, so its cipher is never keyed.
    auto crypter = std::make_unique<CCrypter>();
    crypter->m_cipher = std::make_unique<CAesCipher>();
    crypter->m_mode = MakeModeForTest(CipherId::kCbc);
    Bytes block(16, 1);
    // No key yet: no block length to divide by, so the data is refused as not whole blocks.
    EXPECT_EQ(BlockLengthNotAllowed, ThrownCode([&] { crypter->Encrypt(block.data(), block.data(), 16, 1); }));

    const Bytes key(32, 9);
    // 20 and 28 are not AES key lengths, so the cipher refuses them; 24 is accepted below.
    EXPECT_EQ(KeyLengthNotAllowed, ThrownCode([&] { crypter->SetKey(key.data(), 20, 16); }));
    EXPECT_EQ(KeyLengthNotAllowed, ThrownCode([&] { crypter->SetKey(key.data(), 28, 16); }));
    EXPECT_EQ(BlockLengthNotAllowed, ThrownCode([&] { crypter->SetKey(key.data(), 16, 32); }));
    // After the refused block length the cipher has no schedule: the block operation fails.
    Bytes out(32, 1);
    EXPECT_EQ(AesEncryptFailed, ThrownCode([&] { crypter->Encrypt(key.data(), out.data(), 32, 1); }));
    // The failed block operation left the output as it was.
    EXPECT_EQ(Bytes(32, 1), out);
    EXPECT_EQ(0, crypter->SetKey(key.data(), 24, 16));
    // The block length is the 16 requested in the SetKey call that succeeded.
    EXPECT_EQ(16, crypter->BlockLength());
}

}  // namespace
