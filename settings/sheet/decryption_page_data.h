#pragma once
// What the decryption page shows and edits: the output choice and the four folder and
// overwrite checks.
#include "settings/sheet/output_choice.h"

struct DecryptionPageData {
    OutputChoice output;
    bool autoCreateFolder = false;     // AutoCreateFolder
    bool noDoubledFolder = false;      // DoubleCreateFolder, usable only with autoCreateFolder
    bool confirmOverwrite = false;     // SuperscriptionConfirm
    bool skipWhenNotOlder = false;     // NewUpDataFileConfirm, usable only with confirmOverwrite

    bool operator==(const DecryptionPageData&) const = default;
};

DecryptionPageData ReadDecryptionPage(const CSettings& settings);
// The dependent checks are usable exactly when their controlling check is set; they keep
// their own state while unusable.
bool IsNoDoubledFolderEnabled(const DecryptionPageData& data);
bool IsSkipWhenNotOlderEnabled(const DecryptionPageData& data);
bool IsDecryptionPageModified(const DecryptionPageData& data, const CSettings& reference);
// Writes the page into the working copy; true when any field changed.
bool CommitDecryptionPage(const DecryptionPageData& data, CSettings& working);
