#pragma once
// One encryption job as the program composes it: the container path from the first input
// and the output setting, the password and comment, the job command, and the run of the
// progress dialog. Everything that asks the user or touches the system goes through the
// environment, so the whole flow is the same code for the real windows and for tests.
// Char is char16_t for the current format (wide) and char for the legacy one (ANSI).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"

template <class Char>
struct NewPassword {
    std::basic_string<Char> password;
    std::basic_string<Char> comment;
};

template <class Char>
class EncryptJobEnvironment {
public:
    using String = std::basic_string<Char>;
    virtual ~EncryptJobEnvironment() = default;

    // True when a file or folder of this path exists.
    virtual bool PathExists(const String& path) = 0;
    // Creates the path as a new file that vanishes when it is closed, and closes it: 0, or
    // the system's error code.
    virtual uint32_t ProbeNewFile(const String& path) = 0;
    // The existing-container question (Yes/No); true for Yes.
    virtual bool AskReplace(const String& text) = 0;
    virtual void ShowInformation(const String& text) = 0;
    // The save dialog opened on the proposed path; nullopt when cancelled.
    virtual std::optional<String> AskSavePath(const String& proposed) = 0;
    // The set-password dialog; nullopt when cancelled.
    virtual std::optional<NewPassword<Char>> AskNewPassword() = 0;
    virtual String DesktopFolder() = 0;
    virtual String DocumentsFolder() = 0;
    virtual String ProgramFolder() = 0;
    // Runs the command in the encryption progress dialog until it closes.
    virtual void RunProgress(const String& command) = 0;
};

// The job command: a -etAES -ekl16 -ebl16 -p"password" [-c"comment"] "container" "input"...
// The password and comment are taken as given (their quotes already doubled).
template <class Char>
std::basic_string<Char> ComposeEncryptCommand(const std::basic_string<Char>& password,
                                              const std::basic_string<Char>& comment,
                                              const std::basic_string<Char>& containerPath,
                                              const std::vector<std::basic_string<Char>>& inputs);

// The container path for the first input by EncFileOutputType, after the existing-path
// question, the write probe and the save dialog as needed; nullopt when the user cancels
// or the type is unknown.
template <class Char>
std::optional<std::basic_string<Char>> ChooseContainerPath(const CSettings& settings,
                                                           const std::basic_string<Char>& firstInput,
                                                           EncryptJobEnvironment<Char>& environment);

// The whole job. An empty input list has no first input to name a container after and
// ends at once without a window. Returns true when the progress dialog ran.
template <class Char>
bool RunEncryptJob(const std::vector<std::basic_string<Char>>& inputs, const CSettings& settings,
                   EncryptJobEnvironment<Char>& environment);
