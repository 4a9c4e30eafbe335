/*
 * Runs each page's life: the first dialog init shows and enables the controls. After that, each
 * click, edit change or combo selection goes through OnControl, enabling and the modified flag.
 */
#include "settings/sheet/settings_page_win32.h"

CSettingsPage::CSettingsPage(UINT templateId, const CSettings& reference)
    : CPropertyPage(templateId), m_reference(reference) {}

BOOL CSettingsPage::OnInitDialog() {
    Show();
    UpdateEnabling();
    m_shown = true;
    return TRUE;
}

bool CSettingsPage::OnCommand(WORD id, WORD notifyCode) {
    // Other notification codes go to the default handling.
    const bool handled = notifyCode == BN_CLICKED || notifyCode == EN_CHANGE || notifyCode == CBN_SELCHANGE;
    if (!handled || !m_shown) return false;
    OnControl(id, notifyCode);
    UpdateEnabling();
    SetModified(IsModified());
    return true;
}
