/*
 * Builds one constant table of settings keys from four small helper constructors, and answers
 * lookups on it: the whole table in file order, a key found by its name with letter case ignored,
 * and the other half of a text key's pair. Integer keys carry a default and an optional range, and
 * Flag keys are integers held to 0..1. ANSI and wide keys of a pair both store the same two field
 * pointers, which is how one half finds the other. Every lookup is a linear scan of the table that
 * returns the first match.
 */
#include "settings/settings_schema.h"

#include <algorithm>

namespace SettingsSchema {
namespace {

// The braced list fills SettingsKey in member order (section, name, kind, integer, ansi, wide,
// defaultValue, minimum, maximum), so the argument order here must follow the struct's
// declaration.
constexpr SettingsKey Integer(std::string_view section, std::string_view name, int32_t CSettings::*field,
                              int32_t defaultValue, int32_t minimum = kNoMinimum, int32_t maximum = kNoMaximum) {
    return {section, name, KeyKind::kInteger, field, nullptr, nullptr, defaultValue, minimum, maximum};
}
constexpr SettingsKey Flag(std::string_view section, std::string_view name, int32_t CSettings::*field, int32_t defaultValue) {
    return Integer(section, name, field, defaultValue, 0, 1);
}
// The key's own field goes into ansi and its twin into wide; a null wideTwin makes HasTwin false,
// and maxCharacters 0 means no limit.
constexpr SettingsKey Ansi(std::string_view section, std::string_view name, std::string CSettings::*ansi,
                           std::u16string CSettings::*wideTwin = nullptr, size_t maxCharacters = 0) {
    return {section, name, KeyKind::kAnsiText, nullptr, ansi, wideTwin, 0, kNoMinimum, kNoMaximum, maxCharacters};
}
// The pair is stored in the same slots as in the matching Ansi call (ansi = the ANSI field, wide =
// the own field), which is what TwinOf compares; the default, range and limit come from the member
// initializers.
constexpr SettingsKey Wide(std::string_view section, std::string_view name, std::u16string CSettings::*wide,
                           std::string CSettings::*ansiTwin) {
    return {section, name, KeyKind::kWideText, nullptr, ansiTwin, wide};
}

constexpr std::string_view kEncryption = "ENCRYPTION";
constexpr std::string_view kDecryption = "DECRYPTION";
constexpr std::string_view kApplication = "APPLICATION";
constexpr std::string_view kRelation = "RELATION";

// Output types run from 0 to 3 (CSettings::OutputType). The container format is 0 (never
// chosen, counts as the current one), 1 (legacy) or 2 (current).
constexpr int32_t kLastOutputType = CSettings::kProgramFolder;
constexpr int32_t kLastFormat = 2;
// The settings window's password edits take at most 63 characters; a longer password could
// never be typed there to open the program.
constexpr size_t kMaxApplicationPassword = 63;

// Output types are limited to 0..3 and EncodeVertion to 0..2, while the other integers have no
// range. AppOpenPassword has no wide twin but a limit of 63, and each section's wide key comes
// after its ANSI twin.
constexpr SettingsKey kKeys[] = {
    Integer(kEncryption, "EncFileOutputType", &CSettings::EncFileOutputType, CSettings::kProgramFolder, 0, kLastOutputType),
    Ansi(kEncryption, "EncFileOutputPath", &CSettings::EncFileOutputPath, &CSettings::EncFileOutputPathW),
    Integer(kEncryption, "AutoEncType", &CSettings::AutoEncType, 1),
    Integer(kEncryption, "EncType", &CSettings::EncType, 2),
    Integer(kEncryption, "KeySize", &CSettings::KeySize, 16),
    Integer(kEncryption, "BlockSize", &CSettings::BlockSize, 16),
    Integer(kEncryption, "EncodeVertion", &CSettings::EncodeVertion, 0, 0, kLastFormat),
    Wide(kEncryption, "EncFileOutputPathW", &CSettings::EncFileOutputPathW, &CSettings::EncFileOutputPath),
    Integer(kDecryption, "DecFileOutputType", &CSettings::DecFileOutputType, CSettings::kOutputFolder, 0, kLastOutputType),
    Ansi(kDecryption, "DecFileOutputPath", &CSettings::DecFileOutputPath, &CSettings::DecFileOutputPathW),
    Flag(kDecryption, "AutoCreateFolder", &CSettings::AutoCreateFolder, 1),
    Flag(kDecryption, "DoubleCreateFolder", &CSettings::DoubleCreateFolder, 1),
    Flag(kDecryption, "SuperscriptionConfirm", &CSettings::SuperscriptionConfirm, 1),
    Flag(kDecryption, "NewUpDataFileConfirm", &CSettings::NewUpDataFileConfirm, 0),
    Wide(kDecryption, "DecFileOutputPathW", &CSettings::DecFileOutputPathW, &CSettings::DecFileOutputPath),
    Flag(kApplication, "IsOpenPassword", &CSettings::IsOpenPassword, 0),
    Flag(kApplication, "IsOpenPasswordUseEnc", &CSettings::IsOpenPasswordUseEnc, 0),
    Ansi(kApplication, "AppOpenPassword", &CSettings::AppOpenPassword, nullptr, kMaxApplicationPassword),
    Ansi(kApplication, "Comment", &CSettings::Comment, &CSettings::CommentW),
    Wide(kApplication, "CommentW", &CSettings::CommentW, &CSettings::Comment),
    Integer(kRelation, "DoubleClickDec", &CSettings::DoubleClickDec, 0),
    Integer(kRelation, "ShortCutEncryption", &CSettings::ShortCutEncryption, 0),
    Integer(kRelation, "ShortCutDecryption", &CSettings::ShortCutDecryption, 0),
    Integer(kRelation, "ContextEncryption", &CSettings::ContextEncryption, 0),
    Integer(kRelation, "ContextDecryption", &CSettings::ContextDecryption, 0),
};

// Only ASCII A-Z are folded; every other byte, including code page bytes above 127, must match
// exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // std::ranges::equal is false for ranges of different length, so "KeySize" does not match
    // "KeySizes".
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::span<const SettingsKey> Keys() { return kKeys; }

// Example: "keysize" and "KEYSIZE" both return the KeySize entry; an unknown name returns null
// after the whole table is scanned.
const SettingsKey* FindKey(std::string_view name) {
    for (const SettingsKey& key : kKeys) {
        if (SameIgnoringCase(key.name, name)) return &key;
    }
    return nullptr;
}

// Both halves hold the same (ansi, wide) pointer pair: EncFileOutputPath and EncFileOutputPathW
// both hold (&EncFileOutputPath, &EncFileOutputPathW). Keys without a pair, such as
// AppOpenPassword whose wide field is null, return null here.
const SettingsKey* TwinOf(const SettingsKey& key) {
    if (!key.HasTwin()) return nullptr;
    for (const SettingsKey& other : kKeys) {
        // The key always matches its own pair, so it is excluded by address to reach the other
        // half.
        if (&other != &key && other.HasTwin() && other.ansi == key.ansi && other.wide == key.wide) return &other;
    }
    return nullptr;
}

}  // namespace SettingsSchema
