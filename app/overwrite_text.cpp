/*
 * Formats a file's size in the largest fitting unit, and its last-write time converted from
 * FILETIME ticks to seconds since 1970. The two are joined into the two-line text shown beside
 * each file in the overwrite dialog.
 */
#include "app/overwrite_text.h"

#include "res/string_ids.h"
#include "settings/text_format.h"

namespace {
// FILETIME ticks (100 ns since 1601) per second and at 1970-01-01.
constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr uint64_t kUnixEpochTicks = 116'444'736'000'000'000;
}  // namespace

std::u16string SizeText(uint64_t size) {
    if (size < 1024) return FormatW(StringId::kSizeBytes, {size});
    // Example: 1536 bytes gives 1536 / 1024 = 1.5 KB.
    if (size < 0x100000) return FormatW(StringId::kSizeKilobytes, {static_cast<double>(size) / 1024});
    // The shifts divide by 1024 in integer steps before the final division: 3 GB gives (3 << 30)
    // >> 20 = 3072, and 3072 / 1024 = 3.
    if (size < 0x40000000) return FormatW(StringId::kSizeMegabytes, {static_cast<double>(size >> 10) / 1024});
    return FormatW(StringId::kSizeGigabytes, {static_cast<double>(size >> 20) / 1024});
}

std::u16string ModifiedTimeText(SLTDLibV2::FileTime lastWrite) {
    // Both values are cut to whole seconds before the subtraction, so a fraction of a second is
    // dropped; the epoch term is 11,644,473,600 seconds.
    const int64_t seconds = (static_cast<int64_t>(lastWrite.Value() / kTicksPerSecond)) -
                            static_cast<int64_t>(kUnixEpochTicks / kTicksPerSecond);
    return FormatTimeW(StringId::kModifiedTimeFormat, seconds);
}

std::u16string FileDescription(const SLTDLibV2::AttributeData& data) {
    return SizeText(data.Size()) + u'\n' + ModifiedTimeText(data.lastWrite);
}
