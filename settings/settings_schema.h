#pragma once
// The keys of the settings file, named in this one table: the store reads and writes the
// file by it, the command-line tool shows and sets keys by it, and the settings sheet takes
// its value ranges and text limits from it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace SettingsSchema {

enum class KeyKind {
    kInteger,   // a 32-bit number, stored in decimal
    kAnsiText,  // code page text; a wide twin, when it has one, follows it in its section
    kWideText,  // any text, stored as UTF-8; its ANSI twin comes before it in its section
};

inline constexpr int32_t kNoMinimum = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kNoMaximum = std::numeric_limits<int32_t>::max();

struct SettingsKey {
    std::string_view section;
    std::string_view name;
    KeyKind kind;
    int32_t CSettings::*integer = nullptr;
    // For a text key: its own field and its twin's (null when it has no twin).
    std::string CSettings::*ansi = nullptr;
    std::u16string CSettings::*wide = nullptr;
    int32_t defaultValue = 0;  // integers only; texts are empty by default
    int32_t minimum = kNoMinimum;
    int32_t maximum = kNoMaximum;
    size_t maxCharacters = 0;  // text keys: 0 for no limit

    bool HasRange() const { return minimum != kNoMinimum || maximum != kNoMaximum; }
    bool InRange(int64_t value) const { return value >= minimum && value <= maximum; }
    // A text key with a twin of the other kind.
    bool HasTwin() const { return kind != KeyKind::kInteger && ansi != nullptr && wide != nullptr; }
};

// Every key in the order of the file: sections ENCRYPTION, DECRYPTION, APPLICATION and
// RELATION, each key once, each wide key last among the keys of its section.
std::span<const SettingsKey> Keys();

// The key of that name, its letter case ignored; null when there is none.
const SettingsKey* FindKey(std::string_view name);

// The other half of a text key's ANSI/wide pair; null for keys without one.
const SettingsKey* TwinOf(const SettingsKey& key);

}  // namespace SettingsSchema
