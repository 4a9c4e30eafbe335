/*
 * Builds an array of id and UTF-16 text pairs from the string table include, checks its order at
 * compile time, and serves it whole or by binary search.
 */
#include "res/built_in_strings.h"

#include <algorithm>
#include <iterator>

namespace {
// u"" joined to the narrow literal makes the whole text a UTF-16 literal.
constexpr BuiltInString kStrings[] = {
#define VAULTRIX_STRING(name, id, text) {id, u"" text},
#include "res/string_table.inc"
#undef VAULTRIX_STRING
};

// The lower_bound lookup depends on this order; equal ids still pass the check, and the lookup
// then returns the first of them.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const BuiltInString& a, const BuiltInString& b) { return a.id < b.id; }),
              "string_table.inc must list ids in ascending order");
}  // namespace

std::span<const BuiltInString> BuiltInStrings() { return kStrings; }

const char16_t* FindBuiltInString(unsigned id) {
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const BuiltInString& entry, unsigned wanted) { return entry.id < wanted; });
    return it != std::end(kStrings) && it->id == id ? it->text : nullptr;
}
