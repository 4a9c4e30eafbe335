/*
 * Checks how Windows error codes map to CFileExceptionW causes, and how the helper that raises the
 * exception behaves. OsErrorToCause is run over a table of codes. ThrowFileException must do
 * nothing for error 0; for any other error it must throw a CFileExceptionW by value that carries
 * the cause, the raw error and the path. An exception built directly must report no message text.
 */
#include <gtest/gtest.h>

#include "engine/mfcex/file_exception.h"
#include "platform/os_error.h"

namespace {

using SLTDLibV2::MFCEx::CFileExceptionW;
using SLTDLibV2::MFCEx::ThrowFileException;
namespace WinError = Platform::WinError;

// Several errors share one cause: both seek errors give badSeek, both disk-full codes give
// diskFull, and kAlreadyExists gives accessDenied. kNoOsError, kNotEnoughMemory and the unlisted
// 9999 all fall to genericException, while 0 gives none.
TEST(FileException, CauseFollowsTheWindowsError) {
    struct Case {
        int32_t osError;
        int32_t cause;
    };
    const Case cases[] = {
        {0, CFileExceptionW::none},
        {WinError::kFileNotFound, CFileExceptionW::fileNotFound},
        {WinError::kPathNotFound, CFileExceptionW::badPath},
        {WinError::kTooManyOpenFiles, CFileExceptionW::tooManyOpenFiles},
        {WinError::kAccessDenied, CFileExceptionW::accessDenied},
        {WinError::kInvalidHandle, CFileExceptionW::invalidFile},
        {WinError::kCurrentDirectory, CFileExceptionW::removeCurrentDir},
        {WinError::kNoMoreFiles, CFileExceptionW::directoryFull},
        {WinError::kSeek, CFileExceptionW::badSeek},
        {Platform::WinError::kNegativeSeek, CFileExceptionW::badSeek},
        {WinError::kGenFailure, CFileExceptionW::hardIO},
        {WinError::kSharingViolation, CFileExceptionW::sharingViolation},
        {WinError::kLockViolation, CFileExceptionW::lockViolation},
        {WinError::kDiskFull, CFileExceptionW::diskFull},
        {WinError::kHandleDiskFull, CFileExceptionW::diskFull},
        {WinError::kHandleEof, CFileExceptionW::endOfFile},
        {WinError::kFilenameExcedRange, CFileExceptionW::badPath},
        {WinError::kAlreadyExists, CFileExceptionW::accessDenied},
        {CFileExceptionW::kNoOsError, CFileExceptionW::genericException},
        {WinError::kNotEnoughMemory, CFileExceptionW::genericException},
        {9999, CFileExceptionW::genericException},
    };
    for (const Case& c : cases) {
        // The streamed error code names the failing row, since otherwise the loop reports only its
        // own line.
        EXPECT_EQ(CFileExceptionW::OsErrorToCause(c.osError), c.cause) << "OS error " << c.osError;
    }
}

TEST(FileException, RaisingHelperThrowsByValueAndIgnoresSuccess) {
    EXPECT_NO_THROW(ThrowFileException(0, u"C:\\any"));
    try {
        ThrowFileException(WinError::kSharingViolation, u"C:\\フォルダ\\a.lock");
        FAIL() << "no exception";
    } catch (const CFileExceptionW& error) {
        EXPECT_EQ(error.m_cause, CFileExceptionW::sharingViolation);
        // The raw error is kept as passed, so this also pins the numeric value of
        // kSharingViolation at 32.
        EXPECT_EQ(error.m_lOsError, 32);
        EXPECT_EQ(error.m_strFileName, u"C:\\フォルダ\\a.lock");
    }
    // The "no OS error" value passes through as -1.
    try {
        // The cast turns the signed kNoOsError into the unsigned parameter type. The stored error
        // must still come back as -1, not as a large positive number.
        ThrowFileException(static_cast<uint32_t>(CFileExceptionW::kNoOsError), u"x");
        FAIL() << "no exception";
    } catch (const CFileExceptionW& error) {
        EXPECT_EQ(error.m_lOsError, -1);
        EXPECT_EQ(error.m_cause, CFileExceptionW::genericException);
    }
}

TEST(FileException, CarriesNoMessageText) {
    const CFileExceptionW error(CFileExceptionW::accessDenied, 5, u"p");
    std::u16string message = u"left over";
    // GetErrorMessage returns false and also empties the output string, so leftover text cannot be
    // mistaken for a message.
    EXPECT_FALSE(error.GetErrorMessage(message));
    EXPECT_TRUE(message.empty());
}

}  // namespace
