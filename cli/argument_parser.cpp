/*
 * Matches each argument against a table of option definitions and collects the options, in
 * command-line order, and the operands. Lookups scan the table linearly and take the first
 * matching entry. The ParsedArguments queries scan the collected options, and Last searches from
 * the end so that a repeated option's final value wins.
 */
#include "cli/argument_parser.h"

#include "cli/option_suggestion.h"
#include "cli/text_format.h"
#include "platform/utf.h"

namespace Cli {

bool ParsedArguments::Has(int id) const { return Last(id) != nullptr; }

size_t ParsedArguments::Count(int id) const {
    size_t count = 0;
    for (const auto& option : options) count += option.id == id ? 1 : 0;
    return count;
}

ParsedOption* ParsedArguments::Last(int id) {
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        if (it->id == id) return &*it;
    }
    return nullptr;
}

// The const overload reuses the non-const search, which only reads.
const ParsedOption* ParsedArguments::Last(int id) const { return const_cast<ParsedArguments*>(this)->Last(id); }

namespace {

const OptionDefinition* FindLong(std::span<const OptionDefinition> definitions, std::u16string_view name) {
    for (const auto& definition : definitions) {
        if (definition.longName == name) return &definition;
    }
    return nullptr;
}

const OptionDefinition* FindShort(std::span<const OptionDefinition> definitions, char16_t name) {
    for (const auto& definition : definitions) {
        // The nonzero test stops a zero character in an argument from matching a definition that
        // has no short name.
        if (definition.shortName != 0 && definition.shortName == name) return &definition;
    }
    return nullptr;
}

}  // namespace

std::optional<ParsedArguments> ParseArguments(std::span<const std::u16string> args,
                                              std::span<const OptionDefinition> definitions, std::string& error) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i];
        // A lone "-", an empty argument and anything after "--" all count as operands. Operands
        // may also appear between options.
        if (optionsEnded || arg.size() < 2 || arg[0] != u'-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] == u'-') {
            std::u16string_view body = std::u16string_view(arg).substr(2);
            size_t equals = body.find(u'=');
            std::u16string_view name = body.substr(0, equals);
            // Keeps the name as typed without any "=value", e.g. "--key-size" from
            // "--key-size=256". It is used in messages and stored with the option.
            std::u16string written(arg.substr(0, 2 + name.size()));
            const OptionDefinition* definition = FindLong(definitions, name);
            if (definition == nullptr) {
                error = "unknown option " + Quoted(written);
                if (auto nearest = NearestLongOption(name, definitions)) error += "; did you mean --" + Platform::ToUtf8(*nearest) + "?";
                return std::nullopt;
            }
            ParsedOption option{definition->id, written, {}};
            if (definition->takesValue) {
                if (equals != std::u16string_view::npos) {
                    // An "=" may give an empty value: "--comment=" stores an empty string.
                    option.value = body.substr(equals + 1);
                } else if (i + 1 < args.size()) {
                    // The next argument is taken as the value even if it starts with a dash, so
                    // "--comment -f" stores "-f".
                    option.value = args[++i];
                } else {
                    error = "option " + Quoted(option.name) + " needs a value";
                    return std::nullopt;
                }
            } else if (equals != std::u16string_view::npos) {
                error = "option " + Quoted(option.name) + " takes no value";
                return std::nullopt;
            }
            parsed.options.push_back(std::move(option));
            continue;
        }
        // One or more short options; a value-taking one consumes the rest of the argument
        // or, when nothing is left, the next argument.
        for (size_t k = 1; k < arg.size(); ++k) {
            // Each character after the dash is looked up in turn. For example, "-zk256" gives the
            // flag -z and then -k with the value "256".
            const OptionDefinition* definition = FindShort(definitions, arg[k]);
            std::u16string name = {u'-', arg[k]};
            if (definition == nullptr) {
                // Unlike an unknown long option, an unknown short option gets no suggestion.
                error = "unknown option " + Quoted(name);
                return std::nullopt;
            }
            ParsedOption option{definition->id, name, {}};
            if (definition->takesValue) {
                if (k + 1 < arg.size()) {
                    option.value = arg.substr(k + 1);
                } else if (i + 1 < args.size()) {
                    option.value = args[++i];
                } else {
                    error = "option " + Quoted(name) + " needs a value";
                    return std::nullopt;
                }
                parsed.options.push_back(std::move(option));
                // The value used up the rest of this argument, so no later character is read as an
                // option.
                break;
            }
            parsed.options.push_back(std::move(option));
        }
    }
    return parsed;
}

}  // namespace Cli
