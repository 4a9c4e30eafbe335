// The 8-bit file services: folder creation, attribute checks and error naming.
#include <gtest/gtest.h>

#include "legacy/ansi_file.h"
#include "legacy_fixture.h"

namespace {

using namespace LegacyTest;
using namespace SLTDLibV1;

// CreateAnsiFolder makes a single level. An existing folder is accepted without error, but a file
// of the same name, or a missing parent, throws a CAnsiFileException carrying the OS code.
TEST(AnsiFile, CreatesFoldersAndAcceptsExistingOnes) {
    TempFolder folder;
    const Name made = folder.Join(kHyou);
    CreateAnsiFolder(made.ansi);
    EXPECT_TRUE(std::filesystem::is_directory(FsPath(made)));
    EXPECT_NO_THROW(CreateAnsiFolder(made.ansi));  // exists: fine

    const Name file = folder.Join(Ascii("file"));
    WriteFile(file, "x");
    try {
        CreateAnsiFolder(file.ansi);
        ADD_FAILURE() << "a file is in the way";
    } catch (const CAnsiFileException& error) {
        EXPECT_EQ(error.m_lOsError, 183);
        EXPECT_EQ(error.m_strFileName, file.ansi);
    }
    try {
        // The folder "no" does not exist, so "no" + separator + "deeper" cannot be made in one
        // call.
        CreateAnsiFolder(folder.Join(Ascii("no" + AnsiSeparator() + "deeper")).ansi);
        ADD_FAILURE() << "only one level is made";
    } catch (const CAnsiFileException& error) {
        EXPECT_EQ(error.m_lOsError, 3);
    }
}

// For a path that already has its long form, CheckedAttributes returns the size and echoes the
// path into longPath unchanged.
TEST(AnsiFile, CheckedAttributesRefusesLostCharactersAndNamesFailures) {
    TempFolder folder;
    const Name file = folder.Join(kSo + Ascii(".txt"));
    WriteFile(file, "12345");
    std::string longPath;
    const SLTDLibV2::AttributeData data = CheckedAttributes(file.ansi, longPath);
    EXPECT_EQ(data.Size(), 5u);
    EXPECT_EQ(longPath, file.ansi);

    // A '?' in the name and a trailing lone lead byte 0x81 are both refused with the conversion's
    // throw code, not with a file error.
    EXPECT_THROW(CheckedAttributes(folder.Join(Ascii("caf?")).ansi, longPath), UUnicodeUtility::_ThrowCode);
    EXPECT_THROW(CheckedAttributes(folder.Join(Ascii("bad\x81")).ansi, longPath), UUnicodeUtility::_ThrowCode);
    try {
        // A missing file reports OS code 2 together with the 8-bit name it was given.
        CheckedAttributes(folder.Join(kHyou).ansi, longPath);
        ADD_FAILURE() << "nothing is there";
    } catch (const CAnsiFileException& error) {
        EXPECT_EQ(error.m_lOsError, 2);
        EXPECT_EQ(error.m_strFileName, folder.Join(kHyou).ansi);
    }
}

// The exception from a failed Open names the caller's 8-bit path.
TEST(AnsiFile, FailuresOfOpenFilesNameThe8BitPath) {
    TempFolder folder;
    CAnsiFile file;
    const Name missing = folder.Join(kHyou + Ascii(".bin"));
    try {
        file.Open(missing.ansi, CAnsiFile::kOpenRead);
        ADD_FAILURE();
    } catch (const CAnsiFileException& error) {
        EXPECT_EQ(error.m_lOsError, 2);
        EXPECT_EQ(error.m_strFileName, missing.ansi);
    }
}

}  // namespace
