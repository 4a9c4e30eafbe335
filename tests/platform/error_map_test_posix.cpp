// The POSIX error maps: errno values to Windows error numbers and back.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/posix_errors.h"

namespace {

TEST(WindowsErrorFromErrno, NamesEachErrnoByItsWindowsNumber) {
    using namespace Platform::WinError;
    const struct {
        int errnoValue;
        uint32_t windowsError;
    } cases[] = {
        {0, kSuccess},           {ENOENT, kFileNotFound},     {ENOTDIR, kPathNotFound},
        {EACCES, kAccessDenied}, {EPERM, kAccessDenied},      {EROFS, kWriteProtect},
        {EISDIR, kAccessDenied}, {EMFILE, kTooManyOpenFiles}, {EBADF, kInvalidHandle},
        {EEXIST, kAlreadyExists}, {ENOSPC, kDiskFull},         {EFBIG, kDiskFull},
        {ENAMETOOLONG, kFilenameExcedRange}, {ENOTEMPTY, kDirNotEmpty}, {EBUSY, kSharingViolation},
        {EXDEV, kNotSameDevice}, {EINVAL, kInvalidParameter}, {EIO, kGenFailure},
        {ELOOP, kCantResolveFilename}, {ESPIPE, kSeek},       {EILSEQ, kInvalidName},
        {EDOM, kGenFailure},  // no closer Windows number
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::WindowsErrorFromErrno(c.errnoValue), c.windowsError) << c.errnoValue;
}

// Every errno the file layer maps must come back as an errno that maps to the same Windows
// code, so the description always speaks of the failure the file layer saw.
TEST(ErrnoFromWindowsError, AgreesWithTheForwardMapping) {
    const int errnos[] = {ENOENT, ENOTDIR, EACCES, EPERM, EROFS, EISDIR, EMFILE, ENFILE, EBADF, ENOMEM, EEXIST,
                          ENOSPC, EDQUOT, EFBIG, ENAMETOOLONG, ENOTEMPTY, EBUSY, ETXTBSY, EXDEV, EINVAL, EIO,
                          ELOOP, ESPIPE, EPIPE, ENOTSUP, EILSEQ};
    for (int e : errnos) {
        SCOPED_TRACE(e);
        const uint32_t code = Platform::WindowsErrorFromErrno(e);
        const auto back = Platform::ErrnoFromWindowsError(code);
        ASSERT_TRUE(back.has_value()) << "no errno for Windows code " << code;
        EXPECT_EQ(Platform::WindowsErrorFromErrno(*back), code);
    }
}

TEST(ErrnoFromWindowsError, HasNoErrnoForNumbersOutsideTheFileLayer) {
    for (uint32_t code : {Platform::WinError::kSuccess, Platform::WinError::kNotAReparsePoint, 0xDEAD1234u}) {
        EXPECT_FALSE(Platform::ErrnoFromWindowsError(code).has_value()) << code;
    }
}

}  // namespace
