// Share modes are enforced by Windows only; these cases run in the Windows test build.
#include <gtest/gtest.h>

#include "framework/file.h"
#include "support/temp_folder.h"

namespace {

using TestSupport::TempFolder;

// Each case opens the file with `first` and, while that handle is open, tries `second`; `opens`
// says whether the second open must succeed. For example, a first shareDenyWrite refuses any later
// writer, even one asking shareDenyNone, yet still lets a reader in.
TEST(FileSharing, SecondOpenRespectsTheFirstOpensShareMode) {
    constexpr unsigned kRead = CFile::modeRead, kWrite = CFile::modeWrite, kBoth = CFile::modeReadWrite;
    struct Case {
        unsigned first;
        unsigned second;
        bool opens;
    } cases[] = {
        {kBoth | CFile::modeCreate | CFile::shareDenyWrite, kWrite | CFile::shareDenyWrite, false},
        {kBoth | CFile::modeCreate | CFile::shareDenyWrite, kWrite | CFile::shareDenyNone, false},
        {kBoth | CFile::modeCreate | CFile::shareDenyWrite, kRead | CFile::shareDenyNone, true},
        {kRead | CFile::shareDenyWrite, kRead | CFile::shareDenyWrite, true},
        {kRead | CFile::shareDenyWrite, kWrite | CFile::shareDenyNone, false},
        {kBoth | CFile::shareExclusive, kRead | CFile::shareDenyNone, false},
        {kBoth | CFile::shareCompat, kRead | CFile::shareDenyNone, false},
        {kBoth | CFile::shareDenyRead, kRead | CFile::shareDenyNone, false},
        {kBoth | CFile::shareDenyRead, kWrite | CFile::shareDenyNone, true},
        {kBoth | CFile::shareDenyNone, kBoth | CFile::shareDenyNone, true},
    };
    TempFolder folder;
    const auto path = folder.Join(u"shared.bin");
    // Creates the file once, with one byte, so the later opens without modeCreate find it.
    CFile(path, CFile::modeCreate | CFile::modeWrite).Write("x", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
        // `first` lives only for one loop pass, so its handle closes before the next case opens
        // again.
        CFile first(path, c.first);
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(path, c.second, &error), c.opens);
        if (!c.opens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
            // 32 is the number that CFileException maps to sharingViolation, and the record must
            // also carry the path that was refused.
            EXPECT_EQ(error.m_lOsError, 32);
            EXPECT_EQ(error.m_strFileName, path);
        }
    }
}

}  // namespace
