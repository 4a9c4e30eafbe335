// The framework's command-line walk and its standard handling: switches by "-" or "/", the
// last-argument flag, the first file name and the open command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/command_line_info.h"

namespace {

// Records every call and keeps the standard handling.
template <class Char>
class RecordingInfo : public CCommandLineInfoT<Char> {
public:
    // One recorded ParseParam call; the defaulted equality lets whole vectors of calls be compared
    // in a single EXPECT_EQ.
    struct Call {
        std::basic_string<Char> param;
        bool isSwitch, last;
        bool operator==(const Call&) const = default;
    };
    // Records the argument exactly as received, then forwards it to the standard handling so
    // m_strFileName and m_nShellCommand are still set; without the forward, the file-name and
    // command checks would fail.
    void ParseParam(std::basic_string_view<Char> param, bool isSwitch, bool last) override {
        calls.push_back({std::basic_string<Char>(param), isSwitch, last});
        CCommandLineInfoT<Char>::ParseParam(param, isSwitch, last);
    }
    std::vector<Call> calls;
};

using Wide = RecordingInfo<char16_t>;

TEST(CommandLineInfo, WalksTheArgumentsAfterTheProgramsOwn) {
    struct Case {
        const char* name;
        std::vector<std::u16string> arguments;
        std::vector<Wide::Call> calls;
        std::u16string fileName;
        CCommandLineInfo::ShellCommand command;
    };
    // In "first path kept", "/e" reaches ParseParam as switch "e", "a" becomes the file name with
    // FileOpen, and "b" is recorded with last set but not kept. An empty argument is a path yet
    // leaves FileNew, and "-" alone is a switch with empty text.
    const Case cases[] = {
        {"program only", {u"prog.exe"}, {}, u"", CCommandLineInfo::FileNew},
        {"nothing at all", {}, {}, u"", CCommandLineInfo::FileNew},
        {"one path", {u"prog.exe", u"C:\\a.txt"}, {{u"C:\\a.txt", false, true}}, u"C:\\a.txt", CCommandLineInfo::FileOpen},
        {"switches only", {u"prog.exe", u"-e", u"/D"}, {{u"e", true, false}, {u"D", true, true}}, u"",
         CCommandLineInfo::FileNew},
        {"first path kept",
         {u"prog.exe", u"/e", u"a", u"b"},
         {{u"e", true, false}, {u"a", false, false}, {u"b", false, true}},
         u"a",
         CCommandLineInfo::FileOpen},
        {"a lone dash is an empty switch", {u"prog.exe", u"-"}, {{u"", true, true}}, u"", CCommandLineInfo::FileNew},
        {"empty argument is a path", {u"prog.exe", u""}, {{u"", false, true}}, u"", CCommandLineInfo::FileNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wide info;
        ParseCommandLine<char16_t>(c.arguments, info);
        EXPECT_EQ(info.calls, c.calls);
        EXPECT_EQ(info.m_strFileName, c.fileName);
        EXPECT_EQ(info.m_nShellCommand, c.command);
    }
}

// The char form gets the same walk: the non-ASCII bytes pass through unchanged as the file name,
// and only two calls follow the program name.
TEST(CommandLineInfo, TheAnsiRecordFollowsTheSameRules) {
    RecordingInfo<char> info;
    ParseCommandLine<char>(std::vector<std::string>{"prog.exe", "-d", "\x83\x81\x83\x82.txt"}, info);
    ASSERT_EQ(info.calls.size(), 2u);
    EXPECT_TRUE(info.calls[0].isSwitch);
    EXPECT_EQ(info.m_strFileName, "\x83\x81\x83\x82.txt");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfoA::FileOpen);
}

}  // namespace
