#include "cipher/blowfish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "test_bytes.h"
#include "thrown_code.h"

namespace {

// The published Blowfish vectors treat each 4-byte half of a block as a big-endian word;
// our cipher reads and writes the halves little-endian. Reversing the bytes of each half
// turns one convention into the other.
Bytes SwapHalves(Bytes block) {
    for (size_t half = 0; half < block.size(); half += 4) std::reverse(block.begin() + half, block.begin() + half + 4);
    return block;
}

std::unique_ptr<CBlowfishCipher> Keyed(const Bytes& key) {
    auto cipher = std::make_unique<CBlowfishCipher>();
    EXPECT_EQ(cipher->SetKey(key.data(), static_cast<int>(key.size()), 8), 0);
    return cipher;
}

struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's ECB vectors (8-byte keys), as published with the reference description.
constexpr Vector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// The same set's key-length vectors: prefixes of one key, plaintext FEDCBA9876543210.
constexpr const char* kSetKeyKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
constexpr struct {
    int length;
    const char* cipher;
} kSetKeyVectors[] = {
    {8, "E87A244E2CC85E82"},  {9, "15750E7A4F4EC577"},  {10, "122BA70B3AB64AE0"}, {11, "3A833C9AFFC537F6"},
    {12, "9409DA87A90F6BF2"}, {13, "884F80625060B8B4"}, {14, "1F85031C19E11968"}, {15, "79D9373A714CA34F"},
    {16, "93142887EE3BE15C"}, {17, "03429E838CE2D14B"}, {18, "A4299E27469FF67B"}, {19, "AFD5AED1C1BC96A8"},
    {20, "10851C0E3858DA9F"}, {21, "E6F51ED79B9DB21F"}, {22, "64A6E14AFD36B46F"}, {23, "80C7D7D45A5479AD"},
    {24, "05044B62FA52D080"},
};

void ExpectVector(const Bytes& key, const Bytes& plain, const Bytes& cipher) {
    SCOPED_TRACE("key " + ToHex(key));
    auto blowfish = Keyed(key);
    Bytes out(8);
    EXPECT_EQ(blowfish->EncryptBlock(plain.data(), out.data()), 0);
    EXPECT_EQ(ToHex(out), ToHex(cipher));
    EXPECT_EQ(blowfish->DecryptBlock(cipher.data(), out.data()), 0);
    EXPECT_EQ(ToHex(out), ToHex(plain));
}

TEST(Blowfish, PublishedEcbVectors) {
    for (const auto& v : kEcbVectors) {
        ExpectVector(FromHex(v.key), SwapHalves(FromHex(v.plain)), SwapHalves(FromHex(v.cipher)));
    }
}

TEST(Blowfish, PublishedKeyLengthVectors) {
    const Bytes fullKey = FromHex(kSetKeyKey);
    const Bytes plain = SwapHalves(FromHex("FEDCBA9876543210"));
    for (const auto& v : kSetKeyVectors) {
        ExpectVector(Bytes(fullKey.begin(), fullKey.begin() + v.length), plain, SwapHalves(FromHex(v.cipher)));
    }
}

TEST(Blowfish, KeyIsTakenCyclicallyUpToFiftySixBytes) {
    // The key is repeated over the 72 bytes of the P-array, so an 8-byte key repeated up to
    // seven times (56 bytes) is the same key: each must meet the published vector.
    const Vector& v = kEcbVectors[8];
    const Bytes key8 = FromHex(v.key);
    for (int repeats = 1; repeats <= 7; ++repeats) {
        Bytes key;
        for (int i = 0; i < repeats; ++i) key.insert(key.end(), key8.begin(), key8.end());
        ExpectVector(key, SwapHalves(FromHex(v.plain)), SwapHalves(FromHex(v.cipher)));
    }
    // And every byte of a 56-byte key counts.
    const Bytes key56 = PseudoRandomBytes(56, 7);
    const Bytes plain = PseudoRandomBytes(8, 8);
    Bytes reference(8);
    Keyed(key56)->EncryptBlock(plain.data(), reference.data());
    for (size_t position : {0u, 7u, 8u, 31u, 54u, 55u}) {
        Bytes changed = key56;
        changed[position] ^= 0x01;
        Bytes out(8);
        Keyed(changed)->EncryptBlock(plain.data(), out.data());
        EXPECT_NE(out, reference) << "key byte " << position;
    }
}

TEST(Blowfish, TenThousandChainedEncryptionsMatchOpenssl) {
    // Reference: the last block of `openssl enc -bf-cbc` over 10,000 zero blocks with a zero
    // IV, which is the zero block encrypted 10,000 times over. This walks every S-box entry.
    auto blowfish = Keyed(FromHex("0123456789abcdeffedcba9876543210"));
    Bytes block(8, 0);
    for (int i = 0; i < 10000; ++i) blowfish->EncryptBlock(block.data(), block.data());
    EXPECT_EQ(ToHex(block), ToHex(SwapHalves(FromHex("9e16093f997aacdf"))));
    for (int i = 0; i < 10000; ++i) blowfish->DecryptBlock(block.data(), block.data());
    EXPECT_EQ(block, Bytes(8, 0));
}

TEST(Blowfish, RekeyingReplacesTheWholeSchedule) {
    const Vector& first = kEcbVectors[9];
    const Vector& second = kEcbVectors[10];
    auto blowfish = Keyed(FromHex(first.key));
    const Bytes key = FromHex(second.key);
    ASSERT_EQ(blowfish->SetKey(key.data(), 8, 8), 0);
    const Bytes plain = SwapHalves(FromHex(second.plain));
    Bytes out(8);
    blowfish->EncryptBlock(plain.data(), out.data());
    EXPECT_EQ(ToHex(out), ToHex(SwapHalves(FromHex(second.cipher))));
}

TEST(Blowfish, KeyAndBlockLengthErrors) {
    const Bytes key(64, 0x5A);
    const struct {
        int keyLength;
        int blockLength;
        int code;
    } cases[] = {
        {7, 8, 3}, {57, 8, 3}, {0, 8, 3}, {-1, 8, 3}, {7, 16, 3},  // the key is checked first
        {8, 16, 4}, {56, 0, 4}, {16, 7, 4}, {8, 8, 0}, {56, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyLength) + "/" + std::to_string(c.blockLength));
        CBlowfishCipher cipher;
        EXPECT_EQ(ThrownCode([&] { cipher.SetKey(key.data(), c.keyLength, c.blockLength); }), c.code);
        // Both lengths are stored before they are checked.
        EXPECT_EQ(cipher.KeyLength(), c.keyLength);
        EXPECT_EQ(cipher.BlockLength(), c.blockLength);
    }
    // A cipher made for the current engine throws under that instance's type.
    CBlowfishCipher current;
    current.SetErrorRaiser(&Cipher::RaiseCurrentError);
    EXPECT_EQ(ThrownCode<SLTDLibV2::_tagENDECRYPTERROR>([&] { current.SetKey(key.data(), 60, 8); }), 3);
}

}  // namespace
