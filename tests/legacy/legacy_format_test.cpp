// What the legacy engine writes, checked byte by byte against the format's layout rules by
// an independent parser (legacy_container_oracle.h).
#include <gtest/gtest.h>

#include <ctime>

#include "engine/mfcex/file_system.h"
#include "legacy/legacy_engine_api.h"
#include "legacy_container_oracle.h"
#include "legacy_fixture.h"
#include "legacy_recorder.h"

namespace {

using namespace LegacyTest;

class LegacyFormatTest : public ::testing::Test {
protected:
    // Encrypts the inputs (relative to the temporary folder) into out.lock; the container's bytes.
    std::vector<uint8_t> Encrypt(const std::vector<Name>& inputs, const std::string& comment = "",
                                 const std::string& password = "pw") {
        std::string command = "A -p" + Quoted(password) + (comment.empty() ? "" : " -c" + Quoted(comment)) + " " +
                              Quoted(Container().ansi);
        for (const Name& input : inputs) command += " " + Quoted(folder.Join(input).ansi);
        const int32_t rc = SLTDLibV1::RunJob(command.c_str());
        EXPECT_EQ(rc, 0) << GetLast();
        return ReadBytes(Container());
    }
    Name Container() const { return folder.Join(Ascii("out.lock")); }

    TempFolder folder;
};

TEST_F(LegacyFormatTest, OneFileWithAFiveByteNameFollowsTheWorkedLayout) {
    WriteFile(folder.Join(Ascii("a.txt")), Pattern(17, 1));
    const std::vector<uint8_t> file = Encrypt({Ascii("a.txt")}, "comment");
    const ParsedContainer c = ParseContainer(file, "pw");

    ASSERT_GE(file.size(), 20u);
    EXPECT_TRUE(std::equal(kMagic.begin(), kMagic.end(), file.begin()));
    EXPECT_EQ(c.version, 1u);

    // Comment, cipher, entry, end, in this order, at these offsets and sizes.
    ASSERT_EQ(c.chunks.size(), 4u);
    const struct {
        size_t offset;
        uint32_t size;
        uint16_t type;
    } chunks[] = {{20, 13, 0x13}, {33, 54, 0x10}, {87, 54, 0x12}, {141, 6, 0xFFFF}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(c.chunks[i].offset, chunks[i].offset) << i;
        EXPECT_EQ(c.chunks[i].size, chunks[i].size) << i;
        EXPECT_EQ(c.chunks[i].type, chunks[i].type) << i;
    }
    EXPECT_EQ(std::string(c.chunks[0].payload.begin(), c.chunks[0].payload.end()), "comment");
    const std::vector<uint8_t>& cipher = c.chunks[1].payload;
    EXPECT_EQ(GetU32(cipher, 0), 16u);  // key length
    EXPECT_EQ(GetU32(cipher, 4), 16u);  // block length
    EXPECT_EQ(GetU32(cipher, 8), 2u);   // AES
    EXPECT_EQ(GetU32(cipher, 12), 2u);  // CBC
    EXPECT_EQ(cipher.size() - 16, 32u);

    // The data area starts at 140 + c, right after the end chunk.
    EXPECT_TRUE(c.descriptorDigestOk);
    EXPECT_EQ(c.descriptorPadding, std::vector<uint8_t>(8, 0));
    EXPECT_EQ(c.dataAreaOffset, 140u + 7u);
    // One record of 66 + 5 = 71 bytes, padded to 80; the 17-byte file takes 32.
    EXPECT_EQ(c.indexLength, 71u);
    EXPECT_EQ(c.indexPadding, std::vector<uint8_t>(9, 0));
    EXPECT_EQ(c.dataAreaLength, 80u + 32u);
    EXPECT_EQ(file.size(), 147u + 80u + 32u);

    ASSERT_EQ(c.records.size(), 1u);
    const ParsedRecord& r = c.records[0];
    EXPECT_EQ(r.size, 71u);
    EXPECT_EQ(r.id, 1u);
    EXPECT_EQ(r.parentId, 0u);
    EXPECT_EQ(r.kind, 0u);
    EXPECT_EQ(r.name, "a.txt");
    EXPECT_EQ(r.dataOffset, 147u + 80u);
    EXPECT_EQ(r.contents, Pattern(17, 1));

    // Attribute data: attributes, three FILETIMEs, then the size's high word before its low word.
    const SLTDLibV2::AttributeData source = SLTDLibV2::MFCEx::GetAttributeData(folder.Join(Ascii("a.txt")).wide);
    EXPECT_EQ(GetU32(r.attributeBytes, 0), source.attributes);
    EXPECT_EQ(GetU64(r.attributeBytes, 20), source.lastWrite.Value());
    EXPECT_EQ(GetU32(r.attributeBytes, 28), 0u);
    EXPECT_EQ(GetU32(r.attributeBytes, 32), 17u);
}

TEST_F(LegacyFormatTest, AnEmptyCommentPutsTheDataAreaAt140) {
    WriteFile(folder.Join(Ascii("x")), "");
    const ParsedContainer c = ParseContainer(Encrypt({Ascii("x")}), "pw");
    EXPECT_EQ(c.chunks[0].size, 6u);
    EXPECT_EQ(c.chunks[0].type, 0x13);
    EXPECT_EQ(c.dataAreaOffset, 140u);
}

TEST_F(LegacyFormatTest, EntriesFollowInputOrderDepthFirstAndFilesTakeTheirRoundedSize) {
    const Name dir = Ascii("dir"), sub = dir + Ascii(AnsiSeparator() + "sub");
    MakeFolder(folder.Join(sub));
    const struct {
        Name path;
        size_t size;
    } files[] = {
        {Ascii("z16"), 16},
        {sub + Ascii(AnsiSeparator() + "inner0"), 0},
        {Ascii("a17"), 17},
        {Ascii("big"), 40000},  // several pieces in one stream
    };
    for (size_t i = 0; i < std::size(files); ++i) WriteFile(folder.Join(files[i].path), Pattern(files[i].size, unsigned(i)));

    const std::vector<uint8_t> bytes = Encrypt({Ascii("z16"), dir, Ascii("a17"), Ascii("big")});
    const ParsedContainer c = ParseContainer(bytes, "pw");
    const struct {
        std::string name;
        uint64_t parent;
        uint8_t kind;
        size_t fileIndex;
    } expected[] = {{"z16", 0, 0, 0}, {"dir", 0, 1, 9}, {"sub", 2, 1, 9}, {"inner0", 3, 0, 1}, {"a17", 0, 0, 2}, {"big", 0, 0, 3}};
    ASSERT_EQ(c.records.size(), std::size(expected));
    uint64_t indexLength = 0;
    for (const ParsedRecord& r : c.records) indexLength += r.size;
    EXPECT_EQ(c.indexLength, indexLength);

    uint64_t offset = c.dataAreaOffset + Round16(indexLength);
    for (size_t i = 0; i < c.records.size(); ++i) {
        const ParsedRecord& r = c.records[i];
        EXPECT_EQ(r.id, i + 1);
        EXPECT_EQ(r.name, expected[i].name);
        EXPECT_EQ(r.parentId, expected[i].parent);
        EXPECT_EQ(r.kind, expected[i].kind);
        if (r.kind == 1) {
            EXPECT_EQ(r.size, 22u + r.name.size());
            continue;
        }
        EXPECT_EQ(r.size, 66u + r.name.size());
        const size_t size = files[expected[i].fileIndex].size;
        EXPECT_EQ(r.Size(), size);
        EXPECT_EQ(r.contents, Pattern(size, unsigned(expected[i].fileIndex)));
        // An empty file has offset 0 and takes nothing; 16 bytes take 16, 17 take 32.
        EXPECT_EQ(r.dataOffset, size == 0 ? 0 : offset) << r.name;
        offset += Round16(size);
    }
    EXPECT_EQ(c.dataAreaOffset + c.dataAreaLength, offset);
    EXPECT_EQ(bytes.size(), offset);
}

TEST_F(LegacyFormatTest, NamesAreStoredInCodePage932) {
    const Name dir = kSo, inner = kSo + Ascii(AnsiSeparator()) + kHyou + Ascii(".txt");
    MakeFolder(folder.Join(dir));
    WriteFile(folder.Join(inner), "x");
    WriteFile(folder.Join(kAngou), "y");
    // The folder is given with a trailing separator: it is stored without it.
    const ParsedContainer c = ParseContainer(Encrypt({dir + Ascii(AnsiSeparator()), kAngou}), "pw");
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_EQ(c.records[0].name, "\x83\x5C");
    EXPECT_EQ(c.records[1].name, "\x95\x5C.txt");
    EXPECT_EQ(c.records[1].parentId, 1u);
    EXPECT_EQ(c.records[2].name, "\x88\xC3\x8D\x86");
}

// The runtime library's generator seeded with the time in seconds, 100 values dropped, each
// byte the next value modulo 255: the key a time-seeded generator would give at time t.
std::vector<uint8_t> TimeSeededKey(uint32_t t) {
    uint32_t state = t;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 100; ++i) next();
    std::vector<uint8_t> key(16);
    for (uint8_t& b : key) b = static_cast<uint8_t>(next() % 255);
    return key;
}

TEST_F(LegacyFormatTest, DataKeysComeFromTheSystemsRandomSource) {
    WriteFile(folder.Join(Ascii("f")), "data");
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    const ParsedContainer first = ParseContainer(Encrypt({Ascii("f")}), "pw");
    const ParsedContainer second = ParseContainer(Encrypt({Ascii("f")}), "pw");
    const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_NE(first.dataKey, second.dataKey);
    for (uint32_t t = before - 2; t <= after + 2; ++t) {
        EXPECT_NE(first.dataKey, TimeSeededKey(t));
        EXPECT_NE(second.dataKey, TimeSeededKey(t));
    }
}

}  // namespace
