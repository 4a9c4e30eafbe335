// CMd5: the RFC 1321 test suite, arbitrary splitting of the input, inputs beyond 65,535
// bytes checked against an independent tool, and the digest buffer size.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cipher/md5.h"
#include "command_output.h"
#include "test_bytes.h"

namespace {

std::string DigestHex(const void* data, size_t length) {
    const auto digest = CMd5::Digest(data, length);
    return ToHex(digest.data(), digest.size());
}

TEST(Md5, Rfc1321TestSuite) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.digest, DigestHex(c.text, std::char_traits<char>::length(c.text)));
    }
}

// Padding takes one extra block when fewer than 8 bytes are left after the data; splitting
// the input anywhere across Update calls must not change the digest.
TEST(Md5, DigestDoesNotDependOnHowTheInputIsSplit) {
    for (size_t size : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        const Bytes data = PseudoRandomBytes(size, static_cast<uint32_t>(size));
        const std::string whole = DigestHex(data.data(), data.size());
        for (size_t piece : {1u, 3u, 63u, 64u, 65u}) {
            SCOPED_TRACE(testing::Message() << size << " bytes in pieces of " << piece);
            CMd5 md5;
            md5.Init();
            for (size_t offset = 0; offset < size; offset += piece) {
                md5.Update(data.data() + offset, std::min(piece, size - offset));
            }
            md5.Final();
            uint8_t digest[16];
            ASSERT_TRUE(md5.GetDigest(digest, sizeof digest));
            EXPECT_EQ(whole, ToHex(digest, sizeof digest));
        }
    }
}

// The first 32 hexadecimal digits of a tool's output, or an empty string.
std::string LeadingDigest(const std::string& output) {
    std::string hex;
    for (char c : output) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return hex.size() == 32 ? hex : std::string();
}

// One Update call over more than 65,535 bytes must digest every byte (a length kept in
// 16 bits would digest only the remainder). The reference digest comes from md5sum or
// openssl at test time; the test is skipped when neither can be run (as under Wine).
TEST(Md5, LongInputsMatchAReferenceTool) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vaultrix_md5_" + std::to_string(std::random_device()()) + ".bin");
    std::string quoted(1, '"');
    quoted.append(path.string()).push_back('"');
    for (size_t size : {65535u, 65536u, 65537u, 200003u}) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        const Bytes data = PseudoRandomBytes(size, static_cast<uint32_t>(size));
        {
            std::ofstream file(path, std::ios::binary);
            file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            ASSERT_TRUE(file.good());
        }
        std::string reference;
        if (auto output = CommandOutput("md5sum " + quoted)) reference = LeadingDigest(*output);
        if (reference.empty()) {
            if (auto output = CommandOutput("openssl dgst -md5 -r " + quoted)) reference = LeadingDigest(*output);
        }
        if (reference.empty()) {
            std::filesystem::remove(path);
            GTEST_SKIP() << "neither md5sum nor openssl could be run";
        }
        EXPECT_EQ(reference, DigestHex(data.data(), data.size()));
    }
    std::filesystem::remove(path);
}

TEST(Md5, GetDigestNeedsSixteenBytes) {
    CMd5 md5;
    md5.Init();
    md5.Update("abc", 3);
    md5.Final();
    uint8_t out[17];
    std::fill(std::begin(out), std::end(out), 0xee);
    EXPECT_FALSE(md5.GetDigest(out, 15));
    EXPECT_EQ(0xee, out[0]) << "nothing copied";
    EXPECT_TRUE(md5.GetDigest(out, 17));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", ToHex(out, 16));
    EXPECT_EQ(0xee, out[16]);
}

}  // namespace
