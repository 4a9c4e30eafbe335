#pragma once
// Page 145 "パスワード": the application password, its use for encryption, and the comment.
#include "settings/sheet/data_page_win32.h"
#include "settings/sheet/password_page_data.h"
#include "settings/sheet/settings_page_win32.h"

class CPasswordPage
    : public CDataPage<CSettingsPage, PasswordPageData, ReadPasswordPage, IsPasswordPageModified, CommitPasswordPage> {
public:
    explicit CPasswordPage(const CSettings& reference);
    // The string id of the message that must stop Apply, or 0.
    unsigned Check();

protected:
    void Show() override;
    void UpdateEnabling() override;
    void Exchange(PasswordPageData& data, bool save) override;
};
