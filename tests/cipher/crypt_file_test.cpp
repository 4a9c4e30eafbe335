/*
 * Tests CCryptFile with three keyed ECB crypters. On disk a file must hold its content padded with
 * zeros to whole blocks and encrypted, and its reported length must stop at the first zero of the
 * last block. The fixture creates and keys the crypter in SetUp, and OpenFile attaches it to each
 * new CCryptFile before Open, the order every parameterised test follows. Raw bytes read with
 * ReadRaw are compared with ExpectedCiphertext, which encrypts the padded content in one call; in
 * ECB each block is encrypted on its own, so one call gives the same bytes as any series of block
 * writes. Other tests cover odd positions, appending, SetLength rounding, a file cut by another
 * handle, open failure and use without a keyed crypter.
 */
#include "cipher/crypt_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "cipher/create_crypter.h"
#include "support/temp_folder.h"
#include "test_bytes.h"

namespace {

using TestSupport::TempFolder;

// The default for OpenFile: creates the file when needed and opens it for both reading and
// writing.
constexpr unsigned kCreateReadWrite = CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite;

// Content bytes that are never zero, so the logical length is exactly the content's.
Bytes NonZero(size_t size, uint32_t seed) {
    Bytes bytes = PseudoRandomBytes(size, seed);
    // A zero byte becomes 0x5A, and every other byte is kept because OR with 0 changes nothing.
    for (auto& b : bytes) b |= (b == 0) ? 0x5A : 0;
    return bytes;
}

// Example: value 17 with block 16 gives (17 + 15) / 16 * 16 = 32. A value already on a boundary
// stays as it is, and 0 stays 0.
size_t RoundUp(size_t value, size_t block) { return (value + block - 1) / block * block; }

// Reads the file's bytes straight from disk, without the crypter, for comparison with
// ExpectedCiphertext.
Bytes ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One crypter under test: its creating function, the algorithm id, and the key and block lengths
// passed to SetKey.
struct CrypterCase {
    const char* name;
    int (*create)(int, int, CCrypter&);
    int algorithm;
    int keyLength;
    int blockLength;
};

// The settings store's crypter (application instance, AES-128 in ECB) and the current engine's
// ECB crypters with an 8-byte block (Blowfish) and another 16-byte cipher (Camellia).
const CrypterCase kCrypters[] = {
    {"ApplicationAes", &::CreateCrypter, CipherId::kAes, 16, 16},
    {"CurrentEngineBlowfish", &SLTDLibV2::CreateCrypter, CipherId::kBlowfish, 20, 8},
    {"CurrentEngineCamellia", &SLTDLibV2::CreateCrypter, CipherId::kCamellia, 32, 16},
};

class CryptFileTest : public ::testing::TestWithParam<CrypterCase> {
protected:
    // Stops the test if creation or keying is refused. The key is seeded with 99, so every test of
    // a case uses the same key.
    void SetUp() override {
        const CrypterCase& c = GetParam();
        ASSERT_EQ(c.create(c.algorithm, CipherId::kEcb, m_crypter), 0);
        const Bytes key = PseudoRandomBytes(static_cast<size_t>(c.keyLength), 99);
        ASSERT_EQ(m_crypter.SetKey(key.data(), c.keyLength, c.blockLength), 0);
        m_path = m_folder.Join(u"content.dat");
    }

    size_t Block() const { return static_cast<size_t>(GetParam().blockLength); }

    // SetCrypter comes before Open so the file has its crypter from the start. By default the
    // flags create the file and open it for reading and writing.
    std::unique_ptr<CCryptFile> OpenFile(unsigned flags = kCreateReadWrite) {
        auto file = std::make_unique<CCryptFile>();
        file->SetCrypter(&m_crypter);
        file->Open(m_path, flags);
        return file;
    }

    // Sets the logical length first, then writes everything from the start and closes, so the file
    // holds exactly this content.
    void WriteWhole(const Bytes& content) {
        auto file = OpenFile();
        file->SetLength(content.size());
        file->SeekToBegin();
        file->Write(content.data(), content.size());
        file->Close();
    }

    // What the file must hold: the content padded with zeros to whole blocks, encrypted on
    // its own by the crypter.
    Bytes ExpectedCiphertext(Bytes content) {
        // For example, 17 bytes with 16-byte blocks become 32, the last 15 of them zero. The reset
        // argument 1 makes the call start from the crypter's initial state.
        content.resize(RoundUp(content.size(), Block()), 0);
        Bytes out(content.size());
        m_crypter.Encrypt(content.data(), out.data(), content.size(), 1);
        return out;
    }

    Bytes ReadAll(CCryptFile& file, size_t size) {
        // The buffer is 64 bytes longer than the content and filled with 0xEE, which leaves room
        // for the padding of the last block. It is then cut to the count Read returns.
        Bytes out(size + 64, 0xEE);
        file.SeekToBegin();
        out.resize(file.Read(out.data(), out.size()));
        return out;
    }

    TempFolder m_folder;
    CCrypter m_crypter;
    std::u16string m_path;
};

TEST_P(CryptFileTest, PhysicalAndLogicalLengthsAroundBlockBoundaries) {
    const size_t b = Block();
    // Sizes around one and two block boundaries, plus 31, 32 and five blocks and three bytes. With
    // 8-byte blocks that is 0, 1, 7, 8, 9, 15, 16, 17, 31, 32 and 43.
    for (size_t size : {size_t{0}, size_t{1}, b - 1, b, b + 1, 2 * b - 1, 2 * b, 2 * b + 1, size_t{31}, size_t{32}, 5 * b + 3}) {
        SCOPED_TRACE(size);
        const Bytes content = NonZero(size, static_cast<uint32_t>(size));
        WriteWhole(content);
        // For size 0, RoundUp gives 0, so the file on disk must be empty.
        EXPECT_EQ(ReadRaw(std::filesystem::path(m_folder.Join(u"content.dat"))), ExpectedCiphertext(content));

        auto file = OpenFile(CFile::modeRead | CFile::shareDenyWrite);
        // The length equals the size because NonZero content has no zero. The first zero of the
        // last block is therefore the first padding byte, and when the size ends on a boundary
        // there is none.
        EXPECT_EQ(file->GetLength(), size);
        // Reading more than there is delivers the content and the zero padding of its last block.
        Bytes expected = content;
        expected.resize(RoundUp(size, b), 0);
        EXPECT_EQ(ReadAll(*file, size), expected);
    }
}

TEST_P(CryptFileTest, LogicalLengthEndsAtTheFirstZeroOfTheLastBlock) {
    const size_t b = Block();
    const struct {
        size_t size;
        std::vector<size_t> zeros;  // positions of zero bytes in otherwise non-zero content
        size_t logical;
    } cases[] = {
        {2 * b, {b + 3}, b + 3},                 // a zero inside the last block cuts there
        {2 * b, {b}, b},                         // at its first byte
        {2 * b, {2 * b - 1}, 2 * b - 1},         // at its last byte
        {2 * b - 2, {b + 1, b + 4}, b + 1},      // the first of several
        {2 * b + 5, {3, b - 1}, 2 * b + 5},      // zeros in earlier blocks do not count
        {b, {0}, 0},                             // a one-block content starting with zero
    };
    // Trace with 16-byte blocks: size 32 with a zero at 19 reports 19. For size 37 with zeros at 3
    // and 15, the last block starts at 32 and its first zero is the padding at 37.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logical);
        Bytes content = NonZero(c.size, 5);
        // The zeros are placed after NonZero has run, since NonZero would otherwise have replaced
        // them.
        for (size_t z : c.zeros) content[z] = 0;
        WriteWhole(content);
        auto file = OpenFile(CFile::modeRead);
        EXPECT_EQ(file->GetLength(), c.logical);
    }
}

TEST_P(CryptFileTest, GetLengthKeepsThePosition) {
    const Bytes content = NonZero(3 * Block() + 1, 11);
    WriteWhole(content);
    auto file = OpenFile(CFile::modeRead);
    // Reading 5 bytes first means the position is not at the start when GetLength runs. The next
    // read must then continue at byte 5.
    Bytes head(5);
    ASSERT_EQ(file->Read(head.data(), head.size()), 5u);
    EXPECT_EQ(file->GetLength(), content.size());
    Bytes next(3);
    ASSERT_EQ(file->Read(next.data(), next.size()), 3u);
    EXPECT_EQ(next, Bytes(content.begin() + 5, content.begin() + 8));
}

TEST_P(CryptFileTest, AppendsInSeveralPiecesReadBackWhole) {
    const size_t b = Block();
    const Bytes content = NonZero(200, 21);
    auto file = OpenFile();
    size_t written = 0;
    // The pieces add up to 6b + 44: 140 bytes with 16-byte blocks and 92 with 8, both within the
    // 200 available. They include a zero-length write and pieces that end inside a block or cross
    // one.
    for (size_t piece : {size_t{1}, b - 1, size_t{3}, b, b + 1, size_t{0}, 2 * b + 5, size_t{7}, size_t{29}}) {
        SCOPED_TRACE(written);
        file->Write(content.data() + written, piece);
        written += piece;
        // After each append, the logical length equals all bytes written so far.
        EXPECT_EQ(file->GetLength(), written);
    }
    file->Close();
    const Bytes expected(content.begin(), content.begin() + static_cast<ptrdiff_t>(written));
    EXPECT_EQ(ReadRaw(std::filesystem::path(m_folder.Join(u"content.dat"))), ExpectedCiphertext(expected));

    // Reopened for reading, the file must give back the appended content followed by the zero
    // padding of its last block.
    file = OpenFile(CFile::modeRead);
    Bytes padded = expected;
    padded.resize(RoundUp(written, b), 0);
    EXPECT_EQ(ReadAll(*file, written), padded);
}

TEST_P(CryptFileTest, ReadsFromOddPositions) {
    const size_t b = Block();
    const Bytes content = NonZero(4 * b + 3, 31);
    WriteWhole(content);
    Bytes padded = content;
    padded.resize(RoundUp(content.size(), b), 0);

    auto file = OpenFile(CFile::modeRead);
    // Example with 16-byte blocks: 67 bytes of content pad to 80, so start 79 with count 5 expects
    // 1 byte, the last padding zero.
    for (size_t start : {size_t{1}, b - 1, b, b + 1, 3 * b + 2, padded.size() - 1}) {
        for (size_t count : {size_t{1}, size_t{5}, b, 2 * b + 3, size_t{500}}) {
            SCOPED_TRACE(std::to_string(start) + "+" + std::to_string(count));
            // Reach `start` with reads, as a caller of this class can.
            file->SeekToBegin();
            Bytes skipped(start);
            ASSERT_EQ(file->Read(skipped.data(), start), start);
            // Filled with 0xEE so that any byte written past the returned count shows up.
            Bytes out(count, 0xEE);
            const size_t expectedCount = std::min(count, padded.size() - start);
            ASSERT_EQ(file->Read(out.data(), count), expectedCount);
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<ptrdiff_t>(expectedCount), padded.begin() + static_cast<ptrdiff_t>(start)));
            EXPECT_TRUE(std::all_of(out.begin() + static_cast<ptrdiff_t>(expectedCount), out.end(), [](uint8_t x) { return x == 0xEE; }));
            // The position moved past the bytes delivered.
            Bytes following(1);
            // One more byte must follow from where the last read stopped, or none when it stopped
            // at the physical end.
            const size_t more = file->Read(following.data(), 1);
            if (start + expectedCount < padded.size()) {
                ASSERT_EQ(more, 1u);
                EXPECT_EQ(following[0], padded[start + expectedCount]);
            } else {
                EXPECT_EQ(more, 0u);
            }
        }
    }
}

TEST_P(CryptFileTest, WritingInsideABlockKeepsItsOtherBytes) {
    const size_t b = Block();
    Bytes content = NonZero(3 * b + 2, 41);
    WriteWhole(content);
    auto file = OpenFile(CFile::modeReadWrite);
    // Reading b + 3 bytes leaves the position three bytes into the second block, so the 3-byte
    // patch stays inside that block.
    Bytes skipped(b + 3);
    ASSERT_EQ(file->Read(skipped.data(), skipped.size()), skipped.size());
    const Bytes patch = {0x11, 0x22, 0x33};
    file->Write(patch.data(), patch.size());
    // Applies the same patch to the reference content, so the raw file must match the ciphertext
    // of the whole patched content.
    std::copy(patch.begin(), patch.end(), content.begin() + static_cast<ptrdiff_t>(b + 3));
    // The position is just after the patch.
    Bytes next(2);
    ASSERT_EQ(file->Read(next.data(), 2), 2u);
    EXPECT_EQ(next, Bytes(content.begin() + static_cast<ptrdiff_t>(b + 6), content.begin() + static_cast<ptrdiff_t>(b + 8)));
    file->Close();
    EXPECT_EQ(ReadRaw(std::filesystem::path(m_folder.Join(u"content.dat"))), ExpectedCiphertext(content));
}

TEST_P(CryptFileTest, RewritingShorterContentLeavesNoOldBytesInThePadding) {
    // The settings store's save: open without truncating, set the new length, write from the
    // start. The old content's bytes must not reappear after the new end.
    const size_t b = Block();
    // The old content is six blocks and the new one two blocks and three bytes, so the new last
    // block's padding covers bytes that held old content.
    WriteWhole(NonZero(6 * b, 51));
    const Bytes shorter = NonZero(2 * b + 3, 52);
    {
        // modeNoTruncate keeps the old file, so only SetLength and the writes can remove the old
        // bytes. The handle is released at the end of this scope, before the raw read.
        auto file = OpenFile(CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite);
        file->SetLength(shorter.size());
        file->SeekToBegin();
        file->Write(shorter.data(), shorter.size());
    }
    EXPECT_EQ(ReadRaw(std::filesystem::path(m_folder.Join(u"content.dat"))), ExpectedCiphertext(shorter));
    auto file = OpenFile(CFile::modeRead);
    EXPECT_EQ(file->GetLength(), shorter.size());
}

TEST_P(CryptFileTest, SetLengthRoundsUpToWholeBlocks) {
    const size_t b = Block();
    auto file = OpenFile();
    // Each length is set, the file closed and its size on disk checked. For example, b + 1 gives
    // 2b, and the final 0 gives an empty file.
    for (uint64_t length : {uint64_t{1}, uint64_t{b}, uint64_t{b + 1}, uint64_t{3 * b - 1}, uint64_t{0}}) {
        SCOPED_TRACE(length);
        file->SetLength(length);
        file->Close();
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(m_folder.Join(u"content.dat"))), RoundUp(length, b));
        file = OpenFile(CFile::modeReadWrite);
    }
    EXPECT_EQ(file->GetLength(), 0u);
}

TEST_P(CryptFileTest, ReadAfterAnotherHandleCutTheFileDeliversNothing) {
    const size_t b = Block();
    WriteWhole(NonZero(3 * b, 61));
    // Both handles are opened with shareDenyNone. The reader is left at 2b + 1, inside the third
    // block.
    auto reader = OpenFile(CFile::modeRead | CFile::shareDenyNone);
    Bytes skipped(2 * b + 1);
    ASSERT_EQ(reader->Read(skipped.data(), skipped.size()), skipped.size());
    {
        auto cutter = OpenFile(CFile::modeReadWrite | CFile::shareDenyNone);
        // Cuts the file to one block, which puts the reader's position past the new end. Its next
        // Read must return 0 and leave the buffer's 0xEE untouched.
        cutter->SetLength(b);
    }
    Bytes out(8, 0xEE);
    EXPECT_EQ(reader->Read(out.data(), out.size()), 0u);
    EXPECT_EQ(out, Bytes(8, 0xEE));
}

// The name generator names each instance after its CrypterCase.
INSTANTIATE_TEST_SUITE_P(CryptFile, CryptFileTest, ::testing::ValuesIn(kCrypters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CryptFile, OpenFailureThrowsTheFileException) {
    TempFolder folder;
    CCrypter crypter;
    ASSERT_EQ(CreateCrypter(CipherId::kAes, CipherId::kEcb, crypter), 0);
    CCryptFile file;
    file.SetCrypter(&crypter);
    // A path in a fresh folder where no file was ever created. Open must throw a CFileException
    // carrying fileNotFound, the OS error the test expects, and this same path.
    const auto path = folder.Join(u"missing.dat");
    try {
        file.Open(path, CFile::modeRead | CFile::shareDenyWrite);
        FAIL() << "opening a missing file succeeded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_lOsError, 2);
        EXPECT_EQ(e.m_strFileName, path);
    }
}

TEST(CryptFile, UseWithoutAKeyedCrypterIsRefused) {
    TempFolder folder;
    const Bytes existing = NonZero(16, 71);
    CCrypter empty;  // no cipher yet
    CCrypter unkeyed;
    ASSERT_EQ(CreateCrypter(CipherId::kAes, CipherId::kEcb, unkeyed), 0);
    // A null crypter, one with no cipher, and one created but never keyed. With each of them,
    // every file operation must throw std::logic_error.
    for (CCrypter* crypter : {static_cast<CCrypter*>(nullptr), &empty, &unkeyed}) {
        // The file is rewritten before each case and must still hold exactly these 16 bytes after
        // the refused calls.
        std::ofstream(std::filesystem::path(folder.Join(u"x.dat")), std::ios::binary).write(reinterpret_cast<const char*>(existing.data()), 16);
        CCryptFile file;
        file.SetCrypter(crypter);
        file.Open(folder.Join(u"x.dat"), CFile::modeReadWrite);
        uint8_t byte = 1;
        EXPECT_THROW(file.Write(&byte, 1), std::logic_error);
        EXPECT_THROW(file.Read(&byte, 1), std::logic_error);
        EXPECT_THROW(file.GetLength(), std::logic_error);
        EXPECT_THROW(file.SetLength(1), std::logic_error);
        file.Close();
        EXPECT_EQ(ReadRaw(std::filesystem::path(folder.Join(u"x.dat"))), existing);
    }
}

}  // namespace
