// The one table of settings keys: its shape (which the file's byte order and the wide keys'
// fallback rely on), its lookups, and the ranges and limits the settings sheet takes from it.
#include "settings/settings_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "settings_file_fixture.h"

namespace {

using SettingsSchema::FindKey;
using SettingsSchema::KeyKind;
using SettingsSchema::Keys;
using SettingsSchema::SettingsKey;

// Only ASCII A to Z are folded to lowercase and every other byte passes through unchanged, so the
// result does not depend on the C locale; for example "KeySize" becomes "keysize".
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return lowered;
}

// Gives the key's own field a value made from its position, so that two keys sharing a field
// show up as one value overwriting the other.
void SetDistinct(CSettings& settings, const SettingsKey& key, int index) {
    // Index 7 gives the text "value 7" and the integer 1007, so each key gets a value no other key
    // gets. If two keys point at one member, the later call overwrites the earlier key's value and
    // HasDistinct fails for the earlier one.
    const std::string text = "value " + std::to_string(index);
    // A twinned text key has both ansi and wide pointers, but only the pointer of its own kind is
    // written here. Its twin's own pass writes the other member.
    switch (key.kind) {
        case KeyKind::kInteger: settings.*key.integer = 1000 + index; break;
        case KeyKind::kAnsiText: settings.*key.ansi = text; break;
        // The conversion's .value() assumes it succeeds, which holds for these ASCII-only texts.
        case KeyKind::kWideText: settings.*key.wide = Platform::Utf8ToUtf16(text).value(); break;
    }
}

// Rebuilds the value SetDistinct gave this index and compares it, case for case with SetDistinct.
bool HasDistinct(const CSettings& settings, const SettingsKey& key, int index) {
    const std::string text = "value " + std::to_string(index);
    switch (key.kind) {
        case KeyKind::kInteger: return settings.*key.integer == 1000 + index;
        case KeyKind::kAnsiText: return settings.*key.ansi == text;
        case KeyKind::kWideText: return settings.*key.wide == Platform::Utf8ToUtf16(text).value();
    }
    // Reached only if kind holds a value outside the three enumerators handled above.
    return false;
}

TEST(SettingsSchema, EachKeyHasItsOwnNameAndField) {
    // The table size is pinned at 25, so adding or removing a key fails here first.
    ASSERT_EQ(Keys().size(), 25u);
    std::set<std::string> names;
    CSettings settings;
    for (size_t i = 0; i < Keys().size(); ++i) {
        const SettingsKey& key = Keys()[i];
        SCOPED_TRACE(std::string(key.name));
        // Names are stored lowered, so two names that differ only in letter case count as
        // duplicates. This matches FindKey's case-blind lookup tested below.
        EXPECT_TRUE(names.insert(Lowered(key.name)).second) << "named twice";
        // Each kind carries exactly the pointers it uses. An integer key has only the integer
        // member. A text key has the member of its own kind, and a twinned text key has both ansi
        // and wide.
        EXPECT_EQ(key.kind == KeyKind::kInteger, key.integer != nullptr);
        EXPECT_EQ(key.kind == KeyKind::kAnsiText || key.HasTwin(), key.ansi != nullptr);
        EXPECT_EQ(key.kind == KeyKind::kWideText || key.HasTwin(), key.wide != nullptr);
        SetDistinct(settings, key, static_cast<int>(i));
    }
    // This second pass runs after every key has written, so an overwrite of a shared member by any
    // later key is visible.
    for (size_t i = 0; i < Keys().size(); ++i) {
        EXPECT_TRUE(HasDistinct(settings, Keys()[i], static_cast<int>(i))) << Keys()[i].name << " shares its field";
    }
}

TEST(SettingsSchema, SectionsComeInFileOrderWithWideKeysLast) {
    // Key runs must follow this order, and no section may appear again after the table has left
    // it.
    const std::vector<std::string_view> sections = {"ENCRYPTION", "DECRYPTION", "APPLICATION", "RELATION"};
    size_t section = 0;
    bool wideSeen = false;
    for (const SettingsKey& key : Keys()) {
        SCOPED_TRACE(std::string(key.name));
        // A change of section moves to the next expected name and resets wideSeen. Skipping a
        // section or going back to an earlier one fails the ASSERT_EQ.
        if (key.section != sections[section]) {
            ++section;
            wideSeen = false;
            ASSERT_LT(section, sections.size());
            ASSERT_EQ(key.section, sections[section]) << "sections out of order or split";
        }
        // Within one section, every key after the first wide key must also be wide. For example
        // ANSI, integer, wide, wide passes, but wide, ANSI fails.
        if (key.kind == KeyKind::kWideText) {
            wideSeen = true;
        } else {
            EXPECT_FALSE(wideSeen) << "follows a wide key of its section";
        }
    }
    // All four sections must have been reached, so the table cannot end before RELATION.
    EXPECT_EQ(section + 1, sections.size());
}

TEST(SettingsSchema, TextTwinsPairUpWithinTheirSection) {
    size_t pairs = 0;
    for (const SettingsKey& key : Keys()) {
        SCOPED_TRACE(std::string(key.name));
        // TwinOf gives null for a key without a twin, which is allowed only for integer and ANSI
        // keys.
        const SettingsKey* twin = SettingsSchema::TwinOf(key);
        if (key.kind == KeyKind::kWideText) {
            ASSERT_NE(twin, nullptr) << "every wide key falls back on an ANSI twin";
        }
        if (twin == nullptr) continue;
        ++pairs;
        // Twinning is mutual, and the twin's twin is this very key by address.
        EXPECT_EQ(SettingsSchema::TwinOf(*twin), &key);
        EXPECT_NE(twin->kind, key.kind);
        EXPECT_NE(twin->kind, KeyKind::kInteger);
        EXPECT_EQ(twin->section, key.section);
        // The ANSI key is read before its wide twin, which falls back on it.
        const SettingsKey& ansi = key.kind == KeyKind::kAnsiText ? key : *twin;
        const SettingsKey& wide = key.kind == KeyKind::kWideText ? key : *twin;
        // Addresses within the one table give its order: the ANSI key must come first, so it is
        // read before the wide key that falls back on it.
        EXPECT_LT(&ansi, &wide);
        // For example, an ANSI key "X" pairs with a wide key "XW".
        EXPECT_EQ(wide.name, std::string(ansi.name) + "W");
    }
    // Six pairs means 12 of the 25 keys are twinned text keys.
    EXPECT_EQ(pairs, 6u);
}

TEST(SettingsSchema, ANewRecordHoldsEveryDefaultWithinItsRange) {
    const CSettings settings;
    for (const SettingsKey& key : Keys()) {
        SCOPED_TRACE(std::string(key.name));
        switch (key.kind) {
            case KeyKind::kInteger:
                // A default-constructed CSettings must already hold each integer key's
                // defaultValue, and that value must pass the key's own InRange.
                EXPECT_EQ(settings.*key.integer, key.defaultValue);
                EXPECT_TRUE(key.InRange(key.defaultValue));
                EXPECT_LE(key.minimum, key.maximum);
                break;
            // Text keys start empty in both encodings.
            case KeyKind::kAnsiText: EXPECT_TRUE((settings.*key.ansi).empty()); break;
            case KeyKind::kWideText: EXPECT_TRUE((settings.*key.wide).empty()); break;
        }
    }
}

TEST(SettingsSchema, FindsKeysByNameInAnyLetterCase) {
    for (const SettingsKey& key : Keys()) {
        SCOPED_TRACE(std::string(key.name));
        std::string upper(key.name);
        // Only ASCII letters are uppercased here, mirroring Lowered.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
        EXPECT_EQ(FindKey(key.name), &key);
        EXPECT_EQ(FindKey(Lowered(key.name)), &key);
        EXPECT_EQ(FindKey(upper), &key);
        // An extra trailing character must not match, so lookup compares whole names.
        EXPECT_EQ(FindKey(std::string(key.name) + "x"), nullptr);
        // A name minus its last letter may still be another key; a wide name without its "W" is
        // its ANSI twin. So the test only asks that the result is not this key.
        EXPECT_NE(FindKey(key.name.substr(0, key.name.size() - 1)), &key);  // no prefix match
    }
    // The empty name, a bare "=", an unknown word and a section name are not keys.
    for (const char* unknown : {"", "=", "Colour", "ENCRYPTION"}) {
        EXPECT_EQ(FindKey(unknown), nullptr) << unknown;
    }
}

TEST(SettingsSchema, GivesTheSheetItsRangesAndLimits) {
    // maxCharacters is 0 for the integer keys listed here and 63 for the password text.
    const struct {
        const char* name;
        int32_t minimum;
        int32_t maximum;
        size_t maxCharacters;
    } cases[] = {
        {"EncFileOutputType", 0, 3, 0},
        {"DecFileOutputType", 0, 3, 0},
        {"AppOpenPassword", SettingsSchema::kNoMinimum, SettingsSchema::kNoMaximum, 63},
        {"KeySize", SettingsSchema::kNoMinimum, SettingsSchema::kNoMaximum, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsKey* key = FindKey(c.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->minimum, c.minimum);
        EXPECT_EQ(key->maximum, c.maximum);
        EXPECT_EQ(key->maxCharacters, c.maxCharacters);
        // HasRange follows the minimum alone. kNoMinimum, as for AppOpenPassword and KeySize,
        // means the key has no range.
        EXPECT_EQ(key->HasRange(), c.minimum != SettingsSchema::kNoMinimum);
    }
}

}  // namespace
