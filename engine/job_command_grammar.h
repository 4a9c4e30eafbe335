#pragma once
// The grammar both engines' job command parsers share, over tokens of one code per
// character (the legacy engine turns each ANSI character into one code first): the command
// letter, then options found by prefix in the parser's own table and paths. What an option's
// value means, and which fields it fills, stays with each parser.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/job_command.h"
#include "engine/job_option_matching.h"

namespace SLTDLibV2 {

// Reads the command letter ("A" encrypt, "E" extract) into `command`, then every further
// token: one beginning with "-" is looked up in `options` and must be accepted with the
// command; `applyOption(option, value)` gets its value unquoted (and wiped afterwards).
// Every other token is a path, unquoted; `addPath(path, isFirst)` gets it. Only "A" takes
// more than one path. False as soon as a token fails or a handler returns false.
template <class Option, size_t N, class ApplyOption, class AddPath>
bool InterpretJobTokens(const std::vector<std::u16string>& tokens, const std::array<OptionRow<Option>, N>& options,
                        int32_t& command, ApplyOption applyOption, AddPath addPath) {
    if (tokens.empty()) return false;
    if (EqualsIgnoreCase(tokens.front(), u"A")) {
        command = JobCommand::kEncrypt;
    } else if (EqualsIgnoreCase(tokens.front(), u"E")) {
        command = JobCommand::kExtract;
    } else {
        return false;
    }
    bool haveFirstPath = false;
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::u16string_view token = tokens[i];
        if (token.front() == u'-') {
            const std::u16string_view afterDash = token.substr(1);
            const OptionRow<Option>* row = FindOptionByPrefix(options, afterDash);
            if (row == nullptr) return false;
            if (!(command == JobCommand::kEncrypt ? row->withEncrypt : row->withExtract)) return false;
            std::u16string value = UnquoteValue(afterDash.substr(row->name.size()));
            const bool ok = applyOption(row->option, value);
            WipeText(value);
            if (!ok) return false;
            continue;
        }
        if (haveFirstPath && command != JobCommand::kEncrypt) return false;
        if (!addPath(UnquoteValue(token), !haveFirstPath)) return false;
        haveFirstPath = true;
    }
    return true;
}

}  // namespace SLTDLibV2
