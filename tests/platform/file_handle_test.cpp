/*
 * Tests Platform::FileHandle, whose operations return a Windows error number (0 on success) and
 * also record that number as the last OS error. Two request builders supply the usual
 * read-write-create and read-existing opens. The tests cover a closed handle, failed opens,
 * refusing to reopen, transfers at the position and at offsets, bounds on seeks and lengths,
 * length changes that move the position, and writes the handle lacks access for. Each test works
 * inside its own TempFolder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_handle.h"
#include "platform/os_error.h"
#include "support/temp_folder.h"

namespace {

using Platform::FileHandle;
using Platform::FileOpenRequest;
using TestSupport::TempFolder;
namespace WinError = Platform::WinError;

// Read-write, others may read but not write, and the file is created or truncated: the same
// request the open-flags test decodes from the container-write flags.
FileOpenRequest ReadWriteCreating() {
    FileOpenRequest request;
    request.read = request.write = true;
    request.shareRead = true;
    request.disposition = FileOpenRequest::Disposition::CreateAlways;
    return request;
}

// Leaves the disposition at its default, which the missing-file case shows opens only an existing
// file and never creates one.
FileOpenRequest ReadingExisting() {
    FileOpenRequest request;
    request.read = true;
    request.shareRead = true;
    return request;
}

// done starts at 99 so the final check proves that a failed transfer resets the count to zero
// rather than leaving it untouched.
TEST(FileHandle, EveryOperationOnAClosedHandleIsAnInvalidHandle) {
    FileHandle file;
    char buffer[4] = {};
    size_t done = 99;
    uint64_t value = 0;
    const Platform::FileTime time{1, 2};
    const struct {
        const char* label;
        std::function<uint32_t()> operation;
    } cases[] = {
        {"read", [&] { return file.Read(buffer, sizeof buffer, done); }},
        {"write", [&] { return file.Write(buffer, sizeof buffer, done); }},
        {"read at", [&] { return file.ReadAt(0, buffer, sizeof buffer, done); }},
        {"write at", [&] { return file.WriteAt(0, buffer, sizeof buffer, done); }},
        {"seek", [&] { return file.Seek(0, 0, value); }},
        {"length", [&] { return file.GetLength(value); }},
        {"set length", [&] { return file.SetLength(1); }},
        {"allocate", [&] { return file.Allocate(1); }},
        {"times", [&] { return file.SetTimes(nullptr, nullptr, &time); }},
        {"flush", [&] { return file.Flush(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clearing the last error first proves that each failing operation sets it itself, instead
        // of passing on a value left by the previous case.
        Platform::SetLastOsError(0);
        EXPECT_EQ(c.operation(), WinError::kInvalidHandle);
        EXPECT_EQ(Platform::LastOsError(), WinError::kInvalidHandle);
    }
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(file.Close(), 0u);  // closing a closed handle does nothing
}

TEST(FileHandle, OpenFailuresAreNamedAsWindowsNamesThem) {
    TempFolder folder;
    const std::u16string existing = folder.Join(u"a.bin");
    TestSupport::WriteFileBytes(existing, "abc");
    FileOpenRequest createNew = ReadWriteCreating();
    createNew.disposition = FileOpenRequest::Disposition::CreateNew;
    const struct {
        const char* label;
        std::u16string path;
        FileOpenRequest request;
        uint32_t error;
    } cases[] = {
        {"missing file", folder.Join(u"missing.bin"), ReadingExisting(), WinError::kFileNotFound},
        {"missing folder", folder.Join(u"missing") + Platform::kPathSeparator + u"a.bin", ReadingExisting(),
         WinError::kPathNotFound},
        {"a folder read as a file", folder.Path(), ReadingExisting(), WinError::kAccessDenied},
        {"a folder written as a file", folder.Path(), ReadWriteCreating(), WinError::kAccessDenied},
        {"create new over an existing file", existing, createNew, WinError::kFileExists},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FileHandle file;
        EXPECT_EQ(file.Open(c.path, c.request), c.error);
        EXPECT_FALSE(file.IsOpen());
    }
    // The create-new case must fail without truncating or rewriting the existing file.
    EXPECT_EQ(TestSupport::ReadFileBytes(existing), "abc");
}

TEST(FileHandle, AnOpenHandleIsNotOpenedAgain) {
    TempFolder folder;
    FileHandle file;
    ASSERT_EQ(file.Open(folder.Join(u"a.bin"), ReadWriteCreating()), 0u);
    // A second Open on an open handle is refused with invalid-parameter before anything reaches
    // the file system, so b.bin is never created and a.bin stays open.
    EXPECT_EQ(file.Open(folder.Join(u"b.bin"), ReadWriteCreating()), WinError::kInvalidParameter);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(TestSupport::Exists(folder.Join(u"b.bin")));
}

TEST(FileHandle, TransfersAtThePositionAndAtOffsets) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"a.bin");
    FileHandle file;
    ASSERT_EQ(file.Open(path, ReadWriteCreating()), 0u);
    size_t done = 0;
    ASSERT_EQ(file.Write("abcdef", 6, done), 0u);
    EXPECT_EQ(done, 6u);
    // Overwrites bytes 2 and 3 in place, so the content becomes abXYef at six bytes.
    ASSERT_EQ(file.WriteAt(2, "XY", 2, done), 0u);
    ASSERT_EQ(file.WriteAt(8, "Z", 1, done), 0u);  // past the end: the gap reads as zero bytes

    char buffer[16] = {};
    ASSERT_EQ(file.ReadAt(1, buffer, sizeof buffer, done), 0u);
    // Reading from offset 1 returns all 8 remaining bytes of the 9-byte file (b X Y e f, two
    // zeros, Z), so done is 8 and not the 16 asked for.
    EXPECT_EQ(std::string(buffer, done), std::string("bXYef\0\0Z", 8));
    ASSERT_EQ(file.ReadAt(100, buffer, sizeof buffer, done), 0u);  // at or past the end: nothing
    EXPECT_EQ(done, 0u);

    uint64_t position = 0;
    // Origin 2 counts from the end: the length is 9, so 9 - 3 = 6. Origins 0 and 1 are the start
    // and the current position.
    ASSERT_EQ(file.Seek(-3, 2, position), 0u);
    EXPECT_EQ(position, 6u);
    ASSERT_EQ(file.Read(buffer, sizeof buffer, done), 0u);  // to the end, fewer than asked
    EXPECT_EQ(std::string(buffer, done), std::string("\0\0Z", 3));
    ASSERT_EQ(file.Close(), 0u);
    EXPECT_EQ(TestSupport::ReadFileBytes(path), std::string("abXYef\0\0Z", 9));
}

// The file is new and empty, so a -1 offset from the start or from the end would land before byte
// 0.
TEST(FileHandle, RefusesPositionsAndLengthsOutsideTheFile) {
    TempFolder folder;
    FileHandle file;
    ASSERT_EQ(file.Open(folder.Join(u"a.bin"), ReadWriteCreating()), 0u);
    uint64_t position = 0;
    const struct {
        const char* label;
        int64_t offset;
        uint32_t origin;
        uint32_t error;
    } seeks[] = {
        {"before the start", -1, 0, WinError::kNegativeSeek},
        {"before the start from the end", -1, 2, WinError::kNegativeSeek},
        {"an origin beyond the end", 0, 3, WinError::kInvalidParameter},
    };
    for (const auto& c : seeks) EXPECT_EQ(file.Seek(c.offset, c.origin, position), c.error) << c.label;
    // 2^63 does not fit a signed 64-bit length, so both calls are refused, and the length check
    // below shows they changed nothing.
    EXPECT_EQ(file.SetLength(uint64_t{1} << 63), WinError::kInvalidParameter);
    EXPECT_EQ(file.Allocate(uint64_t{1} << 63), WinError::kInvalidParameter);
    uint64_t length = 99;
    ASSERT_EQ(file.GetLength(length), 0u);
    EXPECT_EQ(length, 0u);
}

TEST(FileHandle, SetsAndReservesLengthsAndMovesThePositionThere) {
    TempFolder folder;
    FileHandle file;
    ASSERT_EQ(file.Open(folder.Join(u"a.bin"), ReadWriteCreating()), 0u);
    // Grows to 5000, then shrinks to 10, then to 0. At each length SetLength runs before Allocate,
    // and after each call both the length and the position (read back by a zero seek from the
    // current position) equal the new value.
    for (const uint64_t length : {uint64_t{5000}, uint64_t{10}, uint64_t{0}}) {
        for (const bool reserve : {false, true}) {
            SCOPED_TRACE(length);
            ASSERT_EQ(reserve ? file.Allocate(length) : file.SetLength(length), 0u);
            uint64_t value = 0;
            ASSERT_EQ(file.GetLength(value), 0u);
            EXPECT_EQ(value, length);
            ASSERT_EQ(file.Seek(0, 1, value), 0u);
            EXPECT_EQ(value, length);
        }
    }
}

TEST(FileHandle, AccessTheHandleWasNotOpenedForIsDenied) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"a.bin");
    TestSupport::WriteFileBytes(path, "abc");
    FileHandle file;
    ASSERT_EQ(file.Open(path, ReadingExisting()), 0u);
    size_t done = 0;
    EXPECT_EQ(file.Write("x", 1, done), WinError::kAccessDenied);
    // Cutting fails too: access denied on Windows and POSIX, "invalid parameter" under Wine.
    EXPECT_NE(file.SetLength(1), 0u);
    EXPECT_EQ(TestSupport::ReadFileBytes(path), "abc");
}

}  // namespace
