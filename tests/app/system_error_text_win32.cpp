// The system side of the file-access messages on Windows: FormatMessage's own text.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/error_text.h"
#include "platform/os_error.h"

namespace {

// The opening of every bracketed message, up to the full-width bracket.
const std::u16string kFrameOpen = u"ファイルアクセス時にエラーが発生しました。（";

// Two passes: the first, with no buffer, returns the byte count, and the second fills a string of
// exactly that size; CP_ACP matches the code page of the A functions.
std::string ToAnsi(const std::u16string& text) {
    int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                                nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                        out.data(), n, nullptr, nullptr);
    return out;
}

TEST(FileAccessMessage, FramesTheSystemTextWithoutItsLineBreaks) {
    using namespace Platform::WinError;
    for (uint32_t code : {kFileNotFound, kPathNotFound, kAccessDenied, kSharingViolation, kDiskFull}) {
        SCOPED_TRACE(code);
        const std::u16string text = FileAccessMessageW(code, u"C:\\data\\a.txt");
        const std::u16string head = u"C:\\data\\a.txt\n" + kFrameOpen;
        ASSERT_EQ(text.substr(0, head.size()), head);
        ASSERT_EQ(text.back(), u'）');
        // The system text between the brackets; its last character must not be a CR or LF.
        const std::u16string inner = text.substr(head.size(), text.size() - head.size() - 1);
        EXPECT_FALSE(inner.empty());
        EXPECT_NE(inner.back(), u'\n');
        EXPECT_NE(inner.back(), u'\r');
        // The ANSI twin carries the same words in the ANSI code page.
        EXPECT_EQ(FileAccessMessageA(code, "C:\\data\\a.txt"), ToAnsi(text));
    }
}

TEST(FileAccessMessage, CodeWithoutSystemTextGivesTheBareMessage) {
    const uint32_t unknown = 0x2000DEADu;
    // Makes sure the system really has no text for this code, since otherwise the expectations
    // below would test the wrong branch.
    ASSERT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, unknown, 0,
                             std::wstring(64, L' ').data(), 64, nullptr),
              0u)
        << "the system unexpectedly has a text for this code";
    EXPECT_EQ(FileAccessMessageW(unknown, u"C:\\x"), u"C:\\x\nファイルアクセス時にエラーが発生しました。");
    // An empty path drops the path line, and kOutput adds its advice on a line of its own.
    EXPECT_EQ(FileAccessMessageW(unknown, u"", FileAccessAdvice::kOutput),
              u"ファイルアクセス時にエラーが発生しました。\n出力先を指定しなおしてください。");
}

}  // namespace
