// Chaining modes: published vectors through CCrypter on both AES paths, the generic bulk
// operations of CBlockCipher against AES's own, and recovery from a failing block.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "aes_crypter.h"
#include "test_bytes.h"

namespace {

using Path = CAesCipher::Path;

// NIST SP 800-38A, Appendix F: four blocks of plaintext under one IV.
constexpr const char* kPlain =
    "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51 "
    "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710";
// The one IV shared by all five vectors, converted to 16 bytes with FromHex before use.
constexpr const char* kIv = "000102030405060708090a0b0c0d0e0f";
constexpr const char* kKey128 = "2b7e151628aed2a6abf7158809cf4f3c";

// One case: a name for SCOPED_TRACE, the mode id and key handed to MakeAesCrypter, and the
// expected ciphertext of kPlain under kIv, all written as hex.
struct ModeVector {
    const char* name;
    int modeId;
    const char* key;
    const char* cipher;
};

// ECB ignores the IV. The three CBC entries run the same plaintext under all three AES key
// lengths.
const ModeVector kModeVectors[] = {
    {"F.1.1 ECB-AES128", CipherId::kEcb, kKey128,
     "3ad77bb40d7a3660a89ecaf32466ef97 f5d3d58503b9699de785895a96fdbaaf "
     "43b1cd7f598ece23881b00e3ed030688 7b0c785e27e8ad3f8223207104725dd4"},
    {"F.2.1 CBC-AES128", CipherId::kCbc, kKey128,
     "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2 "
     "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7"},
    {"F.2.3 CBC-AES192", CipherId::kCbc, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8 b4d9ada9ad7dedf4e5e738763f69145a "
     "571b242012fb7ae07fa9baac3df102e0 08b0e27988598881d920a9e64f5615cd"},
    {"F.2.5 CBC-AES256", CipherId::kCbc, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d "
     "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b"},
    {"F.3.13 CFB128-AES128", CipherId::kCfb, kKey128,
     "3b3fd92eb72dad20333449f8e83cfb4a c8a64537a0b3a93fcde3cdad9f1ce58b "
     "26751f67a3cbb140b1808cf187a4f4df c04b05357c5d1c0eeac4c66f9ff7f2e6"},
};

// Parameterised on the AES path, so every vector runs through both the portable and the AES-NI
// implementations.
class ModeVectorTest : public testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        // Skipping instead of failing lets the suite run on processors without the instruction
        // set, where the AesNi path cannot be exercised.
        if (GetParam() == Path::AesNi && !CAesCipher::ProcessorHasAesNi()) GTEST_SKIP() << "no AES-NI";
    }
};

TEST_P(ModeVectorTest, EncryptsAndDecryptsTheVectorsWholeAndBlockByBlock) {
    const Bytes plain = FromHex(kPlain), iv = FromHex(kIv);
    for (const auto& v : kModeVectors) {
        SCOPED_TRACE(v.name);
        const Bytes expected = FromHex(v.cipher);
        // A fresh crypter per vector, keyed with that vector's key. SetIV must return 0 before
        // anything is encrypted.
        auto crypter = MakeAesCrypter(GetParam(), v.modeId, FromHex(v.key));
        ASSERT_EQ(0, crypter->SetIV(iv.data(), 16));

        Bytes out(plain.size());
        // The last argument 1 starts from the IV, and the whole 64-byte buffer of four blocks goes
        // in one call.
        EXPECT_EQ(0, crypter->Encrypt(plain.data(), out.data(), out.size(), 1));
        EXPECT_EQ(ToHex(expected), ToHex(out));
        // Decrypts the published ciphertext, not this call's output, so two matching wrong
        // operations cannot pass together.
        EXPECT_EQ(0, crypter->Decrypt(expected.data(), out.data(), out.size(), 1));
        EXPECT_EQ(ToHex(plain), ToHex(out));

        // One block per call, the chain carried over between calls.
        crypter->Encrypt(nullptr, nullptr, 0, 1);
        // The empty call with reset 1 only puts the chain back at the IV. The four calls here pass
        // 0, so each 16-byte block must chain from the state the previous call left.
        for (size_t offset = 0; offset < plain.size(); offset += 16) {
            crypter->Encrypt(plain.data() + offset, out.data() + offset, 16, 0);
        }
        EXPECT_EQ(ToHex(expected), ToHex(out));
        // Decryption keeps its own chain, reset the same way before its four block calls.
        crypter->Decrypt(nullptr, nullptr, 0, 1);
        for (size_t offset = 0; offset < plain.size(); offset += 16) {
            crypter->Decrypt(expected.data() + offset, out.data() + offset, 16, 0);
        }
        EXPECT_EQ(ToHex(plain), ToHex(out));
    }
}

// The name generator gives the instances readable names, Portable and AesNi, instead of indices.
INSTANTIATE_TEST_SUITE_P(BothPaths, ModeVectorTest, testing::Values(Path::Portable, Path::AesNi),
                         [](const auto& info) { return info.param == Path::Portable ? "Portable" : "AesNi"; });

// A cipher that offers only single-block operations (delegating to AES), so the modes run
// on the generic bulk operations of CBlockCipher.
class SingleBlockAes : public CBlockCipher {
public:
    // Records the key and block lengths in the inherited fields as well as keying the delegate,
    // and passes the delegate's result through unchanged.
    int SetKey(const uint8_t* key, int keyLength, int blockLength) override {
        m_blockLength = blockLength;
        m_keyLength = keyLength;
        return m_aes.SetKey(key, keyLength, blockLength);
    }
    // Each direction forwards exactly one block to the delegate and returns its code.
    int EncryptBlock(const uint8_t* in, uint8_t* out) override { return m_aes.EncryptBlock(in, out); }
    int DecryptBlock(const uint8_t* in, uint8_t* out) override { return m_aes.DecryptBlock(in, out); }

private:
    // Fixed to the portable path, so this class behaves the same whether or not the processor has
    // AES-NI.
    CAesCipher m_aes{CAesCipher::Path::Portable};
};

TEST(ModesOnGenericBulkOperations, MatchTheAesBulkOperationsInAndOutOfPlace) {
    const Bytes key = PseudoRandomBytes(16, 7), iv = PseudoRandomBytes(16, 8);
    for (int modeId : {CipherId::kEcb, CipherId::kCbc, CipherId::kCfb}) {
        // Block counts around the CFB chunk (64) and the AES-NI width (8).
        for (size_t blocks : {1u, 8u, 9u, 63u, 64u, 65u, 130u}) {
            SCOPED_TRACE(testing::Message() << ModeName(modeId) << ", " << blocks << " blocks");
            // The data is seeded by the block count, so each size gets different bytes while the
            // key and IV stay the same throughout.
            const Bytes data = PseudoRandomBytes(blocks * 16, static_cast<uint32_t>(blocks));
            // The reference uses whichever path Automatic picks. The generic crypter is assembled
            // by hand from SingleBlockAes and the mode, then keyed and given the same IV.
            auto reference = MakeAesCrypter(Path::Automatic, modeId, key);
            CCrypter generic;
            generic.m_cipher = std::make_unique<SingleBlockAes>();
            generic.m_mode = MakeModeForTest(modeId);
            ASSERT_EQ(0, generic.SetKey(key.data(), 16, 16));
            reference->SetIV(iv.data(), 16);
            generic.SetIV(iv.data(), 16);

            // The generic side runs in place, with input and output in the same buffer, while the
            // reference writes to a separate one.
            Bytes expected(data.size()), actual = data;
            reference->Encrypt(data.data(), expected.data(), data.size(), 1);
            generic.Encrypt(actual.data(), actual.data(), actual.size(), 1);
            EXPECT_EQ(expected, actual) << "encrypt";
            // Decryption is compared on the random data itself, treated as ciphertext, not on a
            // round trip. actual is refilled because the encrypt step overwrote it.
            reference->Decrypt(data.data(), expected.data(), data.size(), 1);
            actual = data;
            generic.Decrypt(actual.data(), actual.data(), actual.size(), 1);
            EXPECT_EQ(expected, actual) << "decrypt";
        }
    }
}

// A toy cipher (XOR with a constant) that throws on a chosen block, to show what a mode
// does with its chain when a block operation fails part-way through a buffer.
class FailingCipher : public CBlockCipher {
public:
    int SetKey(const uint8_t*, int keyLength, int blockLength) override {
        m_blockLength = blockLength;
        m_keyLength = keyLength;
        return 0;
    }
    int EncryptBlock(const uint8_t* in, uint8_t* out) override { return Apply(in, out); }
    int DecryptBlock(const uint8_t* in, uint8_t* out) override { return Apply(in, out); }

    // Compared with the call counter before it is incremented, so this is the zero-based index of
    // the failing call. -1 never matches.
    int failOnCall = -1;  // the zero-based block call that throws; -1 never

private:
    // Every call is counted, including the one that throws, and the counter is never reset, so
    // after the failure at call N all later calls succeed. XOR with 0xa5 is its own inverse, which
    // is why both directions share this method.
    int Apply(const uint8_t* in, uint8_t* out) {
        if (m_calls++ == failOnCall) Raise(AesEncryptFailed);
        for (int i = 0; i < m_blockLength; ++i) out[i] = static_cast<uint8_t>(in[i] ^ 0xa5);
        return 0;
    }
    int m_calls = 0;
};

TEST(ChainingModes, FailedBlockRestartsTheChainAtTheInitialVector) {
    // An 8-byte IV to match the block length of 8 set below. The 32 bytes of data make four
    // blocks.
    const Bytes iv = PseudoRandomBytes(8, 3), data = PseudoRandomBytes(32, 4);
    for (int modeId : {CipherId::kCbc, CipherId::kCfb}) {
        for (bool decrypt : {false, true}) {
            SCOPED_TRACE(testing::Message() << ModeName(modeId) << (decrypt ? " decrypt" : " encrypt"));
            // Picks the direction under test, so the same steps check both encryption and
            // decryption.
            auto run = [&](CCrypter& crypter, const uint8_t* in, uint8_t* out, size_t length, int reset) {
                return decrypt ? crypter.Decrypt(in, out, length, reset) : crypter.Encrypt(in, out, length, reset);
            };
            // Builds a crypter from the toy cipher and the mode. The key pointer is null because
            // the toy cipher never reads key bytes.
            auto make = [&](int failOnCall) {
                auto crypter = std::make_unique<CCrypter>();
                auto cipher = std::make_unique<FailingCipher>();
                cipher->failOnCall = failOnCall;
                crypter->m_cipher = std::move(cipher);
                crypter->m_mode = MakeModeForTest(modeId);
                crypter->SetKey(nullptr, 8, 8);
                crypter->SetIV(iv.data(), 8);
                return crypter;
            };
            // failOnCall 2 lets calls 0 and 1 through and throws on call 2.
            auto failing = make(2);  // the third block of the first call fails
            Bytes out(32);
            // The first call passes reset 0 and must throw the crypter error type out of the third
            // block.
            EXPECT_THROW(run(*failing, data.data(), out.data(), 32, 0), _tagENDECRYPTERROR);
            Bytes afterFailure(32), fresh(32);
            // The second call also passes reset 0, and its blocks no longer fail because the
            // counter is past 2. Matching a fresh crypter's first output shows that it began from
            // the IV, not from state the failed call left behind.
            run(*failing, data.data(), afterFailure.data(), 32, 0);
            run(*make(-1), data.data(), fresh.data(), 32, 0);
            EXPECT_EQ(fresh, afterFailure);
        }
    }
}

}  // namespace
