#include "settings/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "cipher/create_crypter.h"
#include "cipher/crypt_file.h"
#include "cipher/secure_buffer.h"
#include "framework/file.h"
#include "platform/utf.h"
#include "platform/code_page.h"
#include "settings/hidden_attribute.h"
#include "settings/settings_schema.h"
#include "settings/settings_text.h"

namespace SettingsFile {
namespace {

using SettingsSchema::KeyKind;
using SettingsSchema::SettingsKey;

constexpr uint8_t kKey[16] = {38, 94, 17, 69, 46, 63, 99, 10, 33, 65, 73, 30, 90, 17, 48, 74};
constexpr int kBlockLength = 16;
// A settings text is a few hundred bytes; anything this large is not one.
constexpr uint64_t kMaxFileLength = 1u << 20;

// Optional blanks and sign, then the leading decimal digits; no digits give 0. Values beyond
// the 32-bit range stop at its ends.
int32_t ParseInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(limit, value * 10 + (text[i] - '0'));
    return static_cast<int32_t>(negative ? -value : value);
}

void PrepareCrypter(CCrypter& crypter) {
    CreateCrypter(CipherId::kAes, CipherId::kEcb, crypter);
    crypter.SetKey(kKey, sizeof kKey, kBlockLength);
}

std::string BuildText(const CSettings& settings) {
    CSettingsText text;
    for (const SettingsKey& key : SettingsSchema::Keys()) {
        switch (key.kind) {
            case KeyKind::kInteger: text.Set(key.section, key.name, std::to_string(settings.*key.integer)); break;
            case KeyKind::kAnsiText: text.Set(key.section, key.name, settings.*key.ansi); break;
            case KeyKind::kWideText:
                text.Set(key.section, key.name, Platform::Utf16ToUtf8(settings.*key.wide).value_or(std::string()));
                break;
        }
    }
    std::string serialized(kHeaderLine);
    serialized += text.Serialize();
    return serialized;
}

// A wide key missing from the file falls back on its ANSI twin, which comes before it in
// the table and so has been read already.
void Apply(const CSettingsText& text, CSettings& settings) {
    for (const SettingsKey& key : SettingsSchema::Keys()) {
        const std::optional<std::string> value = text.Get(key.section, key.name);
        switch (key.kind) {
            case KeyKind::kInteger:
                if (value) settings.*key.integer = ParseInteger(*value);
                break;
            case KeyKind::kAnsiText:
                if (value) settings.*key.ansi = *value;
                break;
            case KeyKind::kWideText: {
                std::optional<std::u16string> wide;
                if (value)
                    wide = Platform::Utf8ToUtf16(*value);
                else if (!(settings.*key.ansi).empty())
                    wide = Platform::CodePageToUtf16(Platform::CodePage::kOem, settings.*key.ansi);
                if (wide) settings.*key.wide = std::move(*wide);
                break;
            }
        }
    }
}

}  // namespace

void Load(const std::u16string& path, CSettings& settings) {
    CCrypter crypter;
    PrepareCrypter(crypter);
    CCryptFile file;
    file.SetCrypter(&crypter);
    file.Open(path, CFile::modeRead | CFile::shareDenyWrite);
    const uint64_t length = file.GetLength();
    if (length > kMaxFileLength) throw CFormatError();
    // One byte more than the text, so the text always ends at a zero byte.
    SecureBuffer plain(static_cast<size_t>(length) + 1);
    file.Read(plain.data(), static_cast<size_t>(length));
    file.Close();

    if (length < kHeaderLine.size() || std::memcmp(plain.data(), kHeaderLine.data(), kHeaderLine.size()) != 0)
        throw CFormatError();
    const char* body = reinterpret_cast<const char*>(plain.data()) + kHeaderLine.size();
    Apply(CSettingsText::Parse(std::string_view(body, std::strlen(body))), settings);
}

void Save(const std::u16string& path, const CSettings& settings) {
    std::string text = BuildText(settings);
    SecureBuffer plain(text.data(), text.size());
    WipeString(text);

    CCrypter crypter;
    PrepareCrypter(crypter);
    CCryptFile file;
    file.SetCrypter(&crypter);
    // No truncation: opening a hidden file to replace it is refused, opening it as it is not.
    file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyWrite);
    file.SetLength(plain.size());
    file.SeekToBegin();
    file.Write(plain.data(), plain.size());
    file.Close();
    SetHiddenAttribute(path);
}

}  // namespace SettingsFile
