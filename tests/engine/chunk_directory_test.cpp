/*
 * Tests reading and writing the chunk directory that follows a container's header. Each chunk is a
 * 4-byte size that counts its own 6-byte chunk header, then a 2-byte type, then the payload.
 * Reading goes on until the end chunk of type 0xFFFF, and anything after it is dropped. The
 * helpers build raw images with any size field, true or false, so the tests can check the reader's
 * format errors for chunks that are inconsistent, cut short, oversized or too many. LyingSource
 * catches a read whose size comes from a field nobody checked, and writing back what was read must
 * give the very same bytes.
 */
#include <gtest/gtest.h>

#include "engine/byte_writer.h"
#include "engine/chunk_directory.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "tests/engine/container_test_support.h"

using namespace SLTDLibV2;
using namespace ContainerTest;
namespace CF = SLTDLibV2::ContainerFormat;

namespace {

// A container image: header, then raw chunk bytes as given.
Bytes Container(std::initializer_list<Bytes> chunks) {
    // The header is built first, and the chunks are then appended byte for byte with nothing
    // checked or fixed, so an image can be as broken as a case needs.
    const auto header = BuildHeader();
    Bytes out(header.begin(), header.end());
    for (const Bytes& chunk : chunks) Append(out, chunk);
    return out;
}

// The size field is written as given, not worked out from the payload, so a chunk can lie about
// its length. A true size is 6 plus the payload length, as in RawChunk(10, 0x13, four bytes).
Bytes RawChunk(uint32_t size, uint16_t type, const Bytes& payload = {}) {
    Bytes out;
    Put(out, size, 4);
    Put(out, type, 2);
    Append(out, payload);
    return out;
}

Bytes EndChunk() { return RawChunk(6, 0xFFFF); }

std::optional<int> ReadError(const Bytes& file) {
    return ThrownFileError([&] {
        MemoryByteSource source(file);
        ReadChunkDirectory(source, file.size());
    });
}

// A source that claims a length it cannot deliver: any read of more than `limit` bytes fails
// the test, so a reader that allocates and reads a hostile size is caught.
class LyingSource : public ByteSource {
public:
    LyingSource(const Bytes& bytes, size_t limit) : m_inner(bytes), m_limit(limit) {}
    // An oversized read fails the test and delivers nothing, so no buffer is ever filled from the
    // short image.
    size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override {
        EXPECT_LE(count, m_limit) << "read of a size that was not checked";
        return count > m_limit ? 0 : m_inner.ReadAt(offset, buffer, count);
    }

private:
    MemoryByteSource m_inner;
    size_t m_limit;
};

}  // namespace

TEST(ChunkDirectory, ReadsEveryChunkInOrderAndStopsAfterTheEndChunk) {
    const Bytes file = Container({RawChunk(10, 0x13, {'h', 0, 'i', 0}), RawChunk(9, 0x7777, {1, 2, 3}),
                                  RawChunk(6, 0x12), EndChunk(), RawChunk(8, 0x10, {9, 9})});
    MemoryByteSource source(file);
    const std::vector<Chunk> chunks = ReadChunkDirectory(source, file.size());
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].type, 0x13);
    EXPECT_EQ(chunks[0].payload, (Bytes{'h', 0, 'i', 0}));
    EXPECT_EQ(chunks[1].type, 0x7777) << "an unknown chunk is kept for readers to skip";
    EXPECT_EQ(chunks[1].payload, (Bytes{1, 2, 3}));
    EXPECT_EQ(chunks[2].type, 0x12);
    EXPECT_TRUE(chunks[2].payload.empty());
    EXPECT_EQ(chunks[3].type, 0xFFFF);
    // The data area starts right after the end chunk: 20 header bytes plus the chunk sizes
    // 10+9+6+6 give 51. The chunk placed after the end chunk is not counted.
    EXPECT_EQ(DataAreaOffset(chunks), 20u + 10 + 9 + 6 + 6);
}

TEST(ChunkDirectory, WritingBackWhatWasReadGivesTheSameBytes) {
    const std::vector<Chunk> chunks = {{0x13, {'a', 0}}, {0x10, Iota(64, 3)}, {0x4242, {}}, {0x12, Iota(48, 7)},
                                       MakeEndChunk()};
    Bytes file;
    const auto header = BuildHeader();
    file.assign(header.begin(), header.end());
    ByteWriter out(file);
    for (const Chunk& chunk : chunks) AppendChunk(out, chunk);
    EXPECT_EQ(file.size(), DataAreaOffset(chunks));
    // The first chunk's size is 6 plus its 2-byte payload, which is 8. It sits at byte 20, right
    // after the header, and its type follows at byte 24.
    EXPECT_EQ(Get(file, 20, 4), 8u);
    EXPECT_EQ(Get(file, 24, 2), 0x13u);

    MemoryByteSource source(file);
    const std::vector<Chunk> read = ReadChunkDirectory(source, file.size());
    ASSERT_EQ(read.size(), chunks.size());
    Bytes again(header.begin(), header.end());
    ByteWriter againOut(again);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].type, chunks[i].type) << i;
        EXPECT_EQ(read[i].payload, chunks[i].payload) << i;
        AppendChunk(againOut, read[i]);
    }
    EXPECT_EQ(again, file);
}

TEST(ChunkDirectory, DamagedDirectoriesAreFormatErrors) {
    Bytes truncatedPayload = Container({RawChunk(10, 0x13, {'a', 0, 'b', 0}), EndChunk()});
    // Keeping 28 bytes leaves the header and only 8 of the 10 bytes the first chunk claims.
    truncatedPayload.resize(20 + 8);
    Bytes truncatedHeader = Container({RawChunk(10, 0x13, {'a', 0, 'b', 0}), EndChunk()});
    // Keeping 33 bytes leaves the first chunk whole but only 3 of the end chunk's 6 header bytes.
    truncatedHeader.resize(20 + 10 + 3);

    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"chunk size 0", Container({RawChunk(0, 0x13), EndChunk()})},
        {"chunk size 5", Container({RawChunk(5, 0x13), EndChunk()})},
        {"end chunk size 5", Container({RawChunk(5, 0xFFFF)})},
        {"chunk size beyond the file", Container({RawChunk(100, 0x13, {1, 2}), EndChunk()})},
        {"chunk size 0xFFFFFFFF", Container({RawChunk(0xFFFFFFFF, 0x10), EndChunk()})},
        {"end chunk one byte past the end", Container({RawChunk(8, 0x13, {'a', 0}), RawChunk(7, 0xFFFF)})},
        {"missing end chunk", Container({RawChunk(8, 0x13, {'a', 0}), RawChunk(6, 0x12)})},
        {"no chunk at all", Container({})},
        {"payload cut short", truncatedPayload},
        {"chunk header cut short", truncatedHeader},
        {"file shorter than a header", Bytes{'O', 'r'}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadError(c.file), kFormatError) << c.name;
}

TEST(ChunkDirectory, HostileSizesAreRefusedBeforeAnythingIsReadOrAllocated) {
    // The file claims to be far longer than it is: the size field passes the file-length check
    // but not the reader's chunk limit.
    const Bytes file = Container({RawChunk(CF::kMaxChunkSize + 1, 0x13), EndChunk()});
    // Only reads of a chunk header's size are allowed. A stated file length of 2^40 lets the
    // oversized size pass the length check, so the chunk limit alone must stop it.
    LyingSource source(file, CF::kChunkHeaderSize);
    EXPECT_EQ(ThrownFileError([&] { ReadChunkDirectory(source, uint64_t{1} << 40); }), kFormatError);

    // At the limit the chunk is accepted: the read is attempted and comes back short.
    const Bytes atLimit = Container({RawChunk(CF::kMaxChunkSize, 0x13), EndChunk()});
    MemoryByteSource shortSource(atLimit);
    // The stated length is exactly header, chunk and end chunk, so every size check passes. The
    // error must therefore come from the read that returns short.
    EXPECT_EQ(ThrownFileError([&] { ReadChunkDirectory(shortSource, CF::kHeaderSize + CF::kMaxChunkSize + 6); }),
              kFormatError);
}

TEST(ChunkDirectory, ChunkCountIsLimited) {
    auto directory = [](size_t unknownChunks) {
        Bytes file = Container({});
        for (size_t i = 0; i < unknownChunks; ++i) Append(file, RawChunk(6, 0x4000));
        Append(file, EndChunk());
        return file;
    };
    // The end chunk counts toward the limit too. kMaxChunkCount - 1 unknown chunks plus the end
    // chunk reach the limit and are accepted; one more chunk is refused.
    const Bytes atLimit = directory(CF::kMaxChunkCount - 1);
    MemoryByteSource source(atLimit);
    EXPECT_EQ(ReadChunkDirectory(source, atLimit.size()).size(), CF::kMaxChunkCount);
    EXPECT_EQ(ReadError(directory(CF::kMaxChunkCount)), kFormatError);
}

TEST(ChunkDirectory, WriterRefusesAChunkNoReaderWouldAccept) {
    Bytes out;
    ByteWriter writer(out);
    // One payload byte more than the limit allows puts the chunk one byte over kMaxChunkSize. It
    // is refused with nothing written, and without that byte it is written at exactly the limit.
    Chunk tooLarge{0x13, Bytes(CF::kMaxChunkSize - CF::kChunkHeaderSize + 1)};
    EXPECT_EQ(ThrownFileError([&] { AppendChunk(writer, tooLarge); }), 0x1000);
    EXPECT_TRUE(out.empty());
    tooLarge.payload.pop_back();
    AppendChunk(writer, tooLarge);
    EXPECT_EQ(out.size(), CF::kMaxChunkSize);
}
