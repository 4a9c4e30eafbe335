// The tool's argument parser: long and short forms, values, clusters and "--".
#include <gtest/gtest.h>

#include "cli/argument_parser.h"
#include "cli/option_suggestion.h"

namespace {

using Cli::OptionDefinition;

// The fields are the long name, the short letter, whether the option takes a value, and the id
// reported for each parsed option; only output takes a value.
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
    // The cases fix the parse rules: --name=value splits at the first '=' so "a=b" stays whole,
    // the value-taking letter that ends a cluster takes the next argument, a value is taken as it
    // is even when it starts with '-', and after -- every argument is an operand.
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
        {"unknown long", {u"--verbose"}, {}, {}, "unknown option '--verbose'"},
        {"unknown long near a known one", {u"--quite"}, {}, {}, "unknown option '--quite'; did you mean --quiet?"},
        {"unknown long with a value", {u"--outptu=x"}, {}, {}, "unknown option '--outptu'; did you mean --output?"},
        {"unknown short in cluster", {u"-qz"}, {}, {}, "unknown option '-z'"},
        {"missing value", {u"x", u"--output"}, {}, {}, "option '--output' needs a value"},
        {"missing short value", {u"-o"}, {}, {}, "option '-o' needs a value"},
        {"value for a flag", {u"--quiet=1"}, {}, {}, "option '--quiet' takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto parsed = Cli::ParseArguments(c.args, kOptions, error);
        // A non-empty expected error means the parse must fail and give exactly that message.
        if (*c.error != 0) {
            EXPECT_FALSE(parsed.has_value());
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << error;
        std::vector<std::pair<int, std::u16string>> options;
        // Only the id and the value are compared, in the order they were parsed.
        for (const auto& option : parsed->options) options.emplace_back(option.id, option.value);
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(parsed->operands, c.operands);
    }
}

// Both occurrences are kept: Count sees two, Last returns the later one with its name as written,
// and Has is false for an option that was never given.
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

// Each case is checked in both directions; froce to force is 1, so swapping two neighbouring
// letters counts as one edit, not two.
TEST(ArgumentParserTest, EditDistanceCountsEdits) {
    const struct {
        std::u16string_view a, b;
        size_t distance;
    } cases[] = {
        {u"", u"", 0},          {u"force", u"force", 0},   {u"", u"abc", 3},          {u"abc", u"", 3},
        {u"forc", u"force", 1}, {u"fxrce", u"force", 1},   {u"froce", u"force", 1},   {u"forcee", u"force", 1},
        {u"ofrec", u"force", 2}, {u"kitten", u"sitting", 3}, {u"output", u"quiet", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " + std::string(c.b.begin(), c.b.end()));
        EXPECT_EQ(Cli::EditDistance(c.a, c.b), c.distance);
        EXPECT_EQ(Cli::EditDistance(c.b, c.a), c.distance);
    }
}

// These cases fix the threshold: a three-letter prefix (sub) picks subfolder but two letters (su)
// get nothing, one edit in a four-letter name (hexp) gets a suggestion but two edits (hxxp) do
// not, and a longer word that merely begins with an option (overwrite-all) gets none.
TEST(ArgumentParserTest, NearestLongOptionOnlyWhenClose) {
    constexpr OptionDefinition kLong[] = {
        {u"subfolder", 0, false, 1},     {u"subfolder-unless-single-folder", 0, false, 2},
        {u"overwrite", 0, false, 3},     {u"output", u'o', true, 4},
        {u"help", u'h', false, 5},       {u"existing", 0, true, 6},
    };
    const struct {
        std::u16string_view written;
        std::u16string_view nearest;  // empty: no suggestion
    } cases[] = {
        {u"overwrit", u"overwrite"},  {u"ovewrite", u"overwrite"}, {u"overwirte", u"overwrite"},
        {u"outptu", u"output"},       {u"hlep", u"help"},          {u"existign", u"existing"},
        {u"sub", u"subfolder"},       {u"subfolder-unless", u"subfolder-unless-single-folder"},
        {u"su", u""},                 {u"x", u""},                 {u"", u""},
        {u"hexp", u"help"},           {u"hxxp", u""},              {u"bogus", u""},
        {u"overwrite-all", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.written.begin(), c.written.end()));
        auto nearest = Cli::NearestLongOption(c.written, kLong);
        // An empty expected string stands for no suggestion.
        EXPECT_EQ(nearest.value_or(u""), c.nearest);
    }
}

}  // namespace
