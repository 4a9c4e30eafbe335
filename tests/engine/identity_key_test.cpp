/*
 * Checks how the identity key is built. FormatAdapterAddressSum and FormatSidText turn adapter
 * addresses and security identifiers into text. IdentityKeyFromParts takes the MD5 digest of the
 * parts joined in a fixed order, and ComputeIdentityKey gathers those parts from the running
 * machine and user. The fixed-part tests rebuild the expected byte string by hand, so they pin
 * both the order of the parts and each part's encoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "cipher/md5.h"
#include "engine/identity_key.h"

namespace {

using SLTDLibV2::AdapterAddress;
using SLTDLibV2::IdentityKey;
using SLTDLibV2::IdentityParts;

TEST(IdentityKey, AdapterAddressesAreSummedBytewise) {
    struct Case {
        std::vector<AdapterAddress> addresses;
        std::string text;
    };
    // Worked third case: FF+02 = 0x101 keeps 01, 80+80 = 0x100 keeps 00, 01+FF keeps 00, and 04+0C
    // gives 10. An empty list still gives six zero bytes, not an empty string.
    const Case cases[] = {
        {{}, "00 00 00 00 00 00"},
        {{{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}}, "00 1A 2B 3C 4D 5E"},
        // Each position wraps modulo 256 on its own: no carry into the neighbour.
        {{{0xff, 0x80, 0x01, 0x02, 0x03, 0x04}, {0x02, 0x80, 0xff, 0x00, 0x00, 0x0c}}, "01 00 00 02 03 10"},
        {{{0xab, 0, 0, 0, 0, 0}, {0xab, 0, 0, 0, 0, 0}, {0xab, 0, 0, 0, 0, 0xef}}, "01 00 00 00 00 EF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SLTDLibV2::FormatAdapterAddressSum(c.addresses), c.text);
    }
}

TEST(IdentityKey, SecurityIdentifierText) {
    struct Case {
        std::array<uint8_t, 6> authority;
        std::vector<uint32_t> subAuthorities;
        std::string text;
    };
    // The six authority bytes are read as one big-endian number. It is printed in decimal while it
    // fits in 32 bits: 00 00 80 00 00 01 is 0x80000001, shown as 2147483649. Above that it is
    // printed as 0x and twelve hex digits. With no sub-authorities, no trailing dash is added.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 5}, {18}, "S-1-5-18"},
        {{0, 0, 0, 0, 0, 1}, {0}, "S-1-1-0"},
        // Domain sub-authorities above 2^31 stay unsigned, as in the standard form.
        {{0, 0, 0, 0, 0, 5},
         {21, 3623811015u, 3361044348u, 30300820u, 1013u},
         "S-1-5-21-3623811015-3361044348-30300820-1013"},
        {{0, 0, 0x80, 0, 0, 1}, {}, "S-1-2147483649"},
        {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, {7}, "S-1-0x010203040506-7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SLTDLibV2::FormatSidText(1, c.authority, c.subAuthorities), c.text);
    }
}

// Every optional part is filled in, with the same two adapters as the address test, so their sum
// text is known to be 01 00 00 02 03 10.
IdentityParts WindowsShapedParts() {
    IdentityParts parts;
    parts.version = IdentityParts::Version{2, 5, 1};
    parts.productId = "76487-OEM-0011903-00102";
    parts.volumeSerial = 0x1234abcd;
    parts.userIdentifier = "S-1-5-21-1004336348-1177238915-682003330-1000";
    parts.adapterAddresses = {{0xff, 0x80, 0x01, 0x02, 0x03, 0x04}, {0x02, 0x80, 0xff, 0x00, 0x00, 0x0c}};
    return parts;
}

IdentityKey DigestOf(const std::string& bytes) { return CMd5::Digest(bytes.data(), bytes.size()); }

TEST(IdentityKey, DigestOfTheConcatenatedParts) {
    IdentityParts windows = WindowsShapedParts();
    // The three version fields are 32-bit little-endian integers in order, and the serial
    // 0x1234abcd is likewise stored low byte first.
    const std::string versionBytes("\x02\0\0\0\x05\0\0\0\x01\0\0\0", 12);
    const std::string serialBytes("\xcd\xab\x34\x12", 4);
    const std::string addressText = "01 00 00 02 03 10";
    EXPECT_EQ(SLTDLibV2::IdentityKeyFromParts(windows),
              DigestOf(versionBytes + windows.productId + serialBytes + windows.userIdentifier + addressText));

    // Missing text parts contribute nothing; the version and serial stay.
    IdentityParts sparse = windows;
    sparse.productId.clear();
    sparse.userIdentifier.clear();
    sparse.adapterAddresses.clear();
    // With no adapters the address text is still appended as six zero bytes, unlike the empty
    // product id and user identifier.
    EXPECT_EQ(SLTDLibV2::IdentityKeyFromParts(sparse), DigestOf(versionBytes + serialBytes + "00 00 00 00 00 00"));

    // The POSIX shape: no version, no volume serial.
    IdentityParts posix;
    // An absent version and an absent serial add no bytes, so the digest covers only the three
    // text parts.
    posix.productId = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    posix.userIdentifier = "1000|alice";
    posix.adapterAddresses = {{0x02, 0xfc, 0x00, 0x00, 0x00, 0x01}};
    EXPECT_EQ(SLTDLibV2::IdentityKeyFromParts(posix),
              DigestOf(posix.productId + posix.userIdentifier + "02 FC 00 00 00 01"));
}

TEST(IdentityKey, EachFactChangesTheKey) {
    const IdentityParts base = WindowsShapedParts();
    // Six copies of the base, each differing in exactly one part, so a key that ignored any single
    // part would fail that variant.
    std::vector<IdentityParts> variants(6, base);
    variants[0].userIdentifier = "S-1-5-21-1004336348-1177238915-682003330-1001";  // another user
    variants[1].adapterAddresses.push_back({0, 0, 0, 0, 0, 1});                   // an adapter added
    variants[2].productId += "X";
    variants[3].volumeSerial = 0x1234abce;
    variants[4].version->minorVersion = 2;
    // Only the first adapter is left, and its address alone sums to a different text than the
    // pair.
    variants[5].adapterAddresses.pop_back();  // an adapter removed
    const IdentityKey baseKey = SLTDLibV2::IdentityKeyFromParts(base);
    for (size_t i = 0; i < variants.size(); ++i) {
        EXPECT_NE(SLTDLibV2::IdentityKeyFromParts(variants[i]), baseKey) << "variant " << i;
    }
}

TEST(IdentityKey, SameMachineAndUserGiveTheSameKey) {
    // This runs on the real machine, so it checks that repeated calls agree and that
    // ComputeIdentityKey equals IdentityKeyFromParts over GatherIdentityParts, not that the key
    // has any fixed value.
    const IdentityKey first = SLTDLibV2::ComputeIdentityKey();
    const IdentityKey second = SLTDLibV2::ComputeIdentityKey();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, SLTDLibV2::IdentityKeyFromParts(SLTDLibV2::GatherIdentityParts()));
    EXPECT_FALSE(SLTDLibV2::GatherIdentityParts().userIdentifier.empty());
}

}  // namespace
