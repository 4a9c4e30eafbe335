// The tool's argument parser: long and short forms, values, clusters and "--".
#include <gtest/gtest.h>

#include "cli/argument_parser.h"

namespace {

using Cli::OptionDefinition;

constexpr OptionDefinition kOptions[] = {
    {u"quiet", u'q', false, 1},
    {u"force", u'f', false, 2},
    {u"output", u'o', true, 3},
};

struct ParseCase {
    const char* name;
    std::vector<std::u16string> args;
    std::vector<std::pair<int, std::u16string>> options;  // id and value, in order
    std::vector<std::u16string> operands;
    const char* error;  // "" when the parse succeeds
};

TEST(ArgumentParserTest, FormsOfOptionsAndOperands) {
    const ParseCase cases[] = {
        {"long with separate value", {u"--output", u"dir", u"x"}, {{3, u"dir"}}, {u"x"}, ""},
        {"long with equals", {u"--output=a=b"}, {{3, u"a=b"}}, {}, ""},
        {"long with empty value", {u"--output="}, {{3, u""}}, {}, ""},
        {"short with separate value", {u"-o", u"dir"}, {{3, u"dir"}}, {}, ""},
        {"short with attached value", {u"-odir"}, {{3, u"dir"}}, {}, ""},
        {"cluster ending in a value", {u"-qfo", u"dir"}, {{1, u""}, {2, u""}, {3, u"dir"}}, {}, ""},
        {"operands anywhere", {u"a", u"-q", u"b"}, {{1, u""}}, {u"a", u"b"}, ""},
        {"double dash ends options", {u"--", u"-q", u"--output"}, {}, {u"-q", u"--output"}, ""},
        {"single dash is an operand", {u"-"}, {}, {u"-"}, ""},
        {"value that looks like an option", {u"-o", u"-q"}, {{3, u"-q"}}, {}, ""},
        {"unknown long", {u"--quite"}, {}, {}, "unknown option '--quite'"},
        {"unknown short in cluster", {u"-qz"}, {}, {}, "unknown option '-z'"},
        {"missing value", {u"x", u"--output"}, {}, {}, "option '--output' needs a value"},
        {"missing short value", {u"-o"}, {}, {}, "option '-o' needs a value"},
        {"value for a flag", {u"--quiet=1"}, {}, {}, "option '--quiet' takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto parsed = Cli::ParseArguments(c.args, kOptions, error);
        if (*c.error != 0) {
            EXPECT_FALSE(parsed.has_value());
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << error;
        std::vector<std::pair<int, std::u16string>> options;
        for (const auto& option : parsed->options) options.emplace_back(option.id, option.value);
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(parsed->operands, c.operands);
    }
}

TEST(ArgumentParserTest, LaterOccurrenceWins) {
    std::string error;
    std::vector<std::u16string> args = {u"-o", u"first", u"--output=second"};
    auto parsed = Cli::ParseArguments(args, kOptions, error);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Count(3), 2u);
    EXPECT_EQ(parsed->Last(3)->value, u"second");
    EXPECT_EQ(parsed->Last(3)->name, u"--output");
    EXPECT_FALSE(parsed->Has(1));
}

}  // namespace
