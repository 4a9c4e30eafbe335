#pragma once
// Page 109 "復号化": where containers are restored, folder creation and overwrite questions.
#include "settings/sheet/data_page_win32.h"
#include "settings/sheet/decryption_page_data.h"
#include "settings/sheet/output_page_win32.h"

class CDecryptionPage
    : public CDataPage<COutputPage, DecryptionPageData, ReadDecryptionPage, IsDecryptionPageModified, CommitDecryptionPage> {
public:
    CDecryptionPage(const CSettings& reference, FolderPicker picker);

protected:
    void UpdateEnabling() override;
    void Exchange(DecryptionPageData& data, bool save) override;
};
