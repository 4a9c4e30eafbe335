/*
 * Shows the overwrite question. The caller picks wide or ANSI in the constructor and supplies the
 * path and both attribute records through the matching SetQuestion before showing the dialog. On
 * initialisation the dialog rereads the existing file's attributes, loads one extension icon that
 * serves both sides, and fills in the question and the two descriptions. Each button ends the
 * dialog with its own code.
 */
#include "app/overwrite_dialog_win32.h"

#include "app/overwrite_text.h"
#include "platform/code_page.h"
#include "res/dialog_ids.h"
#include "res/string_ids.h"
#include "settings/shell_win32.h"
#include "settings/text_format.h"

namespace {

// The extension from the last dot of the final component, or empty.
std::u16string ExtensionOf(const std::u16string& path) {
    // Example: for "C:\a.b\file" the dot (index 4) comes before the last backslash (index 6), so
    // there is no extension; "C:\dir\x.txt" gives ".txt".
    const size_t slash = path.find_last_of(u"\\/");
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
    return path.substr(dot);
}

void ShowIcon(HWND dialog, int id, HICON icon) { SendDlgItemMessageW(dialog, id, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0); }

}  // namespace

COverwriteDlg::COverwriteDlg(bool wide, HWND parent) : CDialog(IDD_OVERWRITE, parent), m_wide(wide) {}

COverwriteDlg::~COverwriteDlg() {
    // The dialog owns the icon that ShellUtility::FileIcon returned and destroys it here.
    if (m_fileIcon != nullptr) DestroyIcon(m_fileIcon);
}

void COverwriteDlg::SetQuestion(std::u16string path, const SLTDLibV2::AttributeData& existing,
                                const SLTDLibV2::AttributeData& stored) {
    // Either overload fills in both attribute records. RereadExisting and OnInitDialog read
    // m_pathW or m_pathA according to m_wide from the constructor, not according to which overload
    // was called, so the two must match.
    m_pathW = std::move(path);
    m_existing = existing;
    m_new = stored;
}

void COverwriteDlg::SetQuestion(std::string path, const SLTDLibV2::AttributeData& existing,
                                const SLTDLibV2::AttributeData& stored) {
    m_pathA = std::move(path);
    m_existing = existing;
    m_new = stored;
}

void COverwriteDlg::RereadExisting() {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const BOOL read = m_wide ? GetFileAttributesExW(reinterpret_cast<const wchar_t*>(m_pathW.c_str()),
                                                    GetFileExInfoStandard, &data)
                             : GetFileAttributesExA(m_pathA.c_str(), GetFileExInfoStandard, &data);
    // When the file cannot be examined, the engine's record is kept.
    if (!read) return;
    m_existing.attributes = data.dwFileAttributes;
    // FILETIME fields are copied as low and high halves.
    m_existing.creation = {data.ftCreationTime.dwLowDateTime, data.ftCreationTime.dwHighDateTime};
    m_existing.lastAccess = {data.ftLastAccessTime.dwLowDateTime, data.ftLastAccessTime.dwHighDateTime};
    m_existing.lastWrite = {data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime};
    m_existing.sizeHigh = data.nFileSizeHigh;
    m_existing.sizeLow = data.nFileSizeLow;
}

BOOL COverwriteDlg::OnInitDialog() {
    ShowIcon(m_hWnd, IDC_WARNING_ICON, LoadIconW(nullptr, IDI_WARNING));
    RereadExisting();
    // The icon registered for the extension alone: the file itself need not be examined.
    const std::u16string pathW = m_wide ? m_pathW : Platform::CodePageToUtf16(Platform::CodePage::kAnsi, m_pathA).value_or(u"");
    // The handle is kept in m_fileIcon so the destructor can release it.
    m_fileIcon = ShellUtility::FileIcon(ExtensionOf(pathW), true);
    if (m_wide) {
        SetItemTextW(IDC_OVERWRITE_QUESTION, FormatW(StringId::kOverwriteQuestion, {m_pathW}));
    } else {
        SetItemTextA(IDC_OVERWRITE_QUESTION, FormatA(StringId::kOverwriteQuestion, {m_pathA}));
    }
    SetItemTextW(IDC_EXISTING_DESCRIPTION, FileDescription(m_existing));
    SetItemTextW(IDC_NEW_DESCRIPTION, FileDescription(m_new));
    // Both sides show the same icon handle, since both share the extension.
    ShowIcon(m_hWnd, IDC_EXISTING_ICON, m_fileIcon);
    ShowIcon(m_hWnd, IDC_NEW_ICON, m_fileIcon);
    return TRUE;
}

bool COverwriteDlg::OnCommand(WORD id, WORD notifyCode) {
    switch (id) {
    case IDYES:
        EndDialog(1);
        return true;
    case IDC_YES_TO_ALL:
        EndDialog(2);
        return true;
    case IDNO:
        EndDialog(3);
        return true;
    case IDC_NO_TO_ALL:
        EndDialog(4);
        return true;
    default:
        // Any other command, including IDCANCEL, goes to the base dialog, which reaches OnCancel
        // and its 0.
        return CDialog::OnCommand(id, notifyCode);
    }
}
