/*
 * Checks the container format's building blocks against fixed bytes and numbers: the 20-byte
 * header and how a byte prefix is classified, the sizes of cipher, entry, comment and end chunks
 * and the data-area offset they add up to, block rounding with its overflow check, how comment
 * chunks are encoded, and the bounds of the little-endian ByteReader. Expected values are written
 * out by hand rather than computed with the code under test, so a layout change shows up here as a
 * failing number.
 */
#include <gtest/gtest.h>

#include <string>

#include "cipher/create_crypter.h"
#include "engine/byte_reader.h"
#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"
#include "engine/comment_chunk.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "engine/entry_descriptor.h"
#include "engine/key_wrap.h"
#include "tests/engine/container_test_support.h"

using namespace SLTDLibV2;
using namespace ContainerTest;
namespace CF = SLTDLibV2::ContainerFormat;

namespace {

// Sixteen bytes, and the two trailing blanks are part of the magic; the one-blank case below
// relies on that.
const std::string kMagicText = "Ormaz Vaultrix  ";

// Builds a header by hand, apart from BuildHeader: the magic bytes, then the version as four
// bytes. A correct header is therefore 20 bytes, with the version at offset 16.
Bytes HeaderBytes(const std::string& magic, uint32_t version) {
    Bytes out(magic.begin(), magic.end());
    Put(out, version, 4);
    return out;
}

}  // namespace

TEST(ContainerHeader, BuildHeaderLaysOutMagicAndVersion) {
    for (uint32_t version : {1u, 2u, 0x01020304u}) {
        const auto header = BuildHeader(version);
        EXPECT_EQ(Bytes(header.begin(), header.end()), HeaderBytes(kMagicText, version)) << version;
    }
    const auto current = BuildHeader();
    // With no argument, BuildHeader writes version 2, read back here from the four bytes after the
    // magic.
    EXPECT_EQ(Get(Bytes(current.begin(), current.end()), 16, 4), 2u);
}

TEST(ContainerHeader, ClassifiesByMagicAndVersion) {
    Bytes longer = HeaderBytes(kMagicText, 2);
    longer.push_back(0x06);  // the start of a chunk; bytes after the header do not matter
    Bytes wrongCase = HeaderBytes("ormaz Vaultrix  ", 2);
    // Dropping a blank moves the version's first byte into the sixteenth place, so the magic no
    // longer matches.
    Bytes oneBlank = HeaderBytes("Ormaz Vaultrix ", 2);  // 15 magic bytes, version shifted
    Bytes magicOnly(kMagicText.begin(), kMagicText.end());
    Bytes magicAndPartVersion = magicOnly;
    magicAndPartVersion.insert(magicAndPartVersion.end(), {2, 0, 0});

    struct Case {
        const char* name;
        Bytes bytes;
        HeaderKind kind;
        bool hasMagic;
    };
    // HasMagic looks only at the magic, while ClassifyHeader also needs all four version bytes. A
    // file that holds the magic but is shorter than 20 bytes has the magic yet is not a container.
    const Case cases[] = {
        {"magic + 2", HeaderBytes(kMagicText, 2), HeaderKind::Current, true},
        {"magic + 2, more bytes", longer, HeaderKind::Current, true},
        {"magic + 1 (legacy)", HeaderBytes(kMagicText, 1), HeaderKind::OtherVersion, true},
        {"magic + 3", HeaderBytes(kMagicText, 3), HeaderKind::OtherVersion, true},
        {"magic + 0x0200", HeaderBytes(kMagicText, 0x200), HeaderKind::OtherVersion, true},
        {"no magic", HeaderBytes("Ormaz Vaultrix!!", 2), HeaderKind::NotContainer, false},
        {"magic in other case", wrongCase, HeaderKind::NotContainer, false},
        {"one trailing blank", oneBlank, HeaderKind::NotContainer, false},
        {"empty file", {}, HeaderKind::NotContainer, false},
        {"magic only", magicOnly, HeaderKind::NotContainer, true},
        {"magic and three version bytes", magicAndPartVersion, HeaderKind::NotContainer, true},
        {"short prefix of the magic", Bytes(kMagicText.begin(), kMagicText.begin() + 5), HeaderKind::NotContainer, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyHeader(c.bytes.data(), c.bytes.size()), c.kind) << c.name;
        EXPECT_EQ(HasMagic(c.bytes.data(), c.bytes.size()), c.hasMagic) << c.name;
    }
}

TEST(ContainerFormatSizes, WorkedNumbersForPasswordAndAes32) {
    const CipherParameters aes32{32, 16, CipherId::kAes, CipherId::kCbc};
    const Bytes dataKey = Iota(32, 1);
    const SecureBuffer passwordKey = PasswordKey(u"secret");

    CipherChunk cipher{aes32, WrapDataKey(dataKey, passwordKey)};
    const Chunk cipherChunk = MakeCipherChunk(CF::ChunkType::kCipher, cipher);
    EXPECT_EQ(cipherChunk.Size(), 70u);

    const Chunk entryChunk = MakeEntryChunk(CF::ChunkType::kEntry, EntryDescriptor{}, aes32, dataKey);
    EXPECT_EQ(entryChunk.Size(), 54u);

    // 150 is the 20-byte header, plus the 70 and 54 above, plus 6 for the end chunk.
    // BuildContainer puts the encrypted index at this offset.
    EXPECT_EQ(DataAreaOffset({cipherChunk, entryChunk, MakeEndChunk()}), 150u);
    for (size_t c : {1u, 7u, 300u}) {
        const Chunk comment = MakeCommentChunk(std::u16string(c, u'x'));
        // Each expected offset exceeds the one without a comment by 6 + 2c: two bytes per UTF-16
        // unit, plus a fixed 6 the same size as the end chunk.
        EXPECT_EQ(DataAreaOffset({comment, cipherChunk, entryChunk, MakeEndChunk()}), 156u + 2 * c) << c;
    }
}

TEST(ContainerFormatSizes, RoundUpToBlock) {
    struct Case {
        uint64_t length;
        uint32_t block;
        uint64_t expected;
    };
    // UINT64_MAX - 15 is 2^64 - 16, already a multiple of 16, so it is the largest length that
    // rounds without overflow.
    const Case cases[] = {{0, 16, 0},   {1, 16, 16},  {16, 16, 16}, {17, 16, 32}, {40, 16, 48},
                          {40, 8, 40},  {41, 8, 48},  {124, 16, 128}, {UINT64_MAX - 15, 16, UINT64_MAX - 15}};
    for (const Case& c : cases) EXPECT_EQ(CF::RoundUpToBlock(c.length, c.block), c.expected) << c.length;
    // A length whose rounded value does not fit in 64 bits comes only from damaged input.
    EXPECT_EQ(ThrownFileError([] { CF::RoundUpToBlock(UINT64_MAX - 14, 16); }), kFormatError);
    // Both of these lengths would round up to 2^64, one past the largest 64-bit value.
    EXPECT_EQ(ThrownFileError([] { CF::RoundUpToBlock(UINT64_MAX, 8); }), kFormatError);
}

TEST(CommentChunk, StoresUtf16LeWithoutTerminatorAndReadsUpToFirstZero) {
    const std::u16string comment = u"Hi \u65E5\u672C";
    const Chunk chunk = MakeCommentChunk(comment);
    EXPECT_EQ(chunk.type, 0x13);
    // The text is stored as little-endian UTF-16 with no terminator, so U+65E5 becomes the bytes
    // E5 65.
    EXPECT_EQ(chunk.payload, (Bytes{'H', 0, 'i', 0, ' ', 0, 0xE5, 0x65, 0x2C, 0x67}));
    EXPECT_EQ(CommentText(chunk), comment);

    struct Case {
        Bytes payload;
        std::u16string text;
    };
    // Reading stops at the first zero unit, and a last byte that does not complete a unit is
    // dropped.
    const Case cases[] = {
        {{}, u""},
        {{'a', 0, 0, 0, 'b', 0}, u"a"},
        {{'a', 0, 'b'}, u"a"},  // trailing odd byte ignored
        {{0, 0, 'a', 0}, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(CommentText(Chunk{0x13, c.payload}), c.text);
}

TEST(ByteReader, ReadsLittleEndianAndRefusesToReadPastTheEnd) {
    const Bytes data = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};
    ByteReader in(data.data(), data.size());
    EXPECT_EQ(in.ReadU16(), 0x0201u);
    EXPECT_EQ(in.ReadU32(), 0x06050403u);
    EXPECT_EQ(in.ReadU64(), 0x0E0D0C0B0A090807ull);
    EXPECT_EQ(in.Remaining(), 0u);

    for (size_t size = 0; size < 8; ++size) {
        ByteReader shortIn(data.data(), size);
        EXPECT_EQ(ThrownFileError([&] { shortIn.ReadU64(); }), kFormatError) << size;
        EXPECT_EQ(shortIn.Position(), 0u) << "a failed read does not move";
    }
    ByteReader three(data.data(), 3);
    EXPECT_EQ(ThrownFileError([&] { three.ReadU32(); }), kFormatError);
    EXPECT_EQ(ThrownFileError([&] { three.Skip(4); }), kFormatError);
    EXPECT_EQ(ThrownFileError([&] { three.Take(SIZE_MAX); }), kFormatError);
    // After three failed reads, one of them asking for SIZE_MAX bytes, the reader still yields the
    // first two bytes, so no failure moved it.
    EXPECT_EQ(three.ReadU16(), 0x0201u);
}
