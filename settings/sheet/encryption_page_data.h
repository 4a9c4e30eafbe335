#pragma once
// What the encryption page shows and edits: the output choice and the container format.
#include "settings/sheet/output_choice.h"

struct EncryptionPageData {
    OutputChoice output;
    // Item of the format list: 0 the current format, 1 the legacy one.
    int formatItem = 0;

    bool operator==(const EncryptionPageData&) const = default;
};

inline constexpr int kCurrentFormatItem = 0;
inline constexpr int kLegacyFormatItem = 1;

EncryptionPageData ReadEncryptionPage(const CSettings& settings);
// Changed against the reference copy. A stored format of 0 (never chosen) counts as a
// change until it is applied, because Apply always stores 1 or 2.
bool IsEncryptionPageModified(const EncryptionPageData& data, const CSettings& reference);
// Writes the page into the working copy; true when any field changed.
bool CommitEncryptionPage(const EncryptionPageData& data, CSettings& working);
