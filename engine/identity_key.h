#pragma once
// The machine identity key: an MD5 digest of facts about this machine and the current
// user. Identity cipher chunks wrap a container's data key under it, so such a container
// opens without a password only for the same user on the same machine. The key is
// computed when needed and never stored.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SLTDLibV2 {

using IdentityKey = std::array<uint8_t, 16>;
using AdapterAddress = std::array<uint8_t, 6>;

// The facts the key is made from, in the order they are hashed. Each platform's backend
// gathers what it has; a fact that cannot be read contributes nothing (or its default).
struct IdentityParts {
    struct Version {
        uint32_t platformId = 0;
        uint32_t majorVersion = 0;
        uint32_t minorVersion = 0;
    };
    // Windows: the system version query (hashed as three 32-bit little-endian words).
    // POSIX: none, since kernel versions change with every update.
    std::optional<Version> version;
    // Hashed when not empty. Windows: the registry's ProductId text; POSIX: the machine id.
    std::string productId;
    // Windows: serial number of the Windows folder's volume (0 when unreadable), hashed as
    // a 32-bit little-endian word. POSIX: none.
    std::optional<uint32_t> volumeSerial;
    // Hashed when not empty. Windows: the user's security identifier text ("S-1-...") or
    // "computer|user"; POSIX: "uid|user name".
    std::string userIdentifier;
    // Hashed as the text of their byte-wise sum (see FormatAdapterAddressSum).
    std::vector<AdapterAddress> adapterAddresses;
};

// The six byte-position sums of the addresses (each modulo 256) as
// "%02X %02X %02X %02X %02X %02X"; "00 00 00 00 00 00" when there are none.
std::string FormatAdapterAddressSum(const std::vector<AdapterAddress>& addresses);

// A security identifier in its standard text form, built from its parts: "S-<revision>-",
// the identifier authority (decimal, or "0x" and 12 hex digits when its top two bytes are
// not zero), then "-<n>" for each sub-authority, unsigned.
std::string FormatSidText(uint8_t revision, const std::array<uint8_t, 6>& authority,
                          const std::vector<uint32_t>& subAuthorities);

// The MD5 digest of the parts, concatenated without separators.
IdentityKey IdentityKeyFromParts(const IdentityParts& parts);

// Backend: the facts of this machine and user.
IdentityParts GatherIdentityParts();

// The identity key of this machine and user.
IdentityKey ComputeIdentityKey();

}  // namespace SLTDLibV2
