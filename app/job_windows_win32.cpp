/*
 * Implements the encrypt and decrypt environments for both widths on Windows. Each method uses if
 * constexpr on the character size to pick the ANSI or wide system call, dialog field and job
 * engine: char serves the legacy engine and char16_t the current one. Shell folders and the
 * program folder arrive in UTF-16 and are converted to the ANSI code page for the char forms.
 * RunProgress puts the command in the matching engine and shows a modal progress dialog, returning
 * when that dialog closes.
 */
#include "app/job_windows_win32.h"

#include <windows.h>
#include <shlobj.h>

#include "app/decrypt_progress_dialog_win32.h"
#include "app/encrypt_progress_dialog_win32.h"
#include "app/save_file_dialog_win32.h"
#include "framework/ui/message_box.h"
#include "legacy/ansi_code_page.h"
#include "settings/dialogs/output_folder_dialog_win32.h"
#include "settings/dialogs/password_dialogs_win32.h"
#include "settings/program_folder.h"
#include "settings/shell_win32.h"

namespace {

template <class Char>
using String = std::basic_string<Char>;

// A folder the system names in UTF-16, in the caller's width.
template <class Char>
String<Char> InWidth(const std::u16string& text) {
    if constexpr (sizeof(Char) == 1) {
        return SLTDLibV1::AnsiCodePage::FromWide(text);
    } else {
        return text;
    }
}

template <class Char>
String<Char> ShellFolder(int csidl) {
    // A special folder the shell cannot supply becomes an empty string rather than an error.
    return InWidth<Char>(ShellUtility::SpecialFolder(csidl).value_or(u""));
}

// The cast relies on wchar_t being a 16-bit UTF-16 unit on Windows, as char16_t is.
const wchar_t* W(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

template <class Char>
void Inform(const String<Char>& text) {
    if constexpr (sizeof(Char) == 1) {
        ShowMessageA(nullptr, text);
    } else {
        ShowMessageW(nullptr, text);
    }
}

}  // namespace

template <class Char>
CWindowsEncryptEnvironment<Char>::CWindowsEncryptEnvironment() {
    if constexpr (sizeof(Char) == 1) {
        // The system save dialog is the default picker; replacing m_savePicker changes what
        // AskSavePath returns.
        m_savePicker = AskSavePathA;
    } else {
        m_savePicker = AskSavePathW;
    }
}

template <class Char>
bool CWindowsEncryptEnvironment<Char>::PathExists(const String& path) {
    HANDLE find;
    if constexpr (sizeof(Char) == 1) {
        WIN32_FIND_DATAA data;
        find = FindFirstFileA(path.c_str(), &data);
    } else {
        WIN32_FIND_DATAW data;
        find = FindFirstFileW(W(path), &data);
    }
    // Any match from the finder, whether a file or a folder, counts as existing, and the search
    // handle is closed at once.
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

template <class Char>
uint32_t CWindowsEncryptEnvironment<Char>::ProbeNewFile(const String& path) {
    // A new file that the system removes when it is closed: nothing remains either way.
    HANDLE file;
    if constexpr (sizeof(Char) == 1) {
        // CREATE_NEW fails if the path already exists, so a nonzero result is the system's reason
        // the file cannot be created. Zero means creation works, and the closed file is removed
        // again.
        file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    } else {
        file = CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return 0;
}

template <class Char>
bool CWindowsEncryptEnvironment<Char>::AskReplace(const String& text) {
    constexpr UINT kQuestion = MB_YESNO | MB_ICONWARNING;
    if constexpr (sizeof(Char) == 1) {
        // The question is owned by the desktop window; only Yes returns true.
        return ShowMessageA(GetDesktopWindow(), text, kQuestion) == IDYES;
    } else {
        return ShowMessageW(GetDesktopWindow(), text, kQuestion) == IDYES;
    }
}

template <class Char>
void CWindowsEncryptEnvironment<Char>::ShowInformation(const String& text) {
    Inform<Char>(text);
}

template <class Char>
std::optional<String<Char>> CWindowsEncryptEnvironment<Char>::AskSavePath(const String& proposed) {
    return m_savePicker(proposed);
}

template <class Char>
std::optional<NewPassword<Char>> CWindowsEncryptEnvironment<Char>::AskNewPassword() {
    CNewPasswordDialog dialog(nullptr);
    // Cancel gives nullopt, so the job builder stops without a password.
    if (dialog.DoModal() != IDOK) return std::nullopt;
    if constexpr (sizeof(Char) == 1) {
        // The ANSI form takes the dialog's narrow password and comment, and the wide form takes
        // the W fields.
        return NewPassword<char>{dialog.m_data.password, dialog.m_data.comment};
    } else {
        return NewPassword<char16_t>{dialog.m_data.passwordW, dialog.m_data.commentW};
    }
}

template <class Char>
String<Char> CWindowsEncryptEnvironment<Char>::DesktopFolder() {
    return ShellFolder<Char>(CSIDL_DESKTOPDIRECTORY);
}

template <class Char>
String<Char> CWindowsEncryptEnvironment<Char>::DocumentsFolder() {
    return ShellFolder<Char>(CSIDL_PERSONAL);
}

template <class Char>
String<Char> CWindowsEncryptEnvironment<Char>::ProgramFolder() {
    return InWidth<Char>(ProgramFolderW());
}

template <class Char>
void CWindowsEncryptEnvironment<Char>::RunProgress(const String& command) {
    if constexpr (sizeof(Char) == 1) {
        // The dialog is a temporary that takes ownership of the engine, and with it the command,
        // for the length of DoModal.
        CEncryptProgressDlg(MakeLegacyJobEngine(command), nullptr).DoModal();
    } else {
        CEncryptProgressDlg(MakeCurrentJobEngine(command), nullptr).DoModal();
    }
}

template <class Char>
std::optional<String<Char>> CWindowsDecryptEnvironment<Char>::AskUnlockPassword(void* container, uint16_t engineVersion,
                                                                                 const String& comment) {
    // The container handle and engine version go to the unlock dialog unchanged. The comment is
    // set in the field of the caller's width before the dialog opens.
    CUnlockPasswordDialog dialog(container, engineVersion, nullptr);
    if constexpr (sizeof(Char) == 1) {
        dialog.m_data.comment = comment;
    } else {
        dialog.m_data.commentW = comment;
    }
    if (dialog.DoModal() != IDOK) return std::nullopt;
    if constexpr (sizeof(Char) == 1) {
        return dialog.m_data.password;
    } else {
        return dialog.m_data.passwordW;
    }
}

template <class Char>
std::optional<String<Char>> CWindowsDecryptEnvironment<Char>::AskOutputFolder() {
    // The dialog is told whether the caller is wide, and the folder is read from the matching
    // field.
    COutputFolderDialog dialog(sizeof(Char) != 1, nullptr);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    if constexpr (sizeof(Char) == 1) {
        return dialog.m_data.folder;
    } else {
        return dialog.m_data.folderW;
    }
}

template <class Char>
void CWindowsDecryptEnvironment<Char>::ShowInformation(const String& text) {
    Inform<Char>(text);
}

template <class Char>
String<Char> CWindowsDecryptEnvironment<Char>::DesktopFolder() {
    return ShellFolder<Char>(CSIDL_DESKTOPDIRECTORY);
}

template <class Char>
String<Char> CWindowsDecryptEnvironment<Char>::ProgramFolder() {
    return InWidth<Char>(ProgramFolderW());
}

template <class Char>
void CWindowsDecryptEnvironment<Char>::RunProgress(const String& command) {
    if constexpr (sizeof(Char) == 1) {
        CDecryptProgressDlg(MakeLegacyJobEngine(command), nullptr).DoModal();
    } else {
        CDecryptProgressDlg(MakeCurrentJobEngine(command), nullptr).DoModal();
    }
}

template class CWindowsEncryptEnvironment<char>;
template class CWindowsEncryptEnvironment<char16_t>;
template class CWindowsDecryptEnvironment<char>;
template class CWindowsDecryptEnvironment<char16_t>;
