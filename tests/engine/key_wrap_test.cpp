/*
 * Tests the key handling of the container format against values built directly with CMd5 and
 * CCrypter. PasswordKey is MD5 over the password's UTF-16LE code units. WrapDataKey appends MD5 of
 * the data key, zero-pads to a multiple of 16 and encrypts with AES-ECB under the wrapping key,
 * and UnwrapDataKey returns nothing whenever that check fails. Further tests fix the cipher chunk
 * payload layout and its length rules, the table of usable cipher combinations, and the per-entry
 * IV derived from an entry id.
 */
#include <gtest/gtest.h>

#include <string>

#include "cipher/create_crypter.h"
#include "cipher/md5.h"
#include "engine/cipher_chunk.h"
#include "engine/container_format.h"
#include "engine/data_cipher.h"
#include "engine/key_wrap.h"
#include "tests/engine/container_test_support.h"

using namespace SLTDLibV2;
using namespace ContainerTest;

namespace {

// Copies into Bytes so EXPECT_EQ compares contents.
Bytes ToBytes(const SecureBuffer& b) { return Bytes(b.begin(), b.end()); }

// The wrapped form built independently: R, MD5(R), zeros to 16, AES-ECB under the key.
Bytes ExpectedWrap(const Bytes& dataKey, const Bytes& wrappingKey, bool corruptDigest = false) {
    Bytes plain = dataKey;
    auto digest = CMd5::Digest(dataKey.data(), dataKey.size());
    // Flipping one digest bit keeps the wrap's length valid but guarantees a digest mismatch on
    // unwrap.
    if (corruptDigest) digest[5] ^= 0x01;
    plain.insert(plain.end(), digest.begin(), digest.end());
    while (plain.size() % 16 != 0) plain.push_back(0);

    CCrypter ecb;
    SLTDLibV2::CreateCrypter(CipherId::kAes, CipherId::kEcb, ecb);
    // The third argument is the block length, 16 for AES.
    ecb.SetKey(wrappingKey.data(), static_cast<int>(wrappingKey.size()), 16);
    Bytes out(plain.size());
    ecb.Encrypt(plain.data(), out.data(), plain.size(), 1);
    return out;
}

}  // namespace

// The empty password hashes zero bytes. Each char16_t contributes its low byte first. The key
// character outside the BMP stays two surrogate code units rather than one code point.
TEST(KeyWrap, PasswordKeyIsMd5OfUtf16LeCodeUnits) {
    struct Case {
        std::u16string password;
        Bytes units;
    };
    const Case cases[] = {
        {u"", {}},
        {u"abc", {'a', 0, 'b', 0, 'c', 0}},
        {u"\u30D1\u30B9", {0xD1, 0x30, 0xB9, 0x30}},
        {u"\U0001F511", {0x3D, 0xD8, 0x11, 0xDD}},  // a surrogate pair, as two code units
    };
    for (const Case& c : cases) {
        const auto expected = CMd5::Digest(c.units.data(), c.units.size());
        EXPECT_EQ(ToBytes(PasswordKey(c.password)), Bytes(expected.begin(), expected.end()));
    }
    // The derivation is case-sensitive.
    EXPECT_NE(ToBytes(PasswordKey(u"Secret")), ToBytes(PasswordKey(u"secret")));
}

TEST(KeyWrap, WrapMatchesIndependentlyBuiltBytesAndUnwrapsForEveryKeyLength) {
    const Bytes passwordKey = ToBytes(PasswordKey(u"pass word"));
    struct Case {
        size_t dataKeyLength;
        size_t wrappedLength;
    };
    // Wrap lengths: 16 + 16 digest = 32; 32 + 16 = 48; 56 + 16 = 72, padded to 80.
    for (const Case c : {Case{16, 32}, Case{32, 48}, Case{56, 80}}) {
        const Bytes dataKey = Iota(c.dataKeyLength, 0x40);
        const Bytes wrapped = WrapDataKey(dataKey, passwordKey);
        EXPECT_EQ(wrapped.size(), c.wrappedLength) << c.dataKeyLength;
        EXPECT_EQ(wrapped, ExpectedWrap(dataKey, passwordKey)) << c.dataKeyLength;

        // The data key length must be supplied, because the zero padding cannot mark where the key
        // ends.
        const auto unwrapped = UnwrapDataKey(wrapped, static_cast<uint32_t>(c.dataKeyLength), passwordKey);
        ASSERT_TRUE(unwrapped.has_value()) << c.dataKeyLength;
        EXPECT_EQ(ToBytes(*unwrapped), dataKey);
    }
}

TEST(KeyWrap, FailedUnwrapsReturnNothing) {
    const Bytes key = ToBytes(PasswordKey(u"right"));
    const Bytes dataKey = Iota(32, 0x90);
    const Bytes wrapped = WrapDataKey(dataKey, key);
    Bytes flipped = wrapped;
    // Byte 40 lies in the third 16-byte block, which for a 32-byte key holds exactly the digest;
    // under ECB only that block is garbled.
    flipped[40] ^= 0x80;

    struct Case {
        const char* name;
        Bytes wrapped;
        uint32_t keyLength;
        Bytes wrappingKey;
    };
    // Length 16 implies a 32-byte wrap, not 48. Length 33 plus the 16-byte digest exceeds the
    // 48-byte plaintext. 0xFFFFFFFF must be rejected without wrapping around. Lengths that are not
    // whole blocks, or one block short, are also refused.
    const Case cases[] = {
        {"wrong password", wrapped, 32, ToBytes(PasswordKey(u"Right"))},
        {"tampered digest", ExpectedWrap(dataKey, key, true), 32, key},
        {"flipped ciphertext byte", flipped, 32, key},
        {"key length too short for this wrap", wrapped, 16, key},
        {"key length beyond the plaintext", wrapped, 33, key},
        {"key length huge", wrapped, 0xFFFFFFFF, key},
        {"key length 0", wrapped, 0, key},
        {"empty wrapped key", {}, 32, key},
        {"not a multiple of 16", Bytes(wrapped.begin(), wrapped.end() - 1), 32, key},
        {"one block too short", Bytes(wrapped.begin(), wrapped.end() - 16), 32, key},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(UnwrapDataKey(c.wrapped, c.keyLength, c.wrappingKey).has_value()) << c.name;
    }
}

// 16, 24 and 32 are the AES key lengths. Wrapping under a code of any other length throws cipher
// error 3, the key length error named in this test.
TEST(KeyWrap, IdentityCodesOfEveryAesKeyLengthWrapAndOthersRaiseTheKeyLengthError) {
    const Bytes dataKey = Iota(16, 0x11);
    for (size_t codeLength : {16u, 24u, 32u}) {
        const Bytes code = Iota(codeLength, 0xA0);
        const Bytes wrapped = WrapDataKey(dataKey, code);
        EXPECT_EQ(wrapped, ExpectedWrap(dataKey, code)) << codeLength;
        const auto unwrapped = UnwrapDataKey(wrapped, 16, code);
        ASSERT_TRUE(unwrapped.has_value()) << codeLength;
        EXPECT_EQ(ToBytes(*unwrapped), dataKey);
    }
    for (size_t codeLength : {0u, 5u, 17u, 64u}) {
        const Bytes code = Iota(codeLength, 0xA0);
        EXPECT_EQ(ThrownCipherError([&] { WrapDataKey(dataKey, code); }), 3) << codeLength;
    }
}

// Payload: four 4-byte fields (key length, block length, algorithm, mode), then the wrapped key,
// here 16 + 48 = 64 bytes.
TEST(CipherChunk, PayloadLayoutAndRoundTrip) {
    CipherChunk chunk;
    chunk.keyLength = 32;
    chunk.blockLength = 16;
    chunk.algorithmId = 2;
    chunk.modeId = 2;
    chunk.wrappedKey = Iota(48, 0x20);

    Bytes expected;
    for (uint32_t v : {32u, 16u, 2u, 2u}) Put(expected, v, 4);
    Append(expected, chunk.wrappedKey);
    EXPECT_EQ(BuildCipherChunkPayload(chunk), expected);

    const Chunk made = MakeCipherChunk(ContainerFormat::ChunkType::kIdentityCipher, chunk);
    // MakeCipherChunk puts the identity cipher payload under chunk type 0x15.
    EXPECT_EQ(made.type, 0x15);
    EXPECT_EQ(made.payload, expected);

    const CipherChunk parsed = ParseCipherChunkPayload(expected);
    EXPECT_EQ(parsed.keyLength, 32u);
    EXPECT_EQ(parsed.blockLength, 16u);
    EXPECT_EQ(parsed.algorithmId, 2u);
    EXPECT_EQ(parsed.modeId, 2u);
    EXPECT_EQ(parsed.wrappedKey, chunk.wrappedKey);
}

TEST(CipherChunk, PayloadLengthChecks) {
    struct Case {
        size_t payloadLength;
        bool accepted;
    };
    // Only the 16-byte header followed by a nonzero whole number of 16-byte blocks passes. So 16
    // (no key), 33 and 47 fail, while 32, 48 and 64 pass.
    const Case cases[] = {{0, false},  {4, false},  {16, false}, {17, false}, {31, false},
                          {32, true},  {33, false}, {47, false}, {48, true},  {64, true}};
    for (const Case& c : cases) {
        const Bytes payload = Iota(c.payloadLength, 1);
        const auto error = ThrownFileError([&] { ParseCipherChunkPayload(payload); });
        if (c.accepted) {
            EXPECT_FALSE(error.has_value()) << c.payloadLength;
        } else {
            EXPECT_EQ(error, kFormatError) << c.payloadLength;
        }
    }
}

// Only mode 2 is usable. Algorithms 2 and 6 take 16- or 32-byte keys with block 16; algorithm 4
// takes 16, 32 or 56 with block 8.
TEST(DataCipher, UsableCombinations) {
    struct Case {
        uint32_t algorithm, mode, keyLength, blockLength;
        bool usable;
    };
    const Case cases[] = {
        {2, 2, 16, 16, true},  {2, 2, 32, 16, true},  {2, 2, 24, 16, false}, {2, 2, 16, 8, false},
        {2, 1, 16, 16, false}, {2, 3, 16, 16, false}, {4, 2, 16, 8, true},   {4, 2, 32, 8, true},
        {4, 2, 56, 8, true},   {4, 2, 8, 8, false},   {4, 2, 16, 16, false}, {4, 1, 16, 8, false},
        {6, 2, 16, 16, true},  {6, 2, 32, 16, true},  {6, 2, 24, 16, false}, {6, 2, 16, 8, false},
        {3, 2, 16, 16, false}, {0, 0, 0, 0, false},   {0xFFFFFFFF, 2, 16, 16, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUsableCombination(c.algorithm, c.mode, c.keyLength, c.blockLength), c.usable)
            << c.algorithm << "/" << c.mode << "/" << c.keyLength << "/" << c.blockLength;
        // The CipherParameters overload must agree; its field order is key length, block length,
        // algorithm, mode.
        EXPECT_EQ(IsUsableCombination(CipherParameters{c.keyLength, c.blockLength, c.algorithm, c.mode}), c.usable);
    }
}

// Id 0x0807060504030201 must give the IV bytes 01 to 08, then zeros up to the block length: 8 more
// for block 16, none for block 8.
TEST(DataCipher, EntryIvIsTheIdInLittleEndianZeroExtended) {
    const Bytes key = Iota(16, 0x30);
    const Bytes plain = Iota(32, 0);
    for (const auto& [algorithm, block] : {std::pair{CipherId::kAes, 16}, std::pair{CipherId::kBlowfish, 8}}) {
        const CipherParameters parameters{16, static_cast<uint32_t>(block), static_cast<uint32_t>(algorithm), CipherId::kCbc};
        CCrypter crypter;
        SetUpDataCrypter(crypter, parameters, key);
        SetEntryIv(crypter, 0x0807060504030201ull);
        Bytes actual(plain.size());
        crypter.Encrypt(plain.data(), actual.data(), plain.size(), 1);

        Bytes iv = {1, 2, 3, 4, 5, 6, 7, 8};
        iv.resize(block, 0);
        CCrypter reference;
        SLTDLibV2::CreateCrypter(algorithm, CipherId::kCbc, reference);
        reference.SetKey(key.data(), 16, block);
        reference.SetIV(iv.data(), block);
        Bytes expected(plain.size());
        reference.Encrypt(plain.data(), expected.data(), plain.size(), 1);
        EXPECT_EQ(actual, expected) << algorithm;
    }
    CCrypter crypter;
    // Parameters claim a 32-byte key but the key has 16 bytes, so file error 0x1000 is expected.
    EXPECT_EQ(ThrownFileError([&] { SetUpDataCrypter(crypter, {32, 16, 2, 2}, key); }), 0x1000)
        << "a key of another length than the parameters say";
}
