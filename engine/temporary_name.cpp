/*
 * Builds and parses temporary-file suffixes: the mark, the decimal process id, a dash and twelve
 * lowercase hexadecimal digits. NewTemporarySuffix fills the digits from secure random bytes.
 * TemporaryFileOwner checks a name against the same layout and returns the id. StaleTemporaryFiles
 * lists a folder and keeps the names whose process has ended.
 */
#include "engine/temporary_name.h"

#include <array>

#include "engine/mfcex/file_find.h"
#include "platform/path_separator.h"
#include "platform/process_id.h"
#include "platform/secure_random.h"

namespace SLTDLibV2 {
namespace {

constexpr std::u16string_view kMark = u".~vx";
constexpr size_t kRandomDigits = 12;
constexpr char16_t kHex[] = u"0123456789abcdef";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f'); }

}  // namespace

std::u16string NewTemporarySuffix() {
    // Each byte gives two hex digits, so 12 digits need 6 bytes.
    std::array<uint8_t, kRandomDigits / 2> bytes{};
    if (!Platform::FillSecureRandom(bytes.data(), bytes.size())) return {};
    std::u16string suffix(kMark);
    // For process id 4242, the suffix is now the mark followed by "4242-" once the dash is added.
    for (const char c : std::to_string(Platform::CurrentProcessId())) suffix += static_cast<char16_t>(c);
    suffix += u'-';
    for (const uint8_t b : bytes) {
        suffix += kHex[b >> 4];
        suffix += kHex[b & 0xF];
    }
    return suffix;
}

std::optional<uint32_t> TemporaryFileOwner(std::u16string_view name) {
    // rfind takes the last mark, so a target name that itself contains the mark still parses.
    const size_t mark = name.rfind(kMark);
    // Something must precede the mark: the target's own name.
    if (mark == std::u16string_view::npos || mark == 0) return std::nullopt;
    std::u16string_view rest = name.substr(mark + kMark.size());
    const size_t dash = rest.find(u'-');
    // Ten digits cover every 32-bit id. Larger ten-digit values, up to 9999999999, fit in uint64_t
    // and are rejected by the UINT32_MAX check below.
    if (dash == 0 || dash == std::u16string_view::npos || dash > 10) return std::nullopt;
    uint64_t id = 0;
    for (const char16_t c : rest.substr(0, dash)) {
        if (!IsDigit(c)) return std::nullopt;
        id = id * 10 + static_cast<uint64_t>(c - u'0');
    }
    const std::u16string_view random = rest.substr(dash + 1);
    if (id > UINT32_MAX || random.size() != kRandomDigits) return std::nullopt;
    for (const char16_t c : random) {
        if (!IsHexDigit(c)) return std::nullopt;
    }
    return static_cast<uint32_t>(id);
}

std::vector<std::u16string> StaleTemporaryFiles(const std::u16string& folder) {
    std::vector<std::u16string> stale;
    MFCEx::CFileFindW find;
    // The body examines the entry FindNextFile has just moved to, so its return value decides only
    // whether another round follows.
    bool more = find.FindFile(folder + Platform::kPathSeparator + u"*");
    while (more) {
        more = find.FindNextFile();
        if (find.IsDirectory()) continue;
        const std::optional<uint32_t> owner = TemporaryFileOwner(find.GetFileName());
        if (owner && Platform::ProcessHasEnded(*owner)) stale.push_back(find.GetFileName());
    }
    return stale;
}

}  // namespace SLTDLibV2
