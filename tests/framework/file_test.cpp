/*
 * Tests CFile and CFileException: which open flags create, truncate or keep a file, how reads,
 * writes, seeks and length changes move the position, and how failures are reported. A failure is
 * reported either as a false return from Open that fills an optional error record, or as a
 * CFileException thrown by the constructor and the I/O methods. Each record carries a cause, the
 * Windows error number and the path involved. The last test pins the mapping from Windows error
 * numbers to causes that the other tests' expected numbers follow. Every test works inside its own
 * TempFolder, so files never leak between tests.
 */
#include "framework/file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using TestSupport::TempFolder;

// Bytes count up from `start` and wrap past 255; Pattern(20, 0x41) gives 'A' through 'T'.
std::vector<uint8_t> Pattern(size_t size, uint8_t start = 1) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

// Runs `operation` and returns the CFileException it throws (failing when it throws none).
template <typename Operation>
CFileException CatchFileException(Operation operation) {
    try {
        operation();
    } catch (const CFileException& e) {
        return e;
    }
    // Reached only when `operation` returned normally; the default record lets the caller's field
    // checks run on and fail too.
    ADD_FAILURE() << "no CFileException was thrown";
    return CFileException();
}

// `cause` and `osError` are read only when `opens` is false, and `content` only when it is true.
struct OpenCase {
    const char* name;
    bool exists;          // the file exists with "existing" before the open
    unsigned flags;
    bool opens;
    int cause;            // when it does not open
    int32_t osError;      // when it does not open
    const char* content;  // the file's content after open and close, when it opens
};

class OpenFlags : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFlags, CreateTruncateAndAccessFollowTheFlags) {
    const OpenCase& c = GetParam();
    TempFolder folder;
    const auto path = folder.Join(u"target.bin");
    // Eight bytes, so a truncating open shows as length 0 rather than 8.
    if (c.exists) TestSupport::WriteFileBytes(folder.Join(u"target.bin"), "existing");

    CFile file;
    CFileException error;
    ASSERT_EQ(file.Open(path, c.flags, &error), c.opens);
    if (!c.opens) {
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.osError);
        EXPECT_EQ(error.m_strFileName, path);
        // A failed open must neither create nor remove the file.
        EXPECT_EQ(TestSupport::Exists(folder.Join(u"target.bin")), c.exists);
        return;
    }
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(file.GetPosition(), 0u);
    // Length is read through the open handle before Close, so truncation done by Open itself is
    // what is seen.
    EXPECT_EQ(file.GetLength(), std::string(c.content).size());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(TestSupport::ReadFileBytes(folder.Join(u"target.bin")), c.content);
}

// kKeep creates a missing file but keeps an existing one's content, unlike plain kCreate.
constexpr unsigned kCreate = CFile::modeCreate;
constexpr unsigned kKeep = CFile::modeCreate | CFile::modeNoTruncate;

// The name function turns each case's `name` into its test name, so names must stay unique
// identifiers. The last two cases pass bit values the names say select no access or share mode;
// they expect a generic cause with error 87, and the second shows that even modeCreate then makes
// no file.
INSTANTIATE_TEST_SUITE_P(
    File, OpenFlags,
    ::testing::Values(
        OpenCase{"MissingRead", false, CFile::modeRead, false, CFileException::fileNotFound, 2, ""},
        OpenCase{"MissingWrite", false, CFile::modeWrite | CFile::shareDenyWrite, false, CFileException::fileNotFound, 2, ""},
        OpenCase{"MissingCreate", false, kCreate | CFile::modeWrite, true, 0, 0, ""},
        OpenCase{"MissingCreateNoTruncate", false, kKeep | CFile::modeReadWrite | CFile::shareDenyWrite, true, 0, 0, ""},
        OpenCase{"ExistingRead", true, CFile::modeRead | CFile::shareDenyWrite, true, 0, 0, "existing"},
        OpenCase{"ExistingWriteWithoutCreateKeeps", true, CFile::modeWrite, true, 0, 0, "existing"},
        OpenCase{"ExistingCreateTruncates", true, kCreate | CFile::modeReadWrite | CFile::shareDenyWrite, true, 0, 0, ""},
        OpenCase{"ExistingCreateNoTruncateKeeps", true, kKeep | CFile::modeWrite | CFile::shareExclusive, true, 0, 0, "existing"},
        OpenCase{"NoInheritAndDenyNone", true, CFile::modeReadWrite | CFile::shareDenyNone | CFile::modeNoInherit, true, 0, 0, "existing"},
        OpenCase{"NoTruncateWithoutCreateOpensExisting", true, CFile::modeNoTruncate | CFile::modeRead, true, 0, 0, "existing"},
        OpenCase{"NoTruncateWithoutCreateDoesNotCreate", false, CFile::modeNoTruncate | CFile::modeWrite, false, CFileException::fileNotFound, 2, ""},
        OpenCase{"AccessBitsNameNoMode", true, 0x3u, false, CFileException::generic, 87, ""},
        OpenCase{"ShareBitsNameNoMode", false, kCreate | CFile::modeWrite | 0x50u, false, CFileException::generic, 87, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each failing path is checked twice, through Open with a record and through the throwing
// constructor, which must agree on cause, number and path. A path with an embedded NUL fails with
// 123 instead of being cut short.
TEST(File, OpenFailuresReportCausePathAndWindowsError) {
    TempFolder folder;
    struct Case {
        std::u16string path;
        unsigned flags;
        int cause;
        int32_t osError;
    } cases[] = {
        {folder.Join(u"missing.txt"), CFile::modeRead, CFileException::fileNotFound, 2},
        {folder.Join(u"no-such-folder") + u"/file.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, 3},
        {folder.Path(), CFile::modeRead, CFileException::accessDenied, 5},
        {folder.Join(u"cut") + std::u16string(1, u'\0') + u"off", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, 123},
        {u"", CFile::modeRead, CFileException::badPath, 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.osError);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.osError);
        EXPECT_EQ(error.m_strFileName, c.path);
        // The constructor form throws the same record.
        const CFileException thrown = CatchFileException([&] { CFile opened(c.path, c.flags); });
        EXPECT_EQ(thrown.m_cause, c.cause);
        EXPECT_EQ(thrown.m_lOsError, c.osError);
        EXPECT_EQ(thrown.m_strFileName, c.path);
    }
    // The path cut at the NUL was not created either.
    EXPECT_FALSE(TestSupport::Exists(folder.Join(u"cut")));
}

// Without an error record a failed Open returns false and does not throw. Opening an already open
// CFile fails with 87, keeps the first path and creates nothing.
TEST(File, OpenWithoutErrorRecordAndOpeningTwice) {
    TempFolder folder;
    CFile file;
    EXPECT_FALSE(file.Open(folder.Join(u"missing"), CFile::modeRead));
    ASSERT_TRUE(file.Open(folder.Join(u"a"), CFile::modeCreate | CFile::modeWrite));
    CFileException error;
    EXPECT_FALSE(file.Open(folder.Join(u"b"), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_lOsError, 87);
    EXPECT_EQ(file.GetFilePath(), folder.Join(u"a"));
    EXPECT_FALSE(TestSupport::Exists(folder.Join(u"b")));
}

TEST(File, NamesOutsideAsciiRoundTrip) {
    TempFolder folder;
    // The name holds characters beyond the Basic Multilingual Plane (a surrogate pair), so the
    // round trip covers full UTF-16 conversion.
    const std::u16string name = u"\u8a2d\u5b9a\u30d5\u30a1\u30a4\u30eb \u00e9\U0001F600.dat";
    {
        CFile file(folder.Join(name), CFile::modeCreate | CFile::modeWrite);
        file.Write("abc", 3);
    }
    EXPECT_EQ(TestSupport::ReadFileBytes(folder.Join(name)), "abc");
}

TEST(File, WriteSeekAndReadBack) {
    TempFolder folder;
    const auto data = Pattern(100);
    CFile file(folder.Join(u"data.bin"), CFile::modeCreate | CFile::modeReadWrite);
    file.Write(data.data(), data.size());
    EXPECT_EQ(file.GetPosition(), 100u);
    EXPECT_EQ(file.GetLength(), 100u);

    struct SeekCase {
        int64_t offset;
        CFile::SeekPosition from;
        uint64_t position;
    } seeks[] = {
        {10, CFile::begin, 10}, {5, CFile::current, 15}, {-7, CFile::current, 8},
        {-1, CFile::end, 99},   {0, CFile::end, 100},    {0, CFile::begin, 0},
    };
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.position);
        EXPECT_EQ(file.Seek(s.offset, s.from), s.position);
        EXPECT_EQ(file.GetPosition(), s.position);
        uint8_t byte = 0;
        const size_t got = file.Read(&byte, 1);
        if (s.position < data.size()) {
            ASSERT_EQ(got, 1u);
            EXPECT_EQ(byte, data[s.position]);
        } else {
            EXPECT_EQ(got, 0u);
        }
        file.Seek(static_cast<int64_t>(s.position), CFile::begin);
    }

    // Reading across the end delivers what there is, then nothing; the position stops at the end.
    file.Seek(90, CFile::begin);
    std::vector<uint8_t> buffer(32, 0xEE);
    // From 90, a 32-byte read delivers only the last 10 bytes, and buffer[10] keeps 0xEE, so
    // nothing was written past them.
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 10u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 10, data.begin() + 90));
    EXPECT_EQ(buffer[10], 0xEE);
    EXPECT_EQ(file.GetPosition(), 100u);
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0u);

    // Overwrite in the middle, beyond the end (the gap reads as zeros), then check it all.
    file.Seek(50, CFile::begin);
    file.Write("XY", 2);
    file.SeekToEnd();
    // Seeking 4 past the end (100) to 104 and writing one byte makes the length 105, with bytes
    // 100 to 103 reading as zero.
    file.Seek(4, CFile::current);
    file.Write("Z", 1);
    EXPECT_EQ(file.GetLength(), 105u);
    file.SeekToBegin();
    std::vector<uint8_t> all(200);
    ASSERT_EQ(file.Read(all.data(), all.size()), 105u);
    auto expected = data;
    expected[50] = 'X';
    expected[51] = 'Y';
    expected.resize(105);  // the gap of four bytes is zero
    expected[104] = 'Z';
    all.resize(105);
    EXPECT_EQ(all, expected);
}

// All three targets land one byte before the start: begin-1, 4-5 from current, and 10-11 from the
// end. Each throws badSeek with 131 and leaves the position at 4.
TEST(File, SeekBeforeStartThrowsBadSeekAndKeepsPosition) {
    TempFolder folder;
    CFile file(folder.Join(u"seek.bin"), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    file.Seek(4, CFile::begin);
    const std::pair<int64_t, CFile::SeekPosition> cases[] = {{-1, CFile::begin}, {-5, CFile::current}, {-11, CFile::end}};
    for (const auto& [offset, from] : cases) {
        const CFileException e = CatchFileException([&] { file.Seek(offset, from); });
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
        EXPECT_EQ(e.m_lOsError, 131);
        EXPECT_EQ(e.m_strFileName, file.GetFilePath());
        EXPECT_EQ(file.GetPosition(), 4u);
    }
}

// Steps act on the same file in order: the position follows the new length whether it grows or
// shrinks. Because the length was first cut to 0, growing it back to 33 gives all zeros.
TEST(File, SetLengthGrowsWithZerosShrinksAndMovesThePosition) {
    TempFolder folder;
    CFile file(folder.Join(u"len.bin"), CFile::modeCreate | CFile::modeReadWrite);
    const auto data = Pattern(20, 0x41);
    file.Write(data.data(), data.size());
    file.Seek(3, CFile::begin);

    struct Step {
        uint64_t length;
        size_t kept;  // bytes of `data` still at the start
    } steps[] = {{64, 20}, {7, 7}, {0, 0}, {33, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.length);
        file.SetLength(step.length);
        EXPECT_EQ(file.GetLength(), step.length);
        EXPECT_EQ(file.GetPosition(), step.length);
        file.SeekToBegin();
        std::vector<uint8_t> content(100, 0xEE);
        // Every step length is within the 100-byte buffer, so one read returns the whole file.
        ASSERT_EQ(file.Read(content.data(), content.size()), step.length);
        for (size_t i = 0; i < step.length; ++i) {
            EXPECT_EQ(content[i], i < step.kept ? data[i] : 0) << "at " << i;
        }
    }
}

// A file opened only for reading refuses a write with accessDenied (5) and keeps its content.
TEST(File, ReadOnlyFileRefusesWritingAndLengthChanges) {
    TempFolder folder;
    TestSupport::WriteFileBytes(folder.Join(u"ro.bin"), "keep");
    CFile file(folder.Join(u"ro.bin"), CFile::modeRead | CFile::shareDenyWrite);
    const CFileException write = CatchFileException([&] { file.Write("x", 1); });
    EXPECT_EQ(write.m_cause, CFileException::accessDenied);
    EXPECT_EQ(write.m_lOsError, 5);
    EXPECT_EQ(write.m_strFileName, folder.Join(u"ro.bin"));
    // Windows says access denied here too; Wine says invalid parameter, so only the refusal
    // itself is checked.
    const CFileException setLength = CatchFileException([&] { file.SetLength(1); });
    EXPECT_NE(setLength.m_cause, CFileException::none);
    EXPECT_EQ(setLength.m_strFileName, folder.Join(u"ro.bin"));
    file.Close();
    EXPECT_EQ(TestSupport::ReadFileBytes(folder.Join(u"ro.bin")), "keep");
}

// After Close, every operation throws invalidFile with 6 rather than touching the file, and the
// data flushed before closing stays.
TEST(File, ClosedFileThrowsInvalidHandle) {
    TempFolder folder;
    CFile file(folder.Join(u"closed.bin"), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("abc", 3);
    file.Flush();
    file.Close();
    file.Close();  // closing twice is harmless
    uint8_t byte = 0;
    // Each operation is wrapped as a std::function so a single loop can check them all.
    const std::function<void()> operations[] = {
        [&] { file.Read(&byte, 1); },  [&] { file.Write("x", 1); }, [&] { file.Seek(0, CFile::begin); },
        [&] { file.GetPosition(); },   [&] { file.GetLength(); },   [&] { file.SetLength(0); },
    };
    for (const auto& operation : operations) {
        const CFileException e = CatchFileException(operation);
        EXPECT_EQ(e.m_cause, CFileException::invalidFile);
        EXPECT_EQ(e.m_lOsError, 6);
    }
    EXPECT_EQ(TestSupport::ReadFileBytes(folder.Join(u"closed.bin")), "abc");
}

// The exclusive reopen succeeds only if the scoped CFile's destructor released its handle.
TEST(File, DestructorClosesSoTheFileCanBeReopenedExclusively) {
    TempFolder folder;
    const auto path = folder.Join(u"x.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        file.Write("12345", 5);
    }
    CFile again(path, CFile::modeReadWrite | CFile::shareExclusive);
    EXPECT_EQ(again.GetLength(), 5u);
}

// Several numbers share a cause: 39 and 112 give diskFull, 183 gives accessDenied, and 0 and 87
// give generic. ThrowOsError keeps the given number and path in the thrown record.
TEST(FileException, CausesForWindowsErrors) {
    const std::pair<uint32_t, int> cases[] = {
        {2, CFileException::fileNotFound},    {3, CFileException::badPath},
        {4, CFileException::tooManyOpenFiles}, {5, CFileException::accessDenied},
        {32, CFileException::sharingViolation}, {33, CFileException::lockViolation},
        {38, CFileException::endOfFile},       {39, CFileException::diskFull},
        {112, CFileException::diskFull},       {131, CFileException::badSeek},
        {183, CFileException::accessDenied},   {206, CFileException::badPath},
        {0, CFileException::generic},          {31, CFileException::hardIO},
        {87, CFileException::generic},
    };
    for (const auto& [osError, cause] : cases) {
        EXPECT_EQ(CFileException::OsErrorToException(osError), cause) << osError;
        const CFileException e = CatchFileException([&] { CFileException::ThrowOsError(osError, u"p"); });
        EXPECT_EQ(e.m_cause, cause);
        EXPECT_EQ(e.m_lOsError, static_cast<int32_t>(osError));
        EXPECT_EQ(e.m_strFileName, u"p");
    }
}

}  // namespace
