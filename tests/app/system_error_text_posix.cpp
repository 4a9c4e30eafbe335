// The system side of the file-access messages on POSIX: the C library's description of the
// errno value that matches the Windows error number.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "app/errno_from_windows_error.h"
#include "app/error_text.h"
#include "app/system_error_text.h"
#include "platform/os_error.h"
#include "platform/utf.h"

namespace {

// Every errno the file layer maps must come back as an errno that maps to the same Windows
// code, so the description always speaks of the failure the file layer saw.
TEST(ErrnoFromWindowsError, AgreesWithTheForwardMapping) {
    const int errnos[] = {ENOENT, ENOTDIR, EACCES, EPERM, EROFS, EISDIR, EMFILE, ENFILE, EBADF, ENOMEM, EEXIST,
                          ENOSPC, EDQUOT, EFBIG, ENAMETOOLONG, ENOTEMPTY, EBUSY, ETXTBSY, EXDEV, EINVAL, EIO,
                          ELOOP, ESPIPE, EPIPE, ENOTSUP, EILSEQ};
    for (int e : errnos) {
        SCOPED_TRACE(e);
        const uint32_t code = Platform::WindowsErrorFromErrno(e);
        const auto back = ErrnoFromWindowsError(code);
        ASSERT_TRUE(back.has_value()) << "no errno for Windows code " << code;
        EXPECT_EQ(Platform::WindowsErrorFromErrno(*back), code);
    }
}

TEST(SystemErrorDescription, IsTheCLibraryTextOrEmpty) {
    using namespace Platform::WinError;
    EXPECT_EQ(SystemErrorDescriptionA(kFileNotFound), std::strerror(ENOENT));
    EXPECT_EQ(SystemErrorDescriptionA(kAccessDenied), std::strerror(EACCES));
    EXPECT_EQ(SystemErrorDescriptionA(kSharingViolation), std::strerror(EBUSY));
    EXPECT_EQ(SystemErrorDescriptionW(kDiskFull), Platform::ToUtf16(std::strerror(ENOSPC)));
    for (uint32_t unknown : {kSuccess, kNotAReparsePoint, 0xDEAD1234u}) EXPECT_EQ(SystemErrorDescriptionA(unknown), "");
}

TEST(FileAccessMessage, UsesTheSystemDescription) {
    EXPECT_EQ(FileAccessMessageW(Platform::WinError::kFileNotFound, u"/tmp/x"),
              u"/tmp/x\nファイルアクセス時にエラーが発生しました。（" + Platform::ToUtf16(std::strerror(ENOENT)) +
                  u"）");
    EXPECT_EQ(FileAccessMessageW(0xDEAD1234u, u"/tmp/x", FileAccessAdvice::kLongPath),
              u"/tmp/x\nファイルアクセス時にエラーが発生しました。\n"
              u"ファイル名またはパスが長い場合は、ファイル名を変更するかほかのフォルダーにコピーしてください。"
              u"ファイルが作成できない場合は、ほかのフォルダか環境で再実行してください。");
}

}  // namespace
