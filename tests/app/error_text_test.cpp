// Composition of the file-access messages around a given system description.
#include <gtest/gtest.h>

#include <string>

#include "app/error_text.h"

namespace {

// kNoText is the frame sentence without the opening full-width parenthesis. It replaces the whole
// frame when no description is left.
const std::u16string kFrameOpen = u"ファイルアクセス時にエラーが発生しました。（";
const std::u16string kFrameClose = u"）";
const std::u16string kNoText = u"ファイルアクセス時にエラーが発生しました。";
const std::u16string kOutput = u"出力先を指定しなおしてください。";
const std::u16string kLongPath =
    u"ファイル名またはパスが長い場合は、ファイル名を変更するかほかのフォルダーにコピーしてください。"
    u"ファイルが作成できない場合は、ほかのフォルダか環境で再実行してください。";

struct WideCase {
    const char* name;
    std::u16string description;
    std::u16string heading;
    FileAccessAdvice advice;
    std::u16string expected;
};

// A non-empty heading is followed by "\n". Trailing CR and LF are stripped from the description,
// and an empty result gives kNoText instead of the frame. Advice is appended after "\n". Inner
// breaks survive, and percent signs are copied literally, not treated as a format.
TEST(FileAccessMessage, ComposesHeadingDescriptionAndAdvice) {
    const WideCase cases[] = {
        {"plain", u"Access is denied.", u"C:\\a.txt", FileAccessAdvice::kNone,
         u"C:\\a.txt\n" + kFrameOpen + u"Access is denied." + kFrameClose},
        {"crlf dropped", u"見つかりません。\r\n", u"C:\\a.txt", FileAccessAdvice::kNone,
         u"C:\\a.txt\n" + kFrameOpen + u"見つかりません。" + kFrameClose},
        {"repeated breaks dropped", u"x\r\n\n\r\r\n", u"h", FileAccessAdvice::kNone,
         u"h\n" + kFrameOpen + u"x" + kFrameClose},
        {"inner breaks kept", u"a\r\nb\n", u"h", FileAccessAdvice::kNone,
         u"h\n" + kFrameOpen + u"a\r\nb" + kFrameClose},
        {"no text", u"", u"C:\\a.txt", FileAccessAdvice::kNone, u"C:\\a.txt\n" + kNoText},
        {"only line breaks count as no text", u"\r\n", u"h", FileAccessAdvice::kNone, u"h\n" + kNoText},
        {"empty heading gives no leading break", u"d", u"", FileAccessAdvice::kNone,
         kFrameOpen + u"d" + kFrameClose},
        {"empty heading, no text", u"", u"", FileAccessAdvice::kNone, kNoText},
        {"long-path advice", u"d\r\n", u"h", FileAccessAdvice::kLongPath,
         u"h\n" + kFrameOpen + u"d" + kFrameClose + u"\n" + kLongPath},
        {"output advice", u"", u"h", FileAccessAdvice::kOutput, u"h\n" + kNoText + u"\n" + kOutput},
        {"advice without heading", u"d", u"", FileAccessAdvice::kOutput,
         kFrameOpen + u"d" + kFrameClose + u"\n" + kOutput},
        {"percent signs in the description stay", u"100% %s %d", u"h", FileAccessAdvice::kNone,
         u"h\n" + kFrameOpen + u"100% %s %d" + kFrameClose},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeFileAccessMessageW(c.description, c.heading, c.advice), c.expected);
    }
}

// The ANSI texts are code page 932 bytes (the same on both platforms we run on).
#define CP932_FRAME_OPEN                                                                                      \
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x41\x83\x4e\x83\x5a\x83\x58\x8e\x9e\x82\xc9\x83\x47\x83\x89\x81\x5b" \
    "\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\x81\x69"
#define CP932_NO_TEXT                                                                                         \
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x41\x83\x4e\x83\x5a\x83\x58\x8e\x9e\x82\xc9\x83\x47\x83\x89\x81\x5b" \
    "\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42"
#define CP932_FRAME_CLOSE "\x81\x6a"
#define CP932_OUTPUT                                                                                          \
    "\x8f\x6f\x97\xcd\x90\xe6\x82\xf0\x8e\x77\x92\xe8\x82\xb5\x82\xc8\x82\xa8\x82\xb5\x82\xc4\x82\xad\x82\xbe" \
    "\x82\xb3\x82\xa2\x81\x42"

// The same rules hold at 8 bits. Heading bytes pass through unchanged, the trailing "\r\n" is
// trimmed, and a lone "\n" counts as no text. The expected strings are built by adjacent-literal
// concatenation of the byte macros.
TEST(FileAccessMessage, AnsiTwinComposesCodePageBytes) {
    struct Case {
        const char* name;
        std::string description, heading;
        FileAccessAdvice advice;
        std::string expected;
    } const cases[] = {
        {"with text", "abc\r\n", "C:\\\x93\xfa.txt", FileAccessAdvice::kNone,
         "C:\\\x93\xfa.txt\n" CP932_FRAME_OPEN "abc" CP932_FRAME_CLOSE},
        {"no text, output advice", "", "h", FileAccessAdvice::kOutput, "h\n" CP932_NO_TEXT "\n" CP932_OUTPUT},
        {"no heading", "\n", "", FileAccessAdvice::kNone, CP932_NO_TEXT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeFileAccessMessageA(c.description, c.heading, c.advice), c.expected);
    }
}

}  // namespace
