/*
 * Tests the free MFCEx file-system functions: attribute queries and changes, moves with and
 * without replacement, creating and removing folders, deleting files, setting folder times and
 * resolving paths. Functions that throw are checked with ExpectFileError, which requires a
 * CFileExceptionW whose raw error, derived cause and path all match. The Try variants and the
 * bool-returning functions are checked through their result and the platform's last OS error
 * instead. Each test works inside its own TempFolder.
 */
#include <gtest/gtest.h>

#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"
#include "platform/os_error.h"
#include "support/temp_folder.h"

namespace {

using SLTDLibV2::AttributeData;
using SLTDLibV2::FileTime;
using SLTDLibV2::MFCEx::CFileExceptionW;
using SLTDLibV2::MFCEx::CFileW;
using TestSupport::TempFolder;
namespace Attr = SLTDLibV2::Attr;
namespace MFCEx = SLTDLibV2::MFCEx;
namespace WinError = Platform::WinError;

// The path with each '/' replaced by this platform's separator.
std::u16string WithSeparators(std::u16string path) {
    // This lets the path tables be written with '/' and still match the form the functions return
    // on either platform.
    for (char16_t& c : path) {
        if (c == u'/') c = Platform::kPathSeparator;
    }
    return path;
}

// Runs call, expecting a CFileExceptionW with the OS error and path given.
template <typename Call>
void ExpectFileError(Call call, uint32_t osError, const std::u16string& path) {
    try {
        call();
        // A non-fatal failure, so the calling test goes on with its next checks.
        ADD_FAILURE() << "no exception, expected OS error " << osError;
    } catch (const CFileExceptionW& error) {
        EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(osError));
        // The cause is compared with OsErrorToCause of the raw error, so every place that throws
        // must derive its cause that same way.
        EXPECT_EQ(error.m_cause, CFileExceptionW::OsErrorToCause(error.m_lOsError));
        EXPECT_EQ(error.m_strFileName, path);
    }
}

TEST(FileSystem, AttributeDataOfFileAndFolder) {
    TempFolder folder;
    const std::u16string file = folder.Join(u"五バイト.txt");
    TestSupport::WriteFileBytes(file, "12345");
    const AttributeData fileData = MFCEx::GetAttributeData(file);
    EXPECT_EQ(fileData.Size(), 5u);
    EXPECT_FALSE(fileData.IsDirectory());
    EXPECT_TRUE(fileData.attributes & Attr::kArchive);
    EXPECT_FALSE(fileData.attributes & Attr::kReadOnly);
    // lastWrite is only checked to be nonzero, since the test does not know the exact time of the
    // write.
    EXPECT_NE(fileData.lastWrite.Value(), 0u);

    const std::u16string sub = folder.Join(u"サブ");
    ASSERT_TRUE(MFCEx::CreateFolder(sub));
    // The folder is given content, so a size of zero shows that folders report no size at all, not
    // merely that this one is empty.
    TestSupport::WriteFileBytes(sub + Platform::kPathSeparator + u"inner", "content");
    const AttributeData folderData = MFCEx::GetAttributeData(sub);
    EXPECT_TRUE(folderData.IsDirectory());
    EXPECT_EQ(folderData.sizeHigh, 0u);
    EXPECT_EQ(folderData.sizeLow, 0u);

    AttributeData probe;
    EXPECT_TRUE(MFCEx::TryGetAttributeData(file, probe));
    // TryGetAttributeData must fill in exactly what the throwing variant returns.
    EXPECT_EQ(probe, fileData);
}

TEST(FileSystem, MissingItemsReportNotFoundWithThePath) {
    TempFolder folder;
    const std::u16string missing = folder.Join(u"ない.txt");
    const std::u16string inMissingFolder = folder.Join(u"ない") + Platform::kPathSeparator + u"x.txt";
    ExpectFileError([&] { MFCEx::GetAttributeData(missing); }, WinError::kFileNotFound, missing);
    // A missing parent folder gives kPathNotFound, while a missing last name gives kFileNotFound.
    // Either way the exception names the full path that was asked for.
    ExpectFileError([&] { MFCEx::GetAttributeData(inMissingFolder); }, WinError::kPathNotFound, inMissingFolder);
    ExpectFileError([&] { MFCEx::GetLongPath(missing); }, WinError::kFileNotFound, missing);
    ExpectFileError([&] { MFCEx::SetAttributes(missing, Attr::kReadOnly); }, WinError::kFileNotFound, missing);

    AttributeData data;
    Platform::SetLastOsError(0);
    // The Try variant reports a missing item by returning false and leaving kFileNotFound as the
    // last OS error, without throwing.
    EXPECT_FALSE(MFCEx::TryGetAttributeData(missing, data));
    EXPECT_EQ(Platform::LastOsError(), WinError::kFileNotFound);
    // IsDirectory returns false for a missing path instead of throwing.
    EXPECT_FALSE(MFCEx::IsDirectory(missing));
}

TEST(FileSystem, ReadOnlyAttributeIsSetAndCleared) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"ro.txt");
    TestSupport::WriteFileBytes(path, "keep");
    MFCEx::SetAttributes(path, Attr::kReadOnly);
    EXPECT_TRUE(MFCEx::GetAttributeData(path).attributes & Attr::kReadOnly);
    // Setting it again changes nothing and does not fail.
    MFCEx::SetAttributes(path, Attr::kReadOnly | Attr::kArchive);
    EXPECT_TRUE(MFCEx::GetAttributeData(path).attributes & Attr::kReadOnly);

    // Passing attributes without kReadOnly clears the mark; opening for writing afterwards shows
    // the file is writable again.
    MFCEx::SetAttributes(path, Attr::kArchive);
    EXPECT_FALSE(MFCEx::GetAttributeData(path).attributes & Attr::kReadOnly);
    CFileW file;
    EXPECT_TRUE(file.Open(path, CFileW::modeWrite | CFileW::shareDenyWrite));
}

TEST(FileSystem, ReplaceFileOverAReadOnlyTarget) {
    TempFolder folder;
    const std::u16string target = folder.Join(u"設定.dat");
    const std::u16string source = folder.Join(u"設定.tmp");
    TestSupport::WriteFileBytes(target, "old");
    MFCEx::SetAttributes(target, Attr::kReadOnly);

    // A failed replacement leaves the target as it was, read-only mark included.
    ExpectFileError([&] { MFCEx::MoveReplacing(source, target); }, WinError::kFileNotFound, target);
    // The exception named the target even though the missing item was the source, and the target's
    // content is untouched.
    EXPECT_EQ(TestSupport::ReadFileBytes(target), "old");
    EXPECT_TRUE(MFCEx::GetAttributeData(target).attributes & Attr::kReadOnly);

    TestSupport::WriteFileBytes(source, "new contents");
    // With the source present, the move succeeds despite the target's read-only mark, and the
    // source is gone afterwards.
    MFCEx::MoveReplacing(source, target);
    EXPECT_EQ(TestSupport::ReadFileBytes(target), "new contents");
    EXPECT_FALSE(TestSupport::Exists(source));
}

TEST(FileSystem, MoveWithoutReplacingLeavesAnythingAtTheTargetAlone) {
    enum class AtTarget { kNothing, kFile, kReadOnlyFile, kFolder };
    struct Case {
        const char* label;
        AtTarget atTarget;
        uint32_t error;  // 0: moved
    } const cases[] = {
        {"free name", AtTarget::kNothing, 0},
        {"a file", AtTarget::kFile, WinError::kFileExists},
        {"a read-only file", AtTarget::kReadOnlyFile, WinError::kFileExists},
        {"a folder", AtTarget::kFolder, WinError::kFileExists},
    };
    // Each case gets a fresh folder holding the source and whatever the case puts at the target
    // name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::u16string target = folder.Join(u"保管.lock");
        const std::u16string source = folder.Join(u"保管.lock.~tmp");
        TestSupport::WriteFileBytes(source, "new contents");
        if (c.atTarget == AtTarget::kFolder) {
            MFCEx::CreateFolder(target);
        } else if (c.atTarget != AtTarget::kNothing) {
            TestSupport::WriteFileBytes(target, "earlier");
            if (c.atTarget == AtTarget::kReadOnlyFile) MFCEx::SetAttributes(target, Attr::kReadOnly);
        }

        // A free name is the only case that moves. The loop continues here, so the failure checks
        // below apply only to occupied targets.
        if (c.error == 0) {
            MFCEx::MoveWithoutReplacing(source, target);
            EXPECT_EQ(TestSupport::ReadFileBytes(target), "new contents");
            EXPECT_FALSE(TestSupport::Exists(source));
            continue;
        }
        // Every occupied target, whether a file, a read-only file or a folder, gives kFileExists
        // naming the target, and the source keeps its content.
        ExpectFileError([&] { MFCEx::MoveWithoutReplacing(source, target); }, c.error, target);
        EXPECT_EQ(TestSupport::ReadFileBytes(source), "new contents");
        if (c.atTarget == AtTarget::kFolder) {
            EXPECT_TRUE(MFCEx::IsDirectory(target));
        } else {
            EXPECT_EQ(TestSupport::ReadFileBytes(target), "earlier");
            // Attributes 0 clear the read-only mark again before this case's TempFolder goes away.
            MFCEx::SetAttributes(target, 0);
        }
    }
}

TEST(FileSystem, MoveWithoutReplacingNamesTheTargetWhenTheSourceIsMissing) {
    TempFolder folder;
    const std::u16string target = folder.Join(u"target.lock");
    // With no source present, MoveWithoutReplacing still reports kFileNotFound against the target
    // path and creates nothing there.
    ExpectFileError([&] { MFCEx::MoveWithoutReplacing(folder.Join(u"missing"), target); }, WinError::kFileNotFound,
                    target);
    EXPECT_FALSE(TestSupport::Exists(target));
}

TEST(FileSystem, CreateAndRemoveDirectories) {
    TempFolder folder;
    const std::u16string sub = folder.Join(u"新しいフォルダ");
    const std::u16string file = folder.Join(u"file.txt");
    TestSupport::WriteFileBytes(file, "x");

    EXPECT_TRUE(MFCEx::CreateFolder(sub));
    EXPECT_TRUE(MFCEx::IsDirectory(sub));
    // CreateFolder returns true only when it made the folder. An existing folder gives false
    // without throwing, while an existing file at that name throws kAlreadyExists.
    EXPECT_FALSE(MFCEx::CreateFolder(sub));  // exists already: accepted
    ExpectFileError([&] { MFCEx::CreateFolder(file); }, WinError::kAlreadyExists, file);
    const std::u16string deep = folder.Join(u"no") + Platform::kPathSeparator + u"deeper";
    // CreateFolder makes one level only, so a missing parent throws kPathNotFound.
    ExpectFileError([&] { MFCEx::CreateFolder(deep); }, WinError::kPathNotFound, deep);
    EXPECT_FALSE(MFCEx::IsDirectory(file));

    const std::u16string inner = sub + Platform::kPathSeparator + u"inner.txt";
    TestSupport::WriteFileBytes(inner, "y");
    // RemoveFolder refuses a folder that has content by throwing kDirNotEmpty. Once the inner file
    // is removed, the second call succeeds.
    ExpectFileError([&] { MFCEx::RemoveFolder(sub); }, WinError::kDirNotEmpty, sub);
    ASSERT_TRUE(MFCEx::RemoveFile(inner));
    MFCEx::RemoveFolder(sub);
    EXPECT_FALSE(TestSupport::Exists(sub));
    // Removing the same folder a second time throws kFileNotFound.
    ExpectFileError([&] { MFCEx::RemoveFolder(sub); }, WinError::kFileNotFound, sub);
}

TEST(FileSystem, DeleteFileReportsByResult) {
    TempFolder folder;
    const std::u16string file = folder.Join(u"del.txt");
    TestSupport::WriteFileBytes(file, "x");
    struct Case {
        std::u16string path;
        bool deleted;
        uint32_t lastError;
    };
    // The first case deletes the file, and the second finds that same file already gone. The third
    // names a folder, which RemoveFile refuses with kAccessDenied and leaves in place.
    const Case cases[] = {
        {file, true, 0},
        {file, false, WinError::kFileNotFound},
        {folder.Path(), false, WinError::kAccessDenied},
    };
    for (const Case& c : cases) {
        Platform::SetLastOsError(0);
        EXPECT_EQ(MFCEx::RemoveFile(c.path), c.deleted);
        if (!c.deleted) {
            // The last error is checked only when the call failed; these cases set no expectation
            // for it after a success.
            EXPECT_EQ(Platform::LastOsError(), c.lastError);
        }
    }
    EXPECT_FALSE(TestSupport::Exists(file));
    EXPECT_TRUE(TestSupport::Exists(folder.Path()));
}

TEST(FileSystem, FolderTimesAreSet) {
    TempFolder folder;
    const std::u16string sub = folder.Join(u"日付");
    ASSERT_TRUE(MFCEx::CreateFolder(sub));
    const FileTime access = FileTime::FromValue(130000000001111111ull);
    const FileTime write = FileTime::FromValue(129000000002222222ull);
    // The first time is passed as nullptr; only the access and write times are checked back.
    ASSERT_TRUE(MFCEx::SetFolderTimes(sub, nullptr, &access, &write));
    const AttributeData data = MFCEx::GetAttributeData(sub);
    EXPECT_EQ(data.lastAccess, access);
    EXPECT_EQ(data.lastWrite, write);

    Platform::SetLastOsError(0);
    // For a missing folder, SetFolderTimes returns false with kFileNotFound as the last error
    // instead of throwing.
    EXPECT_FALSE(MFCEx::SetFolderTimes(folder.Join(u"ない"), nullptr, &access, &write));
    EXPECT_EQ(Platform::LastOsError(), WinError::kFileNotFound);
}

TEST(FileSystem, LongAndFullPathNames) {
    TempFolder folder;
    const std::u16string file = folder.Join(u"長い名前のファイル.txt");
    TestSupport::WriteFileBytes(file, "x");
    // A path that is already absolute and long comes back from GetLongPath unchanged.
    EXPECT_EQ(MFCEx::GetLongPath(file), file);

    // Relative paths are resolved against the current folder, "." and ".." by text.
    const std::u16string cwd = std::filesystem::current_path().u16string();
    struct Case {
        std::u16string relative;
        std::u16string expected;  // appended to the current folder
    };
    // For example, in 'a/../b' the '..' cancels 'a', giving cwd + '/b'. A trailing separator is
    // kept, and '.' alone yields the current folder itself.
    const Case cases[] = {
        {u"a", u"/a"}, {u"a/./b", u"/a/b"}, {u"a/../b", u"/b"}, {u"a/b/..", u"/a"}, {u"a/", u"/a/"}, {u".", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MFCEx::GetFullPath(WithSeparators(c.relative)), cwd + WithSeparators(c.expected));
    }
    // An absolute path is returned unchanged.
    EXPECT_EQ(MFCEx::GetFullPath(file), file);
}

}  // namespace
