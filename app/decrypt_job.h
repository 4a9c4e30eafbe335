#pragma once
// One decryption job per container as the program composes it: the container checks, the
// unlock prompt, the output folder, the job command and the run of the progress dialog.
// Current containers go through the current engine's queries on wide strings, legacy ones
// through the legacy engine's on ANSI strings. The prompts, messages and the progress
// dialog are the environment's, so tests can answer them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"

template <class Char>
class DecryptJobEnvironment {
public:
    using String = std::basic_string<Char>;
    virtual ~DecryptJobEnvironment() = default;

    // The unlock dialog over the open container (it checks the password with the engine
    // of engineVersion); the password entered, nullopt when cancelled.
    virtual std::optional<String> AskUnlockPassword(void* container, uint16_t engineVersion, const String& comment) = 0;
    // The output-folder dialog; nullopt when cancelled.
    virtual std::optional<String> AskOutputFolder() = 0;
    virtual void ShowInformation(const String& text) = 0;
    virtual String DesktopFolder() = 0;
    virtual String ProgramFolder() = 0;
    // Runs the command in the decryption progress dialog until it closes.
    virtual void RunProgress(const String& command) = 0;
};

// " -ao0", " -ao1" or " -ao2" from the two overwrite-confirmation settings.
const char* OverwriteSwitch(const CSettings& settings);
// " -edo0", " -edo1" or " -edo2" from the two folder-creation settings.
const char* FolderSwitch(const CSettings& settings);

// e [-p"password"] -edir"folder" -aoN -edoN "container". The wide builder leaves out an
// empty password; the legacy builder always writes -p. The password is taken as given (its
// quotes already doubled).
template <class Char>
std::basic_string<Char> ComposeDecryptCommand(const std::basic_string<Char>& password,
                                              const std::basic_string<Char>& outputFolder,
                                              const std::basic_string<Char>& containerPath, const CSettings& settings);

// The output folder by DecFileOutputType; nullopt when the folder dialog is cancelled or
// the type is unknown.
template <class Char>
std::optional<std::basic_string<Char>> ChooseOutputFolder(const CSettings& settings,
                                                          const std::basic_string<Char>& containerPath,
                                                          DecryptJobEnvironment<Char>& environment);

// The job for one container; true when its progress dialog ran.
template <class Char>
bool RunDecryptJob(const std::basic_string<Char>& containerPath, const CSettings& settings,
                   DecryptJobEnvironment<Char>& environment);

// Every current container, then every legacy container, each in command-line order; a
// refusal or cancel for one goes on with the next.
void RunDecryptJobs(const std::vector<std::u16string>& currentContainers,
                    const std::vector<std::string>& legacyContainers, const CSettings& settings,
                    DecryptJobEnvironment<char16_t>& wideEnvironment, DecryptJobEnvironment<char>& ansiEnvironment);
