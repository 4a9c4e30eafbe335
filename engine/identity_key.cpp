/*
 * Builds the machine identity key by hashing the gathered identity facts with MD5 in a fixed
 * order. It also formats the two text forms involved. ComputeIdentityKey passes the platform
 * backend's parts to IdentityKeyFromParts. FormatAdapterAddressSum supplies the address text that
 * is hashed, and FormatSidText builds the security-identifier text form.
 */
#include "engine/identity_key.h"

#include <cstdio>

#include "cipher/md5.h"

namespace SLTDLibV2 {
namespace {

void UpdateWord(CMd5& md5, uint32_t word) {
    // Lowest byte first, so the hashed word is little-endian whatever the host's byte order.
    const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    md5.Update(bytes, sizeof bytes);
}

}  // namespace

std::string FormatAdapterAddressSum(const std::vector<AdapterAddress>& addresses) {
    AdapterAddress sum{};
    for (const AdapterAddress& address : addresses) {
        // Adds byte by byte with wrap-around: 0xFF and 0x02 in one position give 0x01. The sum
        // does not depend on the order of the addresses.
        for (size_t i = 0; i < sum.size(); ++i) sum[i] = static_cast<uint8_t>(sum[i] + address[i]);
    }
    // Six two-digit fields and five blanks take 17 characters, plus the terminating zero.
    char text[18];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", sum[0], sum[1], sum[2], sum[3], sum[4], sum[5]);
    return text;
}

std::string FormatSidText(uint8_t revision, const std::array<uint8_t, 6>& authority,
                          const std::vector<uint32_t>& subAuthorities) {
    char piece[40];
    if (authority[0] != 0 || authority[1] != 0) {
        std::snprintf(piece, sizeof piece, "S-%u-0x%02x%02x%02x%02x%02x%02x", revision, authority[0], authority[1],
                      authority[2], authority[3], authority[4], authority[5]);
    } else {
        // With the top two bytes zero, the low four bytes read big-endian form the decimal
        // authority: revision 1 with authority 0,0,0,0,0,5 prints "S-1-5".
        const uint32_t value = (uint32_t{authority[2]} << 24) | (uint32_t{authority[3]} << 16) |
                               (uint32_t{authority[4]} << 8) | authority[5];
        std::snprintf(piece, sizeof piece, "S-%u-%lu", revision, static_cast<unsigned long>(value));
    }
    std::string text = piece;
    for (const uint32_t sub : subAuthorities) {
        std::snprintf(piece, sizeof piece, "-%lu", static_cast<unsigned long>(sub));
        text += piece;
    }
    return text;
}

IdentityKey IdentityKeyFromParts(const IdentityParts& parts) {
    CMd5 md5;
    md5.Init();
    if (parts.version) {
        UpdateWord(md5, parts.version->platformId);
        UpdateWord(md5, parts.version->majorVersion);
        UpdateWord(md5, parts.version->minorVersion);
    }
    // Empty text fields and absent optional fields add no bytes to the digest.
    if (!parts.productId.empty()) md5.Update(parts.productId.data(), parts.productId.size());
    if (parts.volumeSerial) UpdateWord(md5, *parts.volumeSerial);
    if (!parts.userIdentifier.empty()) md5.Update(parts.userIdentifier.data(), parts.userIdentifier.size());
    // Always hashed, even when there are no addresses and it reads "00 00 00 00 00 00".
    const std::string addressText = FormatAdapterAddressSum(parts.adapterAddresses);
    md5.Update(addressText.data(), addressText.size());
    md5.Final();
    IdentityKey key{};
    md5.GetDigest(key.data(), key.size());
    return key;
}

IdentityKey ComputeIdentityKey() { return IdentityKeyFromParts(GatherIdentityParts()); }

}  // namespace SLTDLibV2
