/*
 * Tests CFileW, the file handle class. It checks how the open flags decide between creating,
 * truncating and keeping a file, and how failures are reported: through a CFileExceptionW that
 * Open fills in, or one that the constructor throws. It also covers reads, writes, seeks, length
 * changes, positional transfers and file times. Each test uses its own TempFolder and checks
 * results both through CFileW and by reading the file back with the TestSupport helpers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"
#include "platform/os_error.h"
#include "support/temp_folder.h"

namespace {

using SLTDLibV2::FileTime;
using SLTDLibV2::MFCEx::CFileExceptionW;
using SLTDLibV2::MFCEx::CFileW;
using TestSupport::TempFolder;
namespace WinError = Platform::WinError;

// Creates or truncates the file, opens it for reading and writing, and denies other openers write
// access.
constexpr uint32_t kContainerWrite = CFileW::modeCreate | CFileW::modeReadWrite | CFileW::shareDenyWrite;  // 0x1022
// Read access, with write access denied to other openers.
constexpr uint32_t kSourceRead = CFileW::modeRead | CFileW::shareDenyWrite;                                // 0x20

TEST(FileW, OpenModesCreateTruncateOrKeep) {
    struct Case {
        const char* label;
        bool existsBefore;
        bool inMissingFolder;
        uint32_t flags;
        uint32_t osError;  // 0: opens
        std::string contentAfter;
    };
    // modeCreate alone truncates an existing file, and adding modeNoTruncate keeps its content.
    // modeCreateNew fails with kFileExists on an existing file and leaves it intact. Without
    // modeCreate, a missing file gives kFileNotFound.
    const Case cases[] = {
        {"read existing", true, false, kSourceRead, 0, "abcdef"},
        {"read-write existing", true, false, CFileW::modeReadWrite, 0, "abcdef"},
        {"read missing", false, false, kSourceRead, WinError::kFileNotFound, ""},
        {"write missing without create", false, false, CFileW::modeWrite, WinError::kFileNotFound, ""},
        {"create truncates", true, false, kContainerWrite, 0, ""},
        {"create makes", false, false, kContainerWrite, 0, ""},
        {"create without truncation keeps", true, false, kContainerWrite | CFileW::modeNoTruncate, 0, "abcdef"},
        {"create without truncation makes", false, false, kContainerWrite | CFileW::modeNoTruncate, 0, ""},
        {"create in missing folder", false, true, kContainerWrite, WinError::kPathNotFound, ""},
        {"create new makes", false, false, kContainerWrite | CFileW::modeCreateNew, 0, ""},
        {"create new leaves existing", true, false, kContainerWrite | CFileW::modeCreateNew, WinError::kFileExists,
         "abcdef"},
        {"create new in missing folder", false, true, kContainerWrite | CFileW::modeCreateNew, WinError::kPathNotFound,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::u16string path = c.inMissingFolder ? folder.Join(u"missing") + Platform::kPathSeparator + u"a.bin"
                                                      : folder.Join(u"a.bin");
        if (c.existsBefore) TestSupport::WriteFileBytes(path, "abcdef");

        CFileW file;
        // On failure Open fills in this exception and returns false instead of throwing.
        CFileExceptionW error;
        const bool opened = file.Open(path, c.flags, &error);
        // ASSERT stops the case if success and failure disagree, so the branches below can rely on
        // the outcome.
        ASSERT_EQ(opened, c.osError == 0);
        if (opened) {
            EXPECT_TRUE(file.IsOpen());
            EXPECT_EQ(file.GetFilePath(), path);
            EXPECT_EQ(file.GetLength(), c.contentAfter.size());
            file.Close();
            EXPECT_FALSE(file.IsOpen());
            // The content is compared after Close, so the check reads what actually reached the
            // file.
            EXPECT_EQ(TestSupport::ReadFileBytes(path), c.contentAfter);
        } else {
            EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(c.osError));
            EXPECT_EQ(error.m_cause, CFileExceptionW::OsErrorToCause(error.m_lOsError));
            EXPECT_EQ(error.m_strFileName, path);
            EXPECT_FALSE(file.IsOpen());
            if (c.existsBefore) {
                EXPECT_EQ(TestSupport::ReadFileBytes(path), c.contentAfter);
            } else {
                // A failed open must not create the file as a side effect.
                EXPECT_FALSE(TestSupport::Exists(path));
            }
        }
    }
}

TEST(FileW, ThrowingConstructorNamesTheMissingFile) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"存在しない.lock");
    try {
        // The constructor opens the file at once and throws on failure, so a missing file never
        // yields a constructed object.
        CFileW file(path, kSourceRead);
        FAIL() << "opened a missing file";
    } catch (const CFileExceptionW& error) {
        EXPECT_EQ(error.m_lOsError, 2);
        EXPECT_EQ(error.m_cause, CFileExceptionW::fileNotFound);
        EXPECT_EQ(error.m_strFileName, path);
    }
}

TEST(FileW, RelativePathIsMadeAbsolute) {
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(folder.Path()));
    std::u16string opened;
    {
        // Opened by a relative name while the temp folder is current; GetFilePath must return the
        // absolute path built from it.
        CFileW file(u"rel.bin", kContainerWrite);
        // The braces close the file before the working folder is changed back.
        opened = file.GetFilePath();
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(opened, folder.Join(u"rel.bin"));
    EXPECT_TRUE(TestSupport::Exists(folder.Join(u"rel.bin")));
}

TEST(FileW, ReadingPastTheEndReturnsFewerBytes) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"ten.bin");
    TestSupport::WriteFileBytes(path, "0123456789");
    CFileW file(path, kSourceRead);
    char buffer[16] = {};
    // Read returns the count actually read: 10 of the 16 bytes asked for, then 0 at the end of the
    // file, with no exception.
    ASSERT_EQ(file.Read(buffer, sizeof buffer), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    // Seek returns the new position. From offset 8 only '89' remains, so the read gives 2 bytes.
    EXPECT_EQ(file.Seek(8, CFileW::begin), 8u);
    ASSERT_EQ(file.Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
}

TEST(FileW, SeekMovesFromEachOrigin) {
    TempFolder folder;
    CFileW file(folder.Join(u"s.bin"), kContainerWrite);
    // Write leaves the position at the end of the written data, which is 11 here.
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    struct Step {
        int64_t offset;
        uint32_t from;
        uint64_t position;
        const char* nextThree;
    };
    // Each step reads three bytes, so "current" continues from three past the last position.
    const Step steps[] = {
        {0, CFileW::begin, 0, "hel"}, {6, CFileW::begin, 6, "wor"}, {-5, CFileW::end, 6, "wor"},
        {-4, CFileW::current, 5, " wo"}, {1, CFileW::current, 9, "ld"}, {-11, CFileW::end, 0, "hel"},
    };
    // Traced through the steps: {-5, end} goes to 11 - 5 = 6, and reading 'wor' moves the position
    // to 9, so {-4, current} lands on 5. After ' wo' the position is 8, so {1, current} gives 9,
    // where only 'ld' remains.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nextThree);
        EXPECT_EQ(file.Seek(step.offset, step.from), step.position);
        char buffer[3] = {};
        const uint32_t got = file.Read(buffer, 3);
        // The string is built from the count actually read, since one step gets only two bytes.
        EXPECT_EQ(std::string(buffer, got), step.nextThree);
    }
    try {
        // Seeking before the start throws kNegativeSeek with cause badSeek, and this exception
        // carries no file name.
        file.Seek(-1, CFileW::begin);
        FAIL() << "seek before the start";
    } catch (const CFileExceptionW& error) {
        EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(Platform::WinError::kNegativeSeek));
        EXPECT_EQ(error.m_cause, CFileExceptionW::badSeek);
        EXPECT_TRUE(error.m_strFileName.empty());
    }
}

// Allocate must leave the same file as SetLength, with the room reserved beforehand.
TEST(FileW, SetLengthAndAllocateExtendWithZerosAndCut) {
    for (const bool allocate : {false, true}) {
        SCOPED_TRACE(allocate ? "Allocate" : "SetLength");
        // setLength picks the call for the current pass, so the steps below stay identical for
        // both.
        const auto setLength = [&](CFileW& file, uint64_t length) {
            if (allocate) {
                file.Allocate(length);
            } else {
                file.SetLength(length);
            }
        };
        TempFolder folder;
        const std::u16string path = folder.Join(u"len.bin");
        {
            CFileW file(path, kContainerWrite);
            file.Write("hello world", 11);
            setLength(file, 20);
            EXPECT_EQ(file.GetLength(), 20u);
            // After extending from 11 to 20 bytes the position is 20, and the nine added bytes
            // read back as zeros.
            EXPECT_EQ(file.GetPosition(), 20u);
            file.Close();
        }
        EXPECT_EQ(TestSupport::ReadFileBytes(path), std::string("hello world") + std::string(9, '\0'));
        {
            CFileW file(path, CFileW::modeReadWrite);
            setLength(file, 5);
            EXPECT_EQ(file.GetLength(), 5u);
            // Cutting to 5 leaves the write at offset 5, so '!' replaces the rest and the file
            // reads 'hello!'.
            file.Write("!", 1);
        }
        EXPECT_EQ(TestSupport::ReadFileBytes(path), "hello!");
        {
            CFileW file(path, CFileW::modeReadWrite);
            setLength(file, 0);
            EXPECT_EQ(file.GetLength(), 0u);
            // Cutting to 0 and then extending to 3 gives three zero bytes; WriteAt(1) replaces the
            // middle one.
            setLength(file, 3);
            file.WriteAt(1, "Z", 1);
        }
        EXPECT_EQ(TestSupport::ReadFileBytes(path), std::string("\0Z\0", 3));
    }
}

TEST(FileW, PositionalTransfers) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"at.bin");
    CFileW file(path, kContainerWrite);
    // Writing at 100 in an empty file makes it 103 bytes with zeros in front; the later write at
    // offset 2 lands inside that gap.
    file.WriteAt(100, "abc", 3);
    file.WriteAt(2, "xy", 2);
    EXPECT_EQ(file.GetLength(), 103u);
    char buffer[10] = {};
    // ReadAt at 101 in a 103-byte file returns the 2 bytes that are left; at 200, past the end, it
    // returns 0.
    ASSERT_EQ(file.ReadAt(101, buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(file.ReadAt(200, buffer, sizeof buffer), 0u);
    file.Close();
    std::string expected(103, '\0');
    expected.replace(2, 2, "xy");
    expected.replace(100, 3, "abc");
    EXPECT_EQ(TestSupport::ReadFileBytes(path), expected);
}

TEST(FileW, FileTimesRoundTripThroughAttributeData) {
    // Sub-second values catch unit slips; one time lies before 1970.
    const FileTime times[][2] = {
        {FileTime::FromValue(132223104001234567ull), FileTime::FromValue(131000000009876543ull)},
        {FileTime::FromValue(113000000000000100ull), FileTime::FromValue(150000000000000001ull)},
    };
    for (const auto& pair : times) {
        TempFolder folder;
        const std::u16string path = folder.Join(u"時刻.txt");
        {
            CFileW file(path, kContainerWrite);
            file.Write("data", 4);
            // The first time is passed as nullptr, with access and write given; reading back
            // through GetAttributeData must match these exact values.
            file.SetFileTime(nullptr, &pair[0], &pair[1]);
            file.Close();
        }
        SLTDLibV2::AttributeData data = SLTDLibV2::MFCEx::GetAttributeData(path);
        EXPECT_EQ(data.lastAccess, pair[0]);
        EXPECT_EQ(data.lastWrite, pair[1]);

        // A null time is left alone.
        const FileTime later = FileTime::FromValue(pair[1].Value() + 10000000);
        {
            CFileW file(path, CFileW::modeWrite | CFileW::shareDenyWrite);
            // Opened for writing without modeCreate, so the content stays and only the write time
            // changes.
            file.SetFileTime(nullptr, nullptr, &later);
        }
        data = SLTDLibV2::MFCEx::GetAttributeData(path);
        EXPECT_EQ(data.lastAccess, pair[0]);
        EXPECT_EQ(data.lastWrite, later);
    }
}

TEST(FileW, CloseIsFinalAndHarmlessTwice) {
    TempFolder folder;
    CFileW file(folder.Join(u"c.bin"), kContainerWrite);
    file.Write("x", 1);
    file.Close();
    // A second Close on a closed file does nothing and does not throw.
    EXPECT_NO_THROW(file.Close());
    // Reopening the same object works after a close.
    EXPECT_TRUE(file.Open(folder.Join(u"c.bin"), kSourceRead));
    // A length of 1 shows the earlier write reached the file before the first Close.
    EXPECT_EQ(file.GetLength(), 1u);
}

}  // namespace

namespace {

// Bits that name no access or sharing mode are refused, never read as some mode the caller
// did not ask for (unknown share bits once meant "exclusive" here).
TEST(FileW, RefusesOpenFlagsThatNameNoMode) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"a.bin");
    // Open must refuse each of these flag sets with kInvalidParameter and cause genericException,
    // and must not create the file.
    for (const uint32_t flags : {kContainerWrite | 0x50u, kContainerWrite | 0x70u, CFileW::modeCreate | 0x3u}) {
        SCOPED_TRACE(flags);
        CFileW file;
        CFileExceptionW error;
        EXPECT_FALSE(file.Open(path, flags, &error));
        EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(WinError::kInvalidParameter));
        EXPECT_EQ(error.m_cause, CFileExceptionW::genericException);
        EXPECT_FALSE(TestSupport::Exists(path));
    }
}

}  // namespace
