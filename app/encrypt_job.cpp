/*
 * Composes and runs one encryption job. ChooseContainerPath names the container after the first
 * input and places it by EncFileOutputType. It asks about an existing file and probes that a new
 * path can be created, with the save dialog as the fallback. RunEncryptJob then takes the stored
 * password or asks for a new one, builds the command with ComposeEncryptCommand and hands it to
 * the environment's progress dialog. The path is settled before the password is asked for, so a
 * cancel at the path stage never shows the password dialog.
 */
#include "app/encrypt_job.h"

#include <algorithm>

#include "app/job_path.h"
#include "app/job_text.h"
#include "res/string_ids.h"
#include "platform/code_page.h"

namespace {

template <class Char>
using String = std::basic_string<Char>;

template <class Char>
const String<Char>& OutputFolderSetting(const CSettings& settings) {
    // Chosen at compile time: the char build reads the ANSI setting and the char16_t build reads
    // the wide one.
    if constexpr (sizeof(Char) == 1) {
        return settings.EncFileOutputPath;
    } else {
        return settings.EncFileOutputPathW;
    }
}

// The stored password and comment, when the settings say to use them for encryption.
// The stored password is 8-bit text; the wide builder reads it in the OEM code page, and
// one that does not convert is asked for instead of being used garbled.
template <class Char>
std::optional<NewPassword<Char>> StoredPassword(const CSettings& settings) {
    // Both flags must be set; otherwise nullopt sends RunEncryptJob to the set-password dialog.
    if (settings.IsOpenPasswordUseEnc == 0 || settings.IsOpenPassword == 0) return std::nullopt;
    if constexpr (sizeof(Char) == 1) {
        // The char build uses the stored password and comment as they are.
        return NewPassword<char>{settings.AppOpenPassword, settings.Comment};
    } else {
        std::optional<std::u16string> password = Platform::CodePageToUtf16(Platform::CodePage::kOem, settings.AppOpenPassword);
        if (!password) return std::nullopt;
        return NewPassword<char16_t>{std::move(*password), settings.CommentW};
    }
}

template <class Char>
std::optional<String<Char>> SaveDialogFallback(const String<Char>& fileName, EncryptJobEnvironment<Char>& environment) {
    // The save dialog is offered the container name inside the documents folder, whichever output
    // type led here.
    return environment.AskSavePath(JobPath<Char>::Join(environment.DocumentsFolder(), fileName));
}

// Same-folder output: the input with ".lock", beside it. A trailing separator is dropped
// first so a folder's container lands beside the folder, not inside it; a root has no
// "beside", so its container goes into the root itself.
template <class Char>
String<Char> BesideInput(const String<Char>& firstInput) {
    const String<Char> stripped = JobPath<Char>::WithoutTrailingSeparator(firstInput);
    if (JobPath<Char>::IsRoot(stripped)) return JobPath<Char>::Join(stripped, JobPath<Char>::ContainerFileName(firstInput));
    return stripped + AsciiText<Char>(".lock");
}

}  // namespace

template <class Char>
String<Char> ComposeEncryptCommand(const String<Char>& password, const String<Char>& comment,
                                   const String<Char>& containerPath, const std::vector<String<Char>>& inputs) {
    // The program always writes AES with 16-byte keys and blocks, uncompressed.
    String<Char> command = AsciiText<Char>("a -etAES -ekl16 -ebl16 -p");
    AppendQuoted<Char>(command, password);
    // An empty comment leaves out -c entirely, while the password always gets -p, even when it is
    // empty.
    if (!comment.empty()) {
        command += AsciiText<Char>(" -c");
        AppendQuoted<Char>(command, comment);
    }
    command += Char(' ');
    AppendQuoted<Char>(command, containerPath);
    // Every input is appended quoted, in the given order, after the container path.
    for (const String<Char>& input : inputs) {
        command += Char(' ');
        AppendQuoted<Char>(command, input);
    }
    return command;
}

template <class Char>
std::optional<String<Char>> ChooseContainerPath(const CSettings& settings, const String<Char>& firstInput,
                                                EncryptJobEnvironment<Char>& environment) {
    // The container is named after the first input only, however many inputs the job has.
    const String<Char> fileName = JobPath<Char>::ContainerFileName(firstInput);
    String<Char> path;
    switch (settings.EncFileOutputType) {
    case CSettings::kOutputFolder: {
        const String<Char>& folder = OutputFolderSetting<Char>(settings);
        path = JobPath<Char>::Join(folder.empty() ? environment.DesktopFolder() : folder, fileName);
        break;
    }
    case CSettings::kOriginalFolder:
        path = BesideInput(firstInput);
        break;
    case CSettings::kAskOnStart:
        // The ask type goes straight to the save dialog, skipping the existence question and the
        // probe.
        return SaveDialogFallback(fileName, environment);
    case CSettings::kProgramFolder:
        path = JobPath<Char>::Join(environment.ProgramFolder(), fileName);
        break;
    default:
        return std::nullopt;
    }

    // An existing path is used only on Yes; No opens the save dialog instead. A path from the save
    // dialog is returned without another existence check or probe.
    if (environment.PathExists(path)) {
        if (environment.AskReplace(FormatJobText<Char>(StringId::kContainerExists, {path}))) return path;
        return SaveDialogFallback(fileName, environment);
    }
    // For a new path the probe creates and drops a file to learn whether writing there works. A
    // nonzero system error is shown with the output advice before the save dialog opens.
    const uint32_t error = environment.ProbeNewFile(path);
    if (error == 0) return path;
    environment.ShowInformation(JobFileAccessMessage<Char>(error, path, FileAccessAdvice::kOutput));
    return SaveDialogFallback(fileName, environment);
}

template <class Char>
bool RunEncryptJob(const std::vector<String<Char>>& inputs, const CSettings& settings,
                   EncryptJobEnvironment<Char>& environment) {
    // Checked first, since front() on an empty list would be undefined.
    if (inputs.empty()) return false;
    const std::optional<String<Char>> containerPath = ChooseContainerPath(settings, inputs.front(), environment);
    if (!containerPath) return false;

    // The stored password is used when the settings allow it; otherwise, or when it does not
    // convert, the set-password dialog is shown.
    std::optional<NewPassword<Char>> secret = StoredPassword<Char>(settings);
    if (!secret) secret = environment.AskNewPassword();
    if (!secret) return false;

    // Both the password and the comment have their quotes doubled, as ComposeEncryptCommand
    // expects.
    String<Char> command = ComposeEncryptCommand<Char>(DoubleQuotes<Char>(secret->password),
                                                       DoubleQuotes<Char>(secret->comment), *containerPath, inputs);
    environment.RunProgress(command);
    // The command holds the password: clear it before its memory goes back.
    std::fill(command.begin(), command.end(), Char(0));
    std::fill(secret->password.begin(), secret->password.end(), Char(0));
    return true;
}

// Explicit instantiations for both widths, as the templates are defined only here.
#define VAULTRIX_ENCRYPT_JOB(Char)                                                                              \
    template String<Char> ComposeEncryptCommand<Char>(const String<Char>&, const String<Char>&,                 \
                                                      const String<Char>&, const std::vector<String<Char>>&);   \
    template std::optional<String<Char>> ChooseContainerPath<Char>(const CSettings&, const String<Char>&,       \
                                                                   EncryptJobEnvironment<Char>&);               \
    template bool RunEncryptJob<Char>(const std::vector<String<Char>>&, const CSettings&, EncryptJobEnvironment<Char>&);
VAULTRIX_ENCRYPT_JOB(char)
VAULTRIX_ENCRYPT_JOB(char16_t)
#undef VAULTRIX_ENCRYPT_JOB
