/*
 * Runs one decryption job per container. Unlock opens the container with the engine that matches
 * the string width. It either refuses the container with a message or gets a password from the
 * environment, and it closes the container before the folder is chosen. ChooseOutputFolder then
 * picks the destination from DecFileOutputType, ComposeDecryptCommand builds the command, and the
 * environment's progress dialog runs it. ContainerEngine<char16_t> routes the queries to SLTDLibV2
 * and ContainerEngine<char> to SLTDLibV1, so the same templates serve both widths. RunDecryptJobs
 * handles every wide container before any ANSI one, and a refusal or cancel for one container
 * never stops the rest.
 */
#include "app/decrypt_job.h"

#include <algorithm>

#include "app/job_path.h"
#include "app/job_text.h"
#include "engine/container_queries.h"
#include "engine/engine_api.h"
#include "legacy/legacy_engine_api.h"
#include "res/string_ids.h"

namespace {

template <class Char>
using String = std::basic_string<Char>;

// The container queries of the engine that serves each width.
template <class Char>
struct ContainerEngine;

template <>
struct ContainerEngine<char16_t> {
    static void* Open(const std::u16string& path) { return SLTDLibV2::OpenContainer(path.c_str()); }
    static int CheckCipher(void* container) { return SLTDLibV2::CheckContainerCipher(container); }
    // The current engine answers the password-slot query by path rather than by the open handle,
    // and only a result of exactly 1 counts as yes.
    static bool HasPasswordSlot(void*, const std::u16string& path) {
        return SLTDLibV2::HasPasswordChunk(path.c_str()) == 1;
    }
    static std::u16string Comment(void*, const std::u16string& path) {
        // The comment is queried twice: first with no buffer, to learn its size in bytes, then
        // into a buffer of bytes/2 char16_t units. A size below 2 cannot hold even one unit, so it
        // gives an empty comment. For example, 10 bytes gives a 5-unit buffer.
        const uint32_t bytes = SLTDLibV2::GetContainerComment(path.c_str(), nullptr, 0);
        if (bytes < 2) return {};
        std::u16string text(bytes / 2, u'\0');
        SLTDLibV2::GetContainerComment(path.c_str(), text.data(), bytes);
        // Cut at the first null so that the terminator the engine writes, and anything after it,
        // is not part of the comment.
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        return text;
    }
    static void Close(void* container) { SLTDLibV2::CloseContainer(container); }
    static uint16_t Version() { return SLTDLibV2::EngineVersion(); }
    static const String<char16_t>& OutputFolder(const CSettings& settings) { return settings.DecFileOutputPathW; }
};

template <>
struct ContainerEngine<char> {
    static void* Open(const std::string& path) { return SLTDLibV1::OpenContainer(path.c_str()); }
    static int CheckCipher(void* container) { return SLTDLibV1::CheckContainerCipher(container); }
    // Every legacy container is opened with a password.
    static bool HasPasswordSlot(void*, const std::string&) { return true; }
    static std::string Comment(void* container, const std::string&) {
        // The legacy engine is queried on the open handle, and the buffer is exactly size chars; 0
        // means there is no comment.
        const uint32_t size = SLTDLibV1::GetContainerComment(container, nullptr, 0);
        if (size == 0) return {};
        std::string text(size, '\0');
        SLTDLibV1::GetContainerComment(container, text.data(), size);
        text.resize(std::char_traits<char>::length(text.c_str()));
        return text;
    }
    static void Close(void* container) { SLTDLibV1::CloseContainer(container); }
    static uint16_t Version() { return SLTDLibV1::EngineVersion(); }
    static const String<char>& OutputFolder(const CSettings& settings) { return settings.DecFileOutputPath; }
};

// Checks the container and asks for its password; the container is closed on every path.
// Either the password or the refusal text comes back.
template <class Char>
struct UnlockOutcome {
    // Set only when the unlock dialog was shown; it stays nullopt when a check refused the
    // container or the user cancelled.
    std::optional<String<Char>> password;
    // Empty unless a check failed; RunDecryptJob tests this first, so a refusal wins over the
    // password.
    String<Char> refusal;
};

template <class Char>
UnlockOutcome<Char> Unlock(const String<Char>& containerPath, DecryptJobEnvironment<Char>& environment) {
    using Engine = ContainerEngine<Char>;
    UnlockOutcome<Char> outcome;
    // A null handle means the path could not be opened as a container; there is nothing to close,
    // so it returns at once.
    void* container = Engine::Open(containerPath);
    if (container == nullptr) {
        outcome.refusal = LoadJobText<Char>(StringId::kNotAContainer);
        return outcome;
    }
    // Order matters here: a cipher check result of 0 refuses the container before the password
    // slot is looked at, and the dialog is shown only when both checks pass.
    if (Engine::CheckCipher(container) == 0) {
        outcome.refusal = LoadJobText<Char>(StringId::kOtherVersion);
    } else if (!Engine::HasPasswordSlot(container, containerPath)) {
        outcome.refusal = LoadJobText<Char>(StringId::kNoPasswordSlot);
    } else {
        outcome.password = environment.AskUnlockPassword(container, Engine::Version(), Engine::Comment(container, containerPath));
    }
    // The handle is closed on both the refusal path and the dialog path. The dialog is the only
    // user of the open handle, so the handle is gone before the folder is chosen or the command is
    // run.
    Engine::Close(container);
    return outcome;
}

}  // namespace

// With confirmation off the result is -ao1, whatever the second setting says. With confirmation on
// it is -ao2 when NewUpDataFileConfirm is set, otherwise -ao0. For example,
// SuperscriptionConfirm=1 and NewUpDataFileConfirm=0 give " -ao0".
const char* OverwriteSwitch(const CSettings& settings) {
    if (settings.SuperscriptionConfirm == 0) return " -ao1";
    return settings.NewUpDataFileConfirm != 0 ? " -ao2" : " -ao0";
}

// AutoCreateFolder off gives -edo0; on, it gives -edo2 when DoubleCreateFolder is set, else -edo1.
// Each string carries its own leading space so it appends straight onto the command.
const char* FolderSwitch(const CSettings& settings) {
    if (settings.AutoCreateFolder == 0) return " -edo0";
    return settings.DoubleCreateFolder != 0 ? " -edo2" : " -edo1";
}

template <class Char>
String<Char> ComposeDecryptCommand(const String<Char>& password, const String<Char>& outputFolder,
                                   const String<Char>& containerPath, const CSettings& settings) {
    // The command starts with the bare letter e, and each later part adds its own leading space.
    // With an empty password the wide command has no -p at all, while the char command gets -p
    // with a quoted empty password.
    String<Char> command(1, Char('e'));
    // The legacy engine reads a missing -p as "no password given", so it always gets one.
    if (!password.empty() || sizeof(Char) == 1) {
        command += AsciiText<Char>(" -p");
        AppendQuoted<Char>(command, password);
    }
    command += AsciiText<Char>(" -edir");
    AppendQuoted<Char>(command, outputFolder);
    command += AsciiText<Char>(OverwriteSwitch(settings));
    command += AsciiText<Char>(FolderSwitch(settings));
    command += Char(' ');
    AppendQuoted<Char>(command, containerPath);
    return command;
}

template <class Char>
std::optional<String<Char>> ChooseOutputFolder(const CSettings& settings, const String<Char>& containerPath,
                                               DecryptJobEnvironment<Char>& environment) {
    // kOutputFolder falls back to the desktop when the configured folder is empty. The original
    // and program folders get a trailing separator added, while the configured folder and the one
    // asked for are used as given. An unknown type ends the job like a cancel.
    switch (settings.DecFileOutputType) {
    case CSettings::kOutputFolder: {
        const String<Char>& folder = ContainerEngine<Char>::OutputFolder(settings);
        return folder.empty() ? environment.DesktopFolder() : folder;
    }
    case CSettings::kOriginalFolder:
        return JobPath<Char>::WithTrailingSeparator(JobPath<Char>::FolderPart(containerPath));
    case CSettings::kAskOnStart:
        return environment.AskOutputFolder();
    case CSettings::kProgramFolder:
        return JobPath<Char>::WithTrailingSeparator(environment.ProgramFolder());
    default:
        return std::nullopt;
    }
}

template <class Char>
bool RunDecryptJob(const String<Char>& containerPath, const CSettings& settings, DecryptJobEnvironment<Char>& environment) {
    UnlockOutcome<Char> outcome = Unlock(containerPath, environment);
    // A refusal is shown and ends the job. A nullopt password without a refusal means the dialog
    // was cancelled, and the job ends silently.
    if (!outcome.refusal.empty()) {
        environment.ShowInformation(outcome.refusal);
        return false;
    }
    if (!outcome.password) return false;
    const std::optional<String<Char>> folder = ChooseOutputFolder(settings, containerPath, environment);
    if (!folder) return false;
    // The password has its quotes doubled before it goes in, as ComposeDecryptCommand expects.
    String<Char> command = ComposeDecryptCommand(DoubleQuotes<Char>(*outcome.password), *folder, containerPath, settings);
    environment.RunProgress(command);
    // The command and the password hold the secret: clear them before their memory goes back.
    std::fill(command.begin(), command.end(), Char(0));
    std::fill(outcome.password->begin(), outcome.password->end(), Char(0));
    return true;
}

void RunDecryptJobs(const std::vector<std::u16string>& currentContainers, const std::vector<std::string>& legacyContainers,
                    const CSettings& settings, DecryptJobEnvironment<char16_t>& wideEnvironment,
                    DecryptJobEnvironment<char>& ansiEnvironment) {
    // Results are ignored, so a refusal or cancel for one container moves straight on to the next.
    for (const std::u16string& container : currentContainers) RunDecryptJob(container, settings, wideEnvironment);
    for (const std::string& container : legacyContainers) RunDecryptJob(container, settings, ansiEnvironment);
}

// Explicit instantiations for both widths, since the templates are defined only in this file.
#define VAULTRIX_DECRYPT_JOB(Char)                                                                              \
    template String<Char> ComposeDecryptCommand<Char>(const String<Char>&, const String<Char>&,                 \
                                                      const String<Char>&, const CSettings&);                   \
    template std::optional<String<Char>> ChooseOutputFolder<Char>(const CSettings&, const String<Char>&,        \
                                                                  DecryptJobEnvironment<Char>&);                \
    template bool RunDecryptJob<Char>(const String<Char>&, const CSettings&, DecryptJobEnvironment<Char>&);
VAULTRIX_DECRYPT_JOB(char)
VAULTRIX_DECRYPT_JOB(char16_t)
#undef VAULTRIX_DECRYPT_JOB
