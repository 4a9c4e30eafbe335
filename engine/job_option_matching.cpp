/*
 * Compares option names without regard to ASCII case and sets a pair of flags from a table row.
 */
#include "engine/job_option_matching.h"

#include "engine/job_command.h"

namespace SLTDLibV2 {
namespace {
// Only a to z are folded; every other character must match exactly.
char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }
}  // namespace

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

bool SetFlagPair(std::u16string_view value, const FlagPairs& table, bool& first, bool& second) {
    const int32_t index = ReadJobInteger(value);
    // A negative value or one of 3 and above returns false and leaves both flags as they were.
    if (index < 0 || index >= static_cast<int32_t>(table.size())) return false;
    first = table[static_cast<size_t>(index)].first;
    second = table[static_cast<size_t>(index)].second;
    return true;
}

}  // namespace SLTDLibV2
