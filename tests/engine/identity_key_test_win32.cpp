// The Windows identity facts: our identifier text against the system's own conversion.
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <vector>

#include "engine/identity_key.h"

namespace {

// The text of a SID built by FormatSidText from its parts.
std::string OurSidText(PSID sid) {
    // The authority bytes and each sub-authority are copied out through the system accessors, so
    // FormatSidText sees exactly the values the system conversion reads.
    const SID_IDENTIFIER_AUTHORITY* authority = GetSidIdentifierAuthority(sid);
    std::array<uint8_t, 6> value{};
    for (size_t i = 0; i < value.size(); ++i) value[i] = authority->Value[i];
    std::vector<uint32_t> subAuthorities;
    for (UCHAR i = 0; i < *GetSidSubAuthorityCount(sid); ++i) subAuthorities.push_back(*GetSidSubAuthority(sid, i));
    return SLTDLibV2::FormatSidText(SID_REVISION, value, subAuthorities);
}

std::string SystemSidText(PSID sid) {
    char* text = nullptr;
    // A failed conversion returns text that no SID formats to, so the comparison fails instead of
    // crashing.
    if (!ConvertSidToStringSidA(sid, &text)) return "(conversion failed)";
    std::string result = text;
    // ConvertSidToStringSidA allocates the string with LocalAlloc, so it must be released with
    // LocalFree.
    LocalFree(text);
    return result;
}

TEST(IdentityKeyWin32, SidTextMatchesTheSystemConversion) {
    // This process's user, and some well-known identifiers.
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    // This first call has no buffer; it is expected to fail and only reports the size the user
    // record needs.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
    CloseHandle(token);
    const PSID userSid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    EXPECT_EQ(OurSidText(userSid), SystemSidText(userSid));

    for (const WELL_KNOWN_SID_TYPE type : {WinWorldSid, WinLocalSystemSid, WinBuiltinAdministratorsSid}) {
        BYTE sid[SECURITY_MAX_SID_SIZE];
        DWORD sidSize = sizeof sid;
        // A null domain is enough for these kinds, which need no domain SID.
        ASSERT_TRUE(CreateWellKnownSid(type, nullptr, sid, &sidSize));
        EXPECT_EQ(OurSidText(sid), SystemSidText(sid));
    }
}

TEST(IdentityKeyWin32, FactsComeFromThisSystem) {
    const SLTDLibV2::IdentityParts parts = SLTDLibV2::GatherIdentityParts();
    ASSERT_TRUE(parts.version.has_value());
    EXPECT_EQ(parts.version->platformId, static_cast<uint32_t>(VER_PLATFORM_WIN32_NT));
    EXPECT_TRUE(parts.volumeSerial.has_value());
    // Either the SID text or the "computer|user" fallback.
    EXPECT_TRUE(parts.userIdentifier.rfind("S-1-", 0) == 0 || parts.userIdentifier.find('|') != std::string::npos)
        << parts.userIdentifier;
}

}  // namespace
