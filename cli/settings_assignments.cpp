/*
 * Lists all settings keys as "Key=Value" lines and applies single assignments, using the settings
 * schema's key table to decide how each value is parsed, checked and stored. Integer keys go
 * through ParseDecimal and the key's range. Text keys are refused when they hold a line break;
 * otherwise they are stored together with their code-page form from Platform::Utf16ToCodePage.
 * CheckSettingsConsistency covers a rule across two keys that a single assignment does not check.
 */
#include "cli/settings_assignments.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "cli/text_format.h"
#include "platform/utf.h"
#include "platform/code_page.h"
#include "settings/settings_schema.h"

namespace Cli {
namespace {

using SettingsSchema::KeyKind;
using SettingsSchema::SettingsKey;

// An optional sign and decimal digits, nothing else.
std::optional<int64_t> ParseDecimal(std::u16string_view text) {
    size_t i = 0;
    bool negative = false;
    // Consumes a leading sign: "-12" sets negative and starts the digits at index 1.
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) negative = text[i++] == u'-';
    // An empty text, or a sign alone, is not a number.
    if (i == text.size()) return std::nullopt;
    // Stops growing past the 32-bit range, which the caller then refuses.
    constexpr int64_t kBeyond = int64_t{1} << 33;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        // Clamping at 2^33 keeps value * 10 from overflowing for any number of digits:
        // "99999999999" ends at 2^33, which lies outside the 32-bit range.
        value = std::min(kBeyond, value * 10 + (text[i] - u'0'));
    }
    return negative ? -value : value;
}

// The settings text is line-based; a line break or zero character would end the value.
bool HasLineBreak(std::u16string_view text) {
    // The explicit length 3 keeps the zero character in the set; a plain literal would end before
    // it.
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

}  // namespace

std::string SettingsListing(const CSettings& settings) {
    std::string text;
    for (const SettingsKey& key : SettingsSchema::Keys()) {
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
    // A missing "=" or an empty key name is refused; find stops at the first "=", so the value may
    // hold more of them.
    if (equals == std::u16string_view::npos || equals == 0) {
        error = Quoted(assignment) + " is not KEY=VALUE";
        return false;
    }
    const std::string name = Platform::ToUtf8(assignment.substr(0, equals));
    const std::u16string_view value = assignment.substr(equals + 1);
    const SettingsKey* key = SettingsSchema::FindKey(name);
    if (key == nullptr) {
        error = "unknown settings key '" + name + "' ('vaultrix settings show' lists them)";
        return false;
    }
    const std::string keyName(key->name);
    if (key->kind == KeyKind::kInteger) {
        std::optional<int64_t> number = ParseDecimal(value);
        // A text that is not a number and a number out of range get the same message; the range is
        // named only when the key has one.
        if (!number || !key->InRange(*number)) {
            error = keyName;
            error += " takes a whole number";
            if (key->HasRange()) error += " from " + std::to_string(key->minimum) + " to " + std::to_string(key->maximum);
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
    // The code-page form is computed once for both text kinds; it is empty when some character has
    // no such form.
    std::optional<std::string> codePageForm = Platform::Utf16ToCodePage(Platform::CodePage::kOem, value);
    if (key->kind == KeyKind::kWideText) {
        settings.*key->wide = std::u16string(value);
        // A wide key always stores its text; its ANSI twin is emptied when the text has no
        // code-page form.
        settings.*key->ansi = codePageForm.value_or(std::string());
        return true;
    }
    if (!codePageForm) {
        // TwinOf supplies the key to suggest, when this key has one.
        const SettingsKey* twin = SettingsSchema::TwinOf(*key);
        error = keyName + ": " + Quoted(value) + " has characters outside code page 932 (Shift_JIS)" +
                (twin != nullptr ? "; set " + std::string(twin->name) + " instead" : std::string());
        return false;
    }
    // The limit is checked against UTF-16 units of the value, not code-page bytes.
    if (key->maxCharacters != 0 && value.size() > key->maxCharacters) {
        error = keyName + " takes at most " + std::to_string(key->maxCharacters) + " characters";
        return false;
    }
    // Nothing is stored until every check has passed, so a refused assignment leaves the settings
    // unchanged.
    settings.*key->ansi = std::move(*codePageForm);
    if (key->wide != nullptr) settings.*key->wide = std::u16string(value);
    return true;
}

bool CheckSettingsConsistency(const CSettings& settings, std::string& error) {
    if (settings.IsOpenPassword != 0 && settings.AppOpenPassword.empty()) {
        error = "IsOpenPassword=1 needs a non-empty AppOpenPassword";
        return false;
    }
    return true;
}

}  // namespace Cli
