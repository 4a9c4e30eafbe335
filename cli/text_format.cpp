/*
 * Turns raw values into the short texts the console shows: byte counts with binary units,
 * durations in clock form, file times in local time, attribute letters, and names with control
 * characters escaped for display or quoted for messages.
 */
#include "cli/text_format.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <optional>

#include "platform/utf.h"
#include "platform/local_time.h"

namespace Cli {

std::string FormatSize(uint64_t bytes) {
    // Below 1024 the exact count is shown: 1023 gives "1023 B".
    if (bytes < 1024) return std::to_string(bytes) + " B";
    static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes) / 1024.0;
    size_t unit = 0;
    // Stops at TiB: 1536 gives "1.5 KiB", and 2^50 bytes gives "1024.0 TiB".
    while (value >= 1024.0 && unit + 1 < std::size(kUnits)) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

std::string FormatDuration(uint64_t seconds) {
    char text[32];
    // Hours appear only from one hour on: 59 gives "0:59", and 3725 gives "1:02:05".
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    }
    return text;
}

std::string FormatFileTime(SLTDLibV2::FileTime time) {
    // FILETIME counts 100-ns intervals from 1601-01-01; the C clock counts seconds from 1970.
    // Times before 1970 are valid too and give a negative count, rounded down to the second.
    constexpr uint64_t kUnixEpoch = 116444736000000000ULL;
    constexpr uint64_t kTicksPerSecond = 10000000ULL;
    const uint64_t value = time.Value();
    // A zero value shows as "-", as do times the local clock cannot convert or format.
    if (value == 0) return "-";
    // Adding kTicksPerSecond - 1 before dividing rounds earlier times down: half a second before
    // 1970 gives -1.
    const int64_t seconds = value >= kUnixEpoch
                                ? static_cast<int64_t>((value - kUnixEpoch) / kTicksPerSecond)
                                : -static_cast<int64_t>((kUnixEpoch - value + kTicksPerSecond - 1) / kTicksPerSecond);
    const std::optional<std::tm> local = Platform::ToLocalTime(seconds);
    if (!local) return "-";
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &*local) == 0) return "-";
    return text;
}

std::string FormatAttributes(uint32_t attributes) {
    using namespace SLTDLibV2::Attr;
    std::string text;
    // One column per attribute in the fixed order D R H S A, with a dash when the bit is clear: a
    // read-only archived file gives "-R--A".
    text += (attributes & kDirectory) ? 'D' : '-';
    text += (attributes & kReadOnly) ? 'R' : '-';
    text += (attributes & kHidden) ? 'H' : '-';
    text += (attributes & kSystem) ? 'S' : '-';
    text += (attributes & kArchive) ? 'A' : '-';
    return text;
}

std::string PrintableText(std::u16string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::u16string safe;
    safe.reserve(text.size());
    for (char16_t c : text) {
        // C0 controls, DEL and C1 controls become \xNN escapes, so a tab becomes "\x09"; all of
        // them are below 0x100, so two hex digits are enough.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            safe += u"\\x";
            safe += static_cast<char16_t>(kHex[c >> 4]);
            safe += static_cast<char16_t>(kHex[c & 0xF]);
        } else {
            safe += c;
        }
    }
    return Platform::ToUtf8(safe);
}

std::string Quoted(std::u16string_view text) {
    std::string quoted(1, '\'');
    quoted += Platform::ToUtf8(text);
    quoted += '\'';
    return quoted;
}

}  // namespace Cli
