/*
 * Maps the decryption page's four check boxes to their integer settings through one table, so that
 * reading, comparing and committing walk the same pairs in the same order. The output part is
 * handed to the output-choice functions with the decryption fields.
 */
#include "settings/sheet/decryption_page_data.h"

#include <array>

namespace {

using Flag = bool DecryptionPageData::*;
struct FlagBinding {
    Flag check;
    int32_t CSettings::*field;
};
// Each entry pairs a check in the page data with the settings field it stands for.
constexpr std::array<FlagBinding, 4> kFlags{{
    {&DecryptionPageData::autoCreateFolder, &CSettings::AutoCreateFolder},
    {&DecryptionPageData::noDoubledFolder, &CSettings::DoubleCreateFolder},
    {&DecryptionPageData::confirmOverwrite, &CSettings::SuperscriptionConfirm},
    {&DecryptionPageData::skipWhenNotOlder, &CSettings::NewUpDataFileConfirm},
}};

}  // namespace

DecryptionPageData ReadDecryptionPage(const CSettings& settings) {
    DecryptionPageData data;
    data.output = ReadOutputChoice(settings, kDecryptionOutput);
    // Any nonzero stored value reads as checked.
    for (const FlagBinding& flag : kFlags) data.*flag.check = settings.*flag.field != 0;
    return data;
}

bool IsNoDoubledFolderEnabled(const DecryptionPageData& data) { return data.autoCreateFolder; }

bool IsSkipWhenNotOlderEnabled(const DecryptionPageData& data) { return data.confirmOverwrite; }

bool IsDecryptionPageModified(const DecryptionPageData& data, const CSettings& reference) {
    if (IsOutputModified(data.output, reference, kDecryptionOutput)) return true;
    for (const FlagBinding& flag : kFlags) {
        // The stored field is compared with 0 or 1, so a stored value such as 5 reads as checked
        // and still counts as modified (1 != 5) until it is applied.
        if ((data.*flag.check ? 1 : 0) != reference.*flag.field) return true;
    }
    return false;
}

bool CommitDecryptionPage(const DecryptionPageData& data, CSettings& working) {
    bool changed = CommitOutputChoice(data.output, working, kDecryptionOutput);
    // Assign is placed before "|| changed" so that every flag is written; with changed first, the
    // first change would short-circuit the remaining assignments.
    for (const FlagBinding& flag : kFlags) changed = Assign(working.*flag.field, data.*flag.check ? 1 : 0) || changed;
    return changed;
}
