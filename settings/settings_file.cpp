#include "settings/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <variant>

#include "cipher/create_crypter.h"
#include "cipher/crypt_file.h"
#include "cipher/secure_buffer.h"
#include "framework/file.h"
#include "platform/utf.h"
#include "platform/code_page.h"
#include "settings/hidden_attribute.h"
#include "settings/settings_text.h"

namespace SettingsFile {
namespace {

constexpr uint8_t kKey[16] = {38, 94, 17, 69, 46, 63, 99, 10, 33, 65, 73, 30, 90, 17, 48, 74};
constexpr int kBlockLength = 16;
// A settings text is a few hundred bytes; anything this large is not one.
constexpr uint64_t kMaxFileLength = 1u << 20;

using IntegerField = int32_t CSettings::*;
using TextField = std::string CSettings::*;

struct Entry {
    const char* section;
    const char* key;
    std::variant<IntegerField, TextField> field;
};

// The keys in the order Save sets them, which is the order they appear in the file.
const Entry kEntries[] = {
    {"ENCRYPTION", "EncFileOutputType", &CSettings::EncFileOutputType},
    {"ENCRYPTION", "EncFileOutputPath", &CSettings::EncFileOutputPath},
    {"ENCRYPTION", "AutoEncType", &CSettings::AutoEncType},
    {"ENCRYPTION", "EncType", &CSettings::EncType},
    {"ENCRYPTION", "KeySize", &CSettings::KeySize},
    {"ENCRYPTION", "BlockSize", &CSettings::BlockSize},
    {"ENCRYPTION", "EncodeVertion", &CSettings::EncodeVertion},
    {"DECRYPTION", "DecFileOutputType", &CSettings::DecFileOutputType},
    {"DECRYPTION", "DecFileOutputPath", &CSettings::DecFileOutputPath},
    {"DECRYPTION", "AutoCreateFolder", &CSettings::AutoCreateFolder},
    {"DECRYPTION", "DoubleCreateFolder", &CSettings::DoubleCreateFolder},
    {"DECRYPTION", "SuperscriptionConfirm", &CSettings::SuperscriptionConfirm},
    {"DECRYPTION", "NewUpDataFileConfirm", &CSettings::NewUpDataFileConfirm},
    {"APPLICATION", "IsOpenPassword", &CSettings::IsOpenPassword},
    {"APPLICATION", "IsOpenPasswordUseEnc", &CSettings::IsOpenPasswordUseEnc},
    {"APPLICATION", "AppOpenPassword", &CSettings::AppOpenPassword},
    {"APPLICATION", "Comment", &CSettings::Comment},
    {"RELATION", "DoubleClickDec", &CSettings::DoubleClickDec},
    {"RELATION", "ShortCutEncryption", &CSettings::ShortCutEncryption},
    {"RELATION", "ShortCutDecryption", &CSettings::ShortCutDecryption},
    {"RELATION", "ContextEncryption", &CSettings::ContextEncryption},
    {"RELATION", "ContextDecryption", &CSettings::ContextDecryption},
};

// Wide twins, stored as UTF-8 after all other keys, with the ANSI partner they fall back on.
struct WideEntry {
    const char* section;
    const char* key;
    std::u16string CSettings::*wide;
    std::string CSettings::*ansi;
};

const WideEntry kWideEntries[] = {
    {"ENCRYPTION", "EncFileOutputPathW", &CSettings::EncFileOutputPathW, &CSettings::EncFileOutputPath},
    {"DECRYPTION", "DecFileOutputPathW", &CSettings::DecFileOutputPathW, &CSettings::DecFileOutputPath},
    {"APPLICATION", "CommentW", &CSettings::CommentW, &CSettings::Comment},
};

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
    for (const Entry& entry : kEntries) {
        if (const auto* integer = std::get_if<IntegerField>(&entry.field))
            text.Set(entry.section, entry.key, std::to_string(settings.**integer));
        else
            text.Set(entry.section, entry.key, settings.*std::get<TextField>(entry.field));
    }
    for (const WideEntry& entry : kWideEntries)
        text.Set(entry.section, entry.key, Platform::Utf16ToUtf8(settings.*entry.wide).value_or(std::string()));
    std::string serialized(kHeaderLine);
    serialized += text.Serialize();
    return serialized;
}

void Apply(const CSettingsText& text, CSettings& settings) {
    for (const Entry& entry : kEntries) {
        const auto value = text.Get(entry.section, entry.key);
        if (!value) continue;
        if (const auto* integer = std::get_if<IntegerField>(&entry.field))
            settings.**integer = ParseInteger(*value);
        else
            settings.*std::get<TextField>(entry.field) = *value;
    }
    for (const WideEntry& entry : kWideEntries) {
        std::optional<std::u16string> wide;
        if (const auto utf8 = text.Get(entry.section, entry.key))
            wide = Platform::Utf8ToUtf16(*utf8);
        else if (!(settings.*entry.ansi).empty())
            wide = Platform::CodePageToUtf16(Platform::CodePage::kOem, settings.*entry.ansi);
        if (wide) settings.*entry.wide = std::move(*wide);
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
    SecureWipe(text.data(), text.size());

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
