/*
 * Checks the Camellia block cipher with 16-byte blocks: RFC 3713 vectors for each key size both
 * ways and in place, ten thousand chained encryptions of a zero block against stored results and
 * back, rekeying across key sizes on one instance, and the codes SetKey throws. Keyed gives each
 * test a cipher that has already been keyed, and ThrownCode turns a thrown error into its code for
 * comparison. The shorter keys are prefixes of the 32-byte vector key, which are also the shorter
 * RFC keys.
 */
#include "cipher/camellia.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_bytes.h"
#include "thrown_code.h"

namespace {

// EXPECT rather than ASSERT, so a refused key is reported while the cipher is still returned to
// the caller.
std::unique_ptr<CCamelliaCipher> Keyed(const Bytes& key) {
    auto cipher = std::make_unique<CCamelliaCipher>();
    EXPECT_EQ(cipher->SetKey(key.data(), static_cast<int>(key.size()), 16), 0);
    return cipher;
}

struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// RFC 3713, Appendix A.
constexpr Vector kRfcVectors[] = {
    {"0123456789abcdeffedcba9876543210", "0123456789abcdeffedcba9876543210", "67673138549669730857065648eabe43"},
    {"0123456789abcdeffedcba98765432100011223344556677", "0123456789abcdeffedcba9876543210",
     "b4993401b3e996f84ee5cee7d79b09b9"},
    {"0123456789abcdeffedcba987654321000112233445566778899aabbccddeeff", "0123456789abcdeffedcba9876543210",
     "9acc237dff16d76c20ef7c919e3a7509"},
};

TEST(Camellia, Rfc3713VectorsEncryptAndDecrypt) {
    for (const auto& v : kRfcVectors) {
        const Bytes key = FromHex(v.key), plain = FromHex(v.plain), cipher = FromHex(v.cipher);
        // The trace names the key length, 16, 24 or 32, of a failing vector.
        SCOPED_TRACE(key.size());
        auto camellia = Keyed(key);
        Bytes out(16);
        EXPECT_EQ(camellia->EncryptBlock(plain.data(), out.data()), 0);
        EXPECT_EQ(ToHex(out), ToHex(cipher));
        EXPECT_EQ(camellia->DecryptBlock(cipher.data(), out.data()), 0);
        EXPECT_EQ(ToHex(out), ToHex(plain));
        // In place, too.
        out = plain;
        // Input and output share one buffer here.
        camellia->EncryptBlock(out.data(), out.data());
        EXPECT_EQ(out, cipher);
    }
}

TEST(Camellia, TenThousandChainedEncryptionsMatchOpenssl) {
    // Reference: the last block of `openssl enc -camellia-N-cbc` over 10,000 zero blocks with
    // a zero IV, which is the zero block encrypted 10,000 times over. This walks every S-box
    // entry and every subkey for each key size.
    const struct {
        int keyLength;
        const char* last;
    } cases[] = {
        {16, "1d0de169a51817cce4f11dd0aa265677"},
        {24, "c1c54d2976e77a17dda783632af07181"},
        {32, "0821c97494101eed415e049560ef5a46"},
    };
    // Prefixes of 16 and 24 bytes of this key are the RFC keys of those sizes.
    const Bytes fullKey = FromHex(kRfcVectors[2].key);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyLength);
        auto camellia = Keyed(Bytes(fullKey.begin(), fullKey.begin() + c.keyLength));
        Bytes block(16, 0);
        for (int i = 0; i < 10000; ++i) camellia->EncryptBlock(block.data(), block.data());
        EXPECT_EQ(ToHex(block), c.last);
        // Ten thousand decryptions must lead exactly back to the zero block.
        for (int i = 0; i < 10000; ++i) camellia->DecryptBlock(block.data(), block.data());
        EXPECT_EQ(block, Bytes(16, 0));
    }
}

TEST(Camellia, RekeyingWithAnotherSizeReplacesTheSchedule) {
    auto camellia = Keyed(FromHex(kRfcVectors[2].key));
    // Rekeying goes from 32 to 16, 24, 32 and back to 16 bytes, so a shorter key right after a
    // longer one shows that no part of the longer schedule lingers.
    for (const auto& v : {kRfcVectors[0], kRfcVectors[1], kRfcVectors[2], kRfcVectors[0]}) {
        const Bytes key = FromHex(v.key), plain = FromHex(v.plain);
        ASSERT_EQ(camellia->SetKey(key.data(), static_cast<int>(key.size()), 16), 0);
        Bytes out(16);
        camellia->EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(ToHex(out), v.cipher);
    }
}

TEST(Camellia, KeyAndBlockLengthErrors) {
    const Bytes key(40, 0x5A);
    const struct {
        int keyLength;
        int blockLength;
        int code;
    } cases[] = {
        {8, 16, 3},  {20, 16, 3}, {28, 16, 3}, {40, 16, 3}, {0, 16, 3}, {15, 8, 3},  // the key is checked first
        {16, 8, 4},  {24, 32, 4}, {32, 0, 4},
        {16, 16, 0}, {24, 16, 0}, {32, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyLength) + "/" + std::to_string(c.blockLength));
        CCamelliaCipher cipher;
        EXPECT_EQ(ThrownCode([&] { cipher.SetKey(key.data(), c.keyLength, c.blockLength); }), c.code);
        // Both lengths are stored even when SetKey refuses them.
        EXPECT_EQ(cipher.KeyLength(), c.keyLength);
        EXPECT_EQ(cipher.BlockLength(), c.blockLength);
    }
    CCamelliaCipher current;
    // With RaiseCurrentError the same code 3 is thrown as SLTDLibV2::_tagENDECRYPTERROR instead.
    current.SetErrorRaiser(&Cipher::RaiseCurrentError);
    EXPECT_EQ(ThrownCode<SLTDLibV2::_tagENDECRYPTERROR>([&] { current.SetKey(key.data(), 20, 16); }), 3);
}

}  // namespace
