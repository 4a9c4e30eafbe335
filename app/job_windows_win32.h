#pragma once
// The job builders on real windows: the environments answer with the system's file
// finder, the delete-on-close probe, message boxes, the save dialog, the password and
// output-folder dialogs and the progress dialogs. The save dialog is a replaceable picker
// so tests can answer it without the system dialog.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/decrypt_job.h"
#include "app/encrypt_job.h"

template <class Char>
using SavePathPicker = std::function<std::optional<std::basic_string<Char>>(const std::basic_string<Char>&)>;

template <class Char>
class CWindowsEncryptEnvironment : public EncryptJobEnvironment<Char> {
public:
    using String = std::basic_string<Char>;
    CWindowsEncryptEnvironment();

    bool PathExists(const String& path) override;
    uint32_t ProbeNewFile(const String& path) override;
    bool AskReplace(const String& text) override;
    void ShowInformation(const String& text) override;
    std::optional<String> AskSavePath(const String& proposed) override;
    std::optional<NewPassword<Char>> AskNewPassword() override;
    String DesktopFolder() override;
    String DocumentsFolder() override;
    String ProgramFolder() override;
    void RunProgress(const String& command) override;

    SavePathPicker<Char> m_savePicker;
};

template <class Char>
class CWindowsDecryptEnvironment : public DecryptJobEnvironment<Char> {
public:
    using String = std::basic_string<Char>;

    std::optional<String> AskUnlockPassword(void* container, uint16_t engineVersion, const String& comment) override;
    std::optional<String> AskOutputFolder() override;
    void ShowInformation(const String& text) override;
    String DesktopFolder() override;
    String ProgramFolder() override;
    void RunProgress(const String& command) override;
};

extern template class CWindowsEncryptEnvironment<char>;
extern template class CWindowsEncryptEnvironment<char16_t>;
extern template class CWindowsDecryptEnvironment<char>;
extern template class CWindowsDecryptEnvironment<char16_t>;
