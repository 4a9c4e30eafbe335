// The system side of the file-access messages on POSIX: the C library's description of the
// errno value that matches the Windows error number.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "app/error_text.h"
#include "app/system_error_text.h"
#include "platform/os_error.h"
#include "platform/utf.h"

namespace {

// Pins the mapping from Windows error numbers to errno values, such as a sharing violation to
// EBUSY; the wide form is the UTF-16 of the same text.
TEST(SystemErrorDescription, IsTheCLibraryTextOrEmpty) {
    using namespace Platform::WinError;
    EXPECT_EQ(SystemErrorDescriptionA(kFileNotFound), std::strerror(ENOENT));
    EXPECT_EQ(SystemErrorDescriptionA(kAccessDenied), std::strerror(EACCES));
    EXPECT_EQ(SystemErrorDescriptionA(kSharingViolation), std::strerror(EBUSY));
    EXPECT_EQ(SystemErrorDescriptionW(kDiskFull), Platform::ToUtf16(std::strerror(ENOSPC)));
    // Success and numbers without a mapped errno give an empty description.
    for (uint32_t unknown : {kSuccess, kNotAReparsePoint, 0xDEAD1234u}) EXPECT_EQ(SystemErrorDescriptionA(unknown), "");
}

TEST(FileAccessMessage, UsesTheSystemDescription) {
    // The description sits in full-width brackets on the line after the path.
    EXPECT_EQ(FileAccessMessageW(Platform::WinError::kFileNotFound, u"/tmp/x"),
              u"/tmp/x\nファイルアクセス時にエラーが発生しました。（" + Platform::ToUtf16(std::strerror(ENOENT)) +
                  u"）");
    // With no description the brackets are dropped entirely, and kLongPath adds its advice on a
    // new line.
    EXPECT_EQ(FileAccessMessageW(0xDEAD1234u, u"/tmp/x", FileAccessAdvice::kLongPath),
              u"/tmp/x\nファイルアクセス時にエラーが発生しました。\n"
              u"ファイル名またはパスが長い場合は、ファイル名を変更するかほかのフォルダーにコピーしてください。"
              u"ファイルが作成できない場合は、ほかのフォルダか環境で再実行してください。");
}

}  // namespace
