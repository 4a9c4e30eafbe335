#pragma once
// Page 108 "暗号化": where containers are written and which container format is made.
#include "settings/sheet/data_page_win32.h"
#include "settings/sheet/encryption_page_data.h"
#include "settings/sheet/output_page_win32.h"

class CEncryptionPage
    : public CDataPage<COutputPage, EncryptionPageData, ReadEncryptionPage, IsEncryptionPageModified, CommitEncryptionPage> {
public:
    CEncryptionPage(const CSettings& reference, FolderPicker picker);

protected:
    void Show() override;
    void Exchange(EncryptionPageData& data, bool save) override;
};
