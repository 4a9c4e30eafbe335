/*
 * Holds the key table kKeys. Each row names a key and points, by pointer to member, at the
 * CSettings field it reads and writes, along with its kind, range and text limit. SettingsListing
 * walks the table in order. ApplySettingAssignment finds a row regardless of letter case, then
 * parses, checks and stores the value in the field that row points to, and in the twin the row
 * names. CheckSettingsConsistency checks a rule that spans two keys.
 */
#include "cli/settings_keys.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/utf.h"
#include "platform/code_page.h"

namespace Cli {
namespace {

enum class KeyKind {
    kInteger,
    kAnsiText,  // code page 932 text; its wide twin, if any, follows it
    kWideText,  // any text; its ANSI twin gets the code-page form when there is one
};

// One row of the table. The kind decides which field is printed; ansi and wide also link a text
// key to its twin (wide for an ANSI key, ansi for a wide key).
struct SettingsKey {
    std::string_view name;
    KeyKind kind;
    // A pointer to member lets one row read and write the same field of any CSettings, written as
    // settings.*integer.
    int32_t CSettings::*integer = nullptr;
    int32_t minimum = std::numeric_limits<int32_t>::min();
    int32_t maximum = std::numeric_limits<int32_t>::max();
    std::string CSettings::*ansi = nullptr;
    std::u16string CSettings::*wide = nullptr;
    // Counted in UTF-16 units of the value given.
    size_t maxCharacters = 0;  // 0: no limit
};

// The full int32 range means "no bound"; ApplySettingAssignment also reads a kAnyLow minimum as
// "no range to mention".
constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
constexpr int32_t kAnyLow = std::numeric_limits<int32_t>::min();

SettingsKey Integer(std::string_view name, int32_t CSettings::*field, int32_t minimum = kAnyLow, int32_t maximum = kAny) {
    return {name, KeyKind::kInteger, field, minimum, maximum};
}
SettingsKey Ansi(std::string_view name, std::string CSettings::*ansi, std::u16string CSettings::*wide = nullptr,
                 size_t maxCharacters = 0) {
    return {name, KeyKind::kAnsiText, nullptr, kAnyLow, kAny, ansi, wide, maxCharacters};
}
// A wide key has no character limit; its ANSI twin receives whatever code-page form the text has.
SettingsKey Wide(std::string_view name, std::u16string CSettings::*wide, std::string CSettings::*ansi) {
    return {name, KeyKind::kWideText, nullptr, kAnyLow, kAny, ansi, wide};
}

// The settings window's password edits take at most 63 characters; a longer password could
// never be typed there to open it.
constexpr size_t kMaxApplicationPassword = 63;

// In the order of the file: sections ENCRYPTION, DECRYPTION, APPLICATION, RELATION, each
// with its wide keys last. Output types are 0..3, flags 0 or 1, the container format 0
// (never chosen, counts as current), 1 (legacy) or 2 (current); the others are kept as given.
const SettingsKey kKeys[] = {
    Integer("EncFileOutputType", &CSettings::EncFileOutputType, 0, 3),
    Ansi("EncFileOutputPath", &CSettings::EncFileOutputPath, &CSettings::EncFileOutputPathW),
    Integer("AutoEncType", &CSettings::AutoEncType),
    Integer("EncType", &CSettings::EncType),
    Integer("KeySize", &CSettings::KeySize),
    Integer("BlockSize", &CSettings::BlockSize),
    Integer("EncodeVertion", &CSettings::EncodeVertion, 0, 2),
    Wide("EncFileOutputPathW", &CSettings::EncFileOutputPathW, &CSettings::EncFileOutputPath),
    Integer("DecFileOutputType", &CSettings::DecFileOutputType, 0, 3),
    Ansi("DecFileOutputPath", &CSettings::DecFileOutputPath, &CSettings::DecFileOutputPathW),
    Integer("AutoCreateFolder", &CSettings::AutoCreateFolder, 0, 1),
    Integer("DoubleCreateFolder", &CSettings::DoubleCreateFolder, 0, 1),
    Integer("SuperscriptionConfirm", &CSettings::SuperscriptionConfirm, 0, 1),
    Integer("NewUpDataFileConfirm", &CSettings::NewUpDataFileConfirm, 0, 1),
    Wide("DecFileOutputPathW", &CSettings::DecFileOutputPathW, &CSettings::DecFileOutputPath),
    Integer("IsOpenPassword", &CSettings::IsOpenPassword, 0, 1),
    Integer("IsOpenPasswordUseEnc", &CSettings::IsOpenPasswordUseEnc, 0, 1),
    Ansi("AppOpenPassword", &CSettings::AppOpenPassword, nullptr, kMaxApplicationPassword),
    Ansi("Comment", &CSettings::Comment, &CSettings::CommentW),
    Wide("CommentW", &CSettings::CommentW, &CSettings::Comment),
    Integer("DoubleClickDec", &CSettings::DoubleClickDec),
    Integer("ShortCutEncryption", &CSettings::ShortCutEncryption),
    Integer("ShortCutDecryption", &CSettings::ShortCutDecryption),
    Integer("ContextEncryption", &CSettings::ContextEncryption),
    Integer("ContextDecryption", &CSettings::ContextDecryption),
};

// Folds only ASCII letters; every name in kKeys is ASCII, so "comment" matches "Comment". Other
// bytes are compared as they are.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A linear search in table order; the first match is returned.
const SettingsKey* FindKey(std::string_view name) {
    for (const SettingsKey& key : kKeys) {
        if (SameIgnoringCase(key.name, name)) return &key;
    }
    return nullptr;
}

// An optional sign and decimal digits, nothing else.
std::optional<int64_t> ParseDecimal(std::u16string_view text) {
    size_t i = 0;
    bool negative = false;
    // Consumes a leading sign: "-12" sets negative and starts the digits at index 1; a sign alone
    // is refused next.
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    // Stops growing past the 32-bit range, which the caller then refuses.
    constexpr int64_t kBeyond = int64_t{1} << 33;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        // Clamping at 2^33 keeps value * 10 from overflowing however many digits follow.
        value = std::min(kBeyond, value * 10 + (text[i] - u'0'));
    }
    return negative ? -value : value;
}

// The settings text is line-based; a line break or zero character would end the value.
bool HasLineBreak(std::u16string_view text) {
    // The explicit length 3 keeps the zero character in the set.
    return text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

// Code page text for display: a byte sequence that is no character is shown as '?'.
std::string DisplayAnsi(const std::string& text) {
    // Bytes that decode in the OEM code page are shown as UTF-8; otherwise each non-ASCII byte
    // becomes '?'.
    if (auto wide = Platform::CodePageToUtf16(Platform::CodePage::kOem, text)) return Platform::ToUtf8(*wide);
    std::string shown = text;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return shown;
}

// Wraps the UTF-8 text in single quotes for error messages, without escaping it.
std::string Quoted(std::u16string_view text) {
    std::string quoted(1, '\'');
    quoted += Platform::ToUtf8(text);
    quoted += '\'';
    return quoted;
}

}  // namespace

std::string SettingsListing(const CSettings& settings) {
    std::string text;
    // Output follows table order, one line per key, with the row's kind choosing the field to
    // print.
    for (const SettingsKey& key : kKeys) {
        text += key.name;
        text += '=';
        switch (key.kind) {
            case KeyKind::kInteger: text += std::to_string(settings.*key.integer); break;
            case KeyKind::kAnsiText: text += DisplayAnsi(settings.*key.ansi); break;
            case KeyKind::kWideText: text += Platform::ToUtf8(settings.*key.wide); break;
        }
        text += '\n';
    }
    return text;
}

bool ApplySettingAssignment(CSettings& settings, std::u16string_view assignment, std::string& error) {
    const size_t equals = assignment.find(u'=');
    // A missing "=" or an empty name is refused; the first "=" splits, so the value may hold more
    // of them.
    if (equals == std::u16string_view::npos || equals == 0) {
        error = Quoted(assignment) + " is not KEY=VALUE";
        return false;
    }
    const std::string name = Platform::ToUtf8(assignment.substr(0, equals));
    const std::u16string_view value = assignment.substr(equals + 1);
    const SettingsKey* key = FindKey(name);
    if (key == nullptr) {
        error = "unknown settings key '" + name + "' ('vaultrix settings show' lists them)";
        return false;
    }
    const std::string keyName(key->name);
    if (key->kind == KeyKind::kInteger) {
        std::optional<int64_t> number = ParseDecimal(value);
        // The comparison is done in 64 bits, so a number clamped to 2^33 always fails the maximum,
        // and the cast below never truncates.
        if (!number || *number < key->minimum || *number > key->maximum) {
            error = keyName;
            error += " takes a whole number";
            // Keys with a kAnyLow minimum count as unbounded; otherwise the message reads, say,
            // "EncFileOutputType takes a whole number from 0 to 3, not 'x'".
            if (key->minimum != kAnyLow) error += " from " + std::to_string(key->minimum) + " to " + std::to_string(key->maximum);
            error += ", not " + Quoted(value);
            return false;
        }
        settings.*key->integer = static_cast<int32_t>(*number);
        return true;
    }
    if (HasLineBreak(value)) {
        error = keyName + ": the value contains a line break or a zero character";
        return false;
    }
    // Empty when some character has no code-page 932 form.
    std::optional<std::string> codePageForm = Platform::Utf16ToCodePage(Platform::CodePage::kOem, value);
    if (key->kind == KeyKind::kWideText) {
        settings.*key->wide = std::u16string(value);
        // A wide key always stores its text; the ANSI twin is emptied when no code-page form
        // exists.
        settings.*key->ansi = codePageForm.value_or(std::string());
        return true;
    }
    if (!codePageForm) {
        error = keyName + ": " + Quoted(value) + " has characters outside code page 932 (Shift_JIS)" +
                (key->wide != nullptr ? "; set " + keyName + "W instead" : std::string());
        return false;
    }
    // With a limit of 63, AppOpenPassword refuses a 64-character value.
    if (key->maxCharacters != 0 && value.size() > key->maxCharacters) {
        error = keyName + " takes at most " + std::to_string(key->maxCharacters) + " characters";
        return false;
    }
    // Stored only after every check has passed, so a refused assignment changes nothing.
    settings.*key->ansi = std::move(*codePageForm);
    if (key->wide != nullptr) settings.*key->wide = std::u16string(value);
    return true;
}

bool CheckSettingsConsistency(const CSettings& settings, std::string& error) {
    // Refuses IsOpenPassword switched on while AppOpenPassword is empty.
    if (settings.IsOpenPassword != 0 && settings.AppOpenPassword.empty()) {
        error = "IsOpenPassword=1 needs a non-empty AppOpenPassword";
        return false;
    }
    return true;
}

}  // namespace Cli
