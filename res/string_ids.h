#pragma once
// Ids of the string-table texts, named after what they say (StringId::kProductName is 128).

namespace StringId {
#define VAULTRIX_STRING(name, id, text) inline constexpr unsigned name = id;
#include "res/string_table.inc"
#undef VAULTRIX_STRING
}  // namespace StringId
