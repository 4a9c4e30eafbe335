/*
 * Converts the stored container format to and from the encryption page's two-item format list, and
 * hands the output part to the output-choice functions with the encryption fields.
 */
#include "settings/sheet/encryption_page_data.h"

namespace {
constexpr int32_t kLegacyFormat = 1;
constexpr int32_t kCurrentFormat = 2;

// Any item other than 1, such as -1 for an empty selection, commits the current format 2.
int32_t FormatOfItem(int item) { return item == kLegacyFormatItem ? kLegacyFormat : kCurrentFormat; }
}  // namespace

EncryptionPageData ReadEncryptionPage(const CSettings& settings) {
    // Only a stored 1 shows the legacy item; 0, 2 or any other value shows the current one.
    return {ReadOutputChoice(settings, kEncryptionOutput),
            settings.EncodeVertion == kLegacyFormat ? kLegacyFormatItem : kCurrentFormatItem};
}

bool IsEncryptionPageModified(const EncryptionPageData& data, const CSettings& reference) {
    // Stored 2 with item 0, or stored 1 with item 1, add up to 2; anything else is a change.
    const int32_t sum = reference.EncodeVertion + (data.formatItem == kLegacyFormatItem ? 1 : 0);
    return IsOutputModified(data.output, reference, kEncryptionOutput) || sum != kCurrentFormat;
}

bool CommitEncryptionPage(const EncryptionPageData& data, CSettings& working) {
    const bool outputChanged = CommitOutputChoice(data.output, working, kEncryptionOutput);
    // Assign compares before writing, so committing item 0 over a stored 2 reports no change,
    // while a stored 0 becomes 2.
    const bool formatChanged = Assign(working.EncodeVertion, FormatOfItem(data.formatItem));
    return outputChanged || formatChanged;
}
