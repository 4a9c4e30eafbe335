#pragma once
// Matching rules shared by both engines' job command parsers: case-insensitive names,
// options found by prefix in table order, and the flag pairs set by "AO" and "EDO".
#include <array>
#include <string_view>
#include <utility>

namespace SLTDLibV2 {

// One row of a parser's option table: the name after the dash, the option it stands for,
// and the job kinds that accept it.
template <class Option>
struct OptionRow {
    std::u16string_view name;
    Option option;
    bool withEncrypt;
    bool withExtract;
};

// Compares ASCII letters without regard to case; every other character must be equal.
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);

// The first row whose name, compared without case, begins the text after the dash;
// null when none does. The table order decides between names that share a prefix.
template <class Row, size_t N>
const Row* FindOptionByPrefix(const std::array<Row, N>& rows, std::u16string_view afterDash) {
    for (const Row& row : rows) {
        if (afterDash.size() >= row.name.size() && EqualsIgnoreCase(afterDash.substr(0, row.name.size()), row.name)) {
            return &row;
        }
    }
    return nullptr;
}

// The two flags set by the values 0, 1 and 2 of "AO" (ask, newer-only / overwrite-all)
// and "EDO" (folder, folder-plus).
using FlagPairs = std::array<std::pair<bool, bool>, 3>;
inline constexpr FlagPairs kAskFlags = {{{true, false}, {false, false}, {true, true}}};
inline constexpr FlagPairs kFolderFlags = {{{false, false}, {true, false}, {true, true}}};

// Reads the value as a job integer and sets both flags from its row; false for a value
// outside 0..2.
bool SetFlagPair(std::u16string_view value, const FlagPairs& table, bool& first, bool& second);

}  // namespace SLTDLibV2
