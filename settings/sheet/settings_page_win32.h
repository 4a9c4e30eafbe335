#pragma once
// A page of the settings sheet: it shows the reference copy when first opened, applies its
// enabling rules and recomputes its changed state after every click or edit, and writes its
// controls into the working copy on Apply.
#include "framework/ui/property_page.h"
#include "settings/settings.h"

class CSettingsPage : public CPropertyPage {
public:
    // Writes the controls into the working copy and marks the page unchanged; true when a
    // field changed. Only for a page whose window exists.
    virtual bool Commit(CSettings& working) = 0;

protected:
    CSettingsPage(UINT templateId, const CSettings& reference);

    // Puts the reference copy into the controls.
    virtual void Show() = 0;
    // Whether the controls differ from the reference copy.
    virtual bool IsModified() = 0;
    // Enables the controls by the page's rules.
    virtual void UpdateEnabling() = 0;
    // A click or edit change on a control, before enabling and changed state are updated.
    virtual void OnControl(WORD, WORD) {}

    BOOL OnInitDialog() final;
    bool OnCommand(WORD id, WORD notifyCode) final;

    const CSettings& m_reference;

private:
    // Notifications from filling the controls at opening change nothing.
    bool m_shown = false;
};
