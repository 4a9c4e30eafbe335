// Behaviour of the Win32 backend: share modes, the 260-character limit, creation times.
#include <windows.h>
// <windows.h> names FindNextFile as a macro for its own FindNextFileW; lifted before our
// headers so that our member of that name keeps it in this file.
#undef FindNextFile

#include <gtest/gtest.h>

#include <string>

#include "engine/mfcex/file.h"
#include "engine/mfcex/file_find.h"
#include "engine/mfcex/file_system.h"
#include "platform/os_error.h"
#include "support/temp_folder.h"

namespace {

using SLTDLibV2::FileTime;
using SLTDLibV2::MFCEx::CFileExceptionW;
using SLTDLibV2::MFCEx::CFileFindW;
using SLTDLibV2::MFCEx::CFileW;
using TestSupport::TempFolder;
namespace Attr = SLTDLibV2::Attr;
namespace MFCEx = SLTDLibV2::MFCEx;
namespace WinError = Platform::WinError;

// The flag combination the open-flags test decodes as read-write, create-or-truncate, and deny
// writing to others. Every creating open in this file uses it.
constexpr uint32_t kContainerWrite = 0x1022;

// A null ntdll handle or a missing wine_get_version export both count as native Windows.
bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Wine keeps the read-only mark as Unix permissions, which do not stop the superuser.
bool WineRunByTheSuperuser() {
    wchar_t name[64] = {};
    DWORD size = 64;
    // RunningUnderWine is tested first, so native Windows never looks up the user name. If
    // GetUserNameW fails, for example when the name does not fit the 64-character buffer, the
    // result is false and the write check below still runs.
    return RunningUnderWine() && GetUserNameW(name, &size) && std::wstring(name) == L"root";
}

TEST(FileWWin32, FullPathsOf260CharactersOrMoreAreRefused) {
    TempFolder folder;
    for (const size_t length : {size_t{260}, size_t{300}}) {
        // The folder path, one separator and the filler add up to exactly length characters. For
        // example, a 40-character folder path gets 219 filler characters for 260. The ASSERT_EQ
        // confirms that Join adds a single separator.
        const std::u16string path = folder.Join(std::u16string(length - folder.Path().size() - 1, u'n'));
        ASSERT_EQ(path.size(), length);
        CFileExceptionW error;
        CFileW file;
        EXPECT_FALSE(file.Open(path, kContainerWrite, &error));
        // An OS error of -1 together with badPath shows the path was refused before any system
        // call, which is why no file appears.
        EXPECT_EQ(error.m_lOsError, -1);
        EXPECT_EQ(error.m_cause, CFileExceptionW::badPath);
        EXPECT_EQ(error.m_strFileName, path);
        EXPECT_FALSE(TestSupport::Exists(path));
        try {
            // The constructor form raises the same refusal as an exception instead of returning
            // false.
            CFileW thrown(path, kContainerWrite);
            ADD_FAILURE() << "opened";
        } catch (const CFileExceptionW& e) {
            EXPECT_EQ(e.m_lOsError, -1);
        }
    }
    // One character less is fine.
    const std::u16string path = folder.Join(std::u16string(259 - folder.Path().size() - 1, u'n'));
    CFileW file;
    EXPECT_TRUE(file.Open(path, kContainerWrite));
}

TEST(FileWWin32, ShareModesAgainstAnOpenContainer) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"共有.lock");
    CFileW holder(path, kContainerWrite);  // read-write, others may read but not write
    struct Case {
        uint32_t flags;
        uint32_t osError;
    };
    // The holder has write access and denies write sharing. So any second open that writes fails,
    // a reader that denies writing conflicts with the holder's existing write access, and
    // exclusive conflicts with everything. Only a reader that allows all sharing succeeds.
    const Case cases[] = {
        {CFileW::modeWrite | CFileW::shareDenyNone, WinError::kSharingViolation},
        {CFileW::modeRead | CFileW::shareDenyWrite, WinError::kSharingViolation},  // the holder writes
        {CFileW::modeRead | CFileW::shareExclusive, WinError::kSharingViolation},
        {CFileW::modeRead | CFileW::shareDenyNone, 0},
        {kContainerWrite, WinError::kSharingViolation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CFileExceptionW error;
        CFileW second;
        // Open succeeds exactly when the case expects no error; the cause and number are checked
        // only for failures.
        EXPECT_EQ(second.Open(path, c.flags, &error), c.osError == 0);
        if (c.osError != 0) {
            EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(c.osError));
            EXPECT_EQ(error.m_cause, CFileExceptionW::sharingViolation);
        }
    }
}

TEST(FileWWin32, AllThreeTimesRoundTrip) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"三つ.txt");
    // Three distinct values, so SetFileTime taking its arguments in the wrong order would show as
    // a mismatch.
    const FileTime creation = FileTime::FromValue(125000000001234567ull);
    const FileTime access = FileTime::FromValue(132223104007654321ull);
    const FileTime write = FileTime::FromValue(131000000009876543ull);
    {
        CFileW file(path, kContainerWrite);
        // The write comes before SetFileTime so that it cannot overwrite the last-write time set
        // afterwards. The scope closes the file before the attributes are read back.
        file.Write("data", 4);
        file.SetFileTime(&creation, &access, &write);
    }
    const SLTDLibV2::AttributeData data = MFCEx::GetAttributeData(path);
    // Wine reports the host's own creation (or change) time and cannot set it.
    if (!RunningUnderWine()) {
        EXPECT_EQ(data.creation, creation);
    }
    EXPECT_EQ(data.lastAccess, access);
    EXPECT_EQ(data.lastWrite, write);
}

TEST(FileWWin32, ReadOnlyFilesRefuseWriting) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"ro.txt");
    TestSupport::WriteFileBytes(path, "x");
    MFCEx::SetAttributes(path, Attr::kReadOnly);
    // Clearing the last error first means the check below sees the error RemoveFile set, not a
    // leftover value.
    Platform::SetLastOsError(0);
    EXPECT_FALSE(MFCEx::RemoveFile(path));
    EXPECT_EQ(Platform::LastOsError(), WinError::kAccessDenied);
    // Under Wine as root the read-only mark does not stop an open for writing, so only the removal
    // check applies there.
    if (!WineRunByTheSuperuser()) {
        CFileExceptionW error;
        CFileW file;
        EXPECT_FALSE(file.Open(path, CFileW::modeWrite, &error));
        EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(WinError::kAccessDenied));
    }
    // Clearing read-only lets the file be removed and the temporary folder be cleaned up.
    MFCEx::SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(MFCEx::RemoveFile(path));
}

TEST(FileFindWWin32, PatternsOf260CharactersOrMoreAreBadArguments) {
    TempFolder folder;
    // The folder, a separator and 260 asterisks together give a pattern longer than 260
    // characters. It is refused with bad-arguments, both as the search's end error and as the
    // thread's last error.
    const std::u16string pattern = folder.Join(std::u16string(260, u'*'));
    CFileFindW find;
    EXPECT_FALSE(find.FindFile(pattern));
    EXPECT_EQ(find.GetEndError(), WinError::kBadArguments);
    EXPECT_EQ(GetLastError(), WinError::kBadArguments);
}

}  // namespace
