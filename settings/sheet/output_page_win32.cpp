/*
 * Builds the output part shared by the encryption and decryption pages on the settings page base.
 * A radio table maps button ids to output types; ReadOutput and ShowOutput move an OutputChoice
 * between that table and the folder edit. UpdateEnabling follows the chosen type, and OnControl
 * runs the folder picker from the browse button.
 */
#include "settings/sheet/output_page_win32.h"

#include <array>
#include <utility>

#include "res/dialog_ids.h"

namespace {

struct OutputRadio {
    int id;
    int32_t type;
};
// Both ReadOutput and ShowOutput walk this table, so each output type needs exactly one radio here
// to be shown.
constexpr std::array<OutputRadio, 4> kOutputRadios{{
    {IDC_GIVEN_FOLDER, CSettings::kOutputFolder},
    {IDC_ORIGINAL_FOLDER, CSettings::kOriginalFolder},
    {IDC_ASK_FOLDER, CSettings::kAskOnStart},
    {IDC_PROGRAM_FOLDER, CSettings::kProgramFolder},
}};

}  // namespace

COutputPage::COutputPage(UINT templateId, const CSettings& reference, FolderPicker picker)
    : CSettingsPage(templateId, reference), m_picker(std::move(picker)) {}

OutputChoice COutputPage::ReadOutput() {
    OutputChoice choice;
    for (const OutputRadio& radio : kOutputRadios) {
        // No break: if several radios were checked, the last one in table order wins; with none
        // checked the type stays -1.
        if (IsChecked(radio.id)) choice.type = radio.type;
    }
    choice.folder = GetItemTextW(IDC_FOLDER_EDIT);
    return choice;
}

void COutputPage::ShowOutput(const OutputChoice& choice) {
    // A choice of -1 matches no entry and unchecks all four radios.
    for (const OutputRadio& radio : kOutputRadios) SetCheck(radio.id, radio.type == choice.type);
    SetItemTextW(IDC_FOLDER_EDIT, choice.folder);
}

void COutputPage::UpdateEnabling() {
    const bool folder = IsFolderEnabled(ReadOutput());
    EnableItem(IDC_FOLDER_EDIT, folder);
    EnableItem(IDC_BROWSE_FOLDER, folder);
}

void COutputPage::OnControl(WORD id, WORD notifyCode) {
    // Other controls and notifications are ignored, as is a click when no picker was given.
    if (id != IDC_BROWSE_FOLDER || notifyCode != BN_CLICKED || !m_picker) return;
    // The picker starts from the edit's current text; when it returns no value, the edit keeps its
    // text.
    if (const auto chosen = m_picker(m_hWnd, GetItemTextW(IDC_FOLDER_EDIT))) SetItemTextW(IDC_FOLDER_EDIT, *chosen);
}
