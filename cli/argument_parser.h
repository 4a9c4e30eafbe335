#pragma once
// A small command-line parser: long options (--name VALUE, --name=VALUE), short options
// (-x VALUE, -xVALUE, clustered flags -qf), "--" to end options, and operands anywhere.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {

struct OptionDefinition {
    std::u16string_view longName;  // without the leading "--"
    char16_t shortName;            // 0 when there is none
    bool takesValue;
    int id;
};

struct ParsedOption {
    int id = 0;
    std::u16string name;  // as written, for messages ("--key-size", "-k")
    std::u16string value;
};

struct ParsedArguments {
    std::vector<ParsedOption> options;  // in command-line order
    std::vector<std::u16string> operands;

    bool Has(int id) const;
    size_t Count(int id) const;
    // The last occurrence of an option (later ones override earlier ones); null when absent.
    ParsedOption* Last(int id);
    const ParsedOption* Last(int id) const;
};

// Parses the arguments against the option table; on failure returns nullopt and sets error
// to a sentence naming the offending argument.
std::optional<ParsedArguments> ParseArguments(std::span<const std::u16string> args,
                                              std::span<const OptionDefinition> definitions, std::string& error);

}  // namespace Cli
