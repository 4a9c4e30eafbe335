/*
 * Chooses where a password comes from and reads it. TakePasswordSource runs first on the parsed
 * arguments, accepting at most one of the three password options and moving an inline password
 * into SecretText; ObtainPassword later reads from that source, or asks on the terminal for a
 * kPrompt source, and rejects empty passwords and those with a zero character. Temporary copies of
 * the secret in std::string or std::u16string are wiped once they have been appended to
 * SecretText.
 */
#include "cli/password_source.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "cli/console.h"
#include "cli/error_text.h"
#include "cli/report.h"
#include "platform/os_error.h"
#include "platform/utf.h"

namespace Cli {

bool TakePasswordSource(ParsedArguments& args, PasswordSource& source, SecretText& inlineText, std::string& error) {
    // The count is across all three options, so --password given twice is rejected as well as
    // --password together with --password-env.
    size_t named = args.Count(PasswordOption::kText) + args.Count(PasswordOption::kFile) + args.Count(PasswordOption::kEnv);
    if (named > 1) {
        error = "give at most one of --password, --password-file and --password-env";
        return false;
    }
    // The source is reset before the options are read, so with no password option it keeps its
    // default kind.
    source = {};
    for (auto& option : args.options) {
        switch (option.id) {
            case PasswordOption::kText:
                source.kind = PasswordSource::Kind::kText;
                // inlineText is cleared first so it holds only this option's text, and the
                // argument's own copy is wiped once it has been taken.
                inlineText.Clear();
                inlineText.Append(option.value);
                WipeString(option.value);
                break;
            case PasswordOption::kFile:
                source.kind = PasswordSource::Kind::kFile;
                source.argument = option.value;
                break;
            case PasswordOption::kEnv:
                source.kind = PasswordSource::Kind::kEnvironment;
                source.argument = option.value;
                break;
            default: break;
        }
    }
    return true;
}

namespace {

// The first line of a file as UTF-8 text (a byte-order mark is skipped).
ExitStatus ReadPasswordFile(const std::u16string& path, SecretText& password) {
    std::string line;
    line.reserve(4096);
    // "-" reads the first line of standard input instead of a file.
    if (path == u"-") {
        if (!ReadFirstInputLine(line)) {
            ReportError("no password line on standard input");
            return ExitStatus::kUsage;
        }
    } else {
        std::filesystem::path file(path);
        std::error_code ec;
        // A path that is no regular file is reported as not found when it does not exist and as
        // access denied otherwise, e.g. for a folder; both end with kFileSystem.
        if (!std::filesystem::is_regular_file(file, ec)) {
            bool missing = !std::filesystem::exists(file, ec);
            ReportError(path, WindowsErrorText(missing ? Platform::WinError::kFileNotFound : Platform::WinError::kAccessDenied));
            return ExitStatus::kFileSystem;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            ReportError(path, WindowsErrorText(Platform::WinError::kAccessDenied));
            return ExitStatus::kFileSystem;
        }
        // Only the first line is used; a CR before its newline is dropped, so a file with CRLF
        // line ends gives the same password.
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    // A UTF-8 byte-order mark at the start is dropped, whether the line came from a file or from
    // standard input.
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    auto wide = Platform::Utf8ToUtf16(line);
    // The 8-bit copy is wiped before the result is checked, so it is wiped whether or not the
    // conversion succeeded.
    WipeString(line);
    if (!wide) {
        ReportError(path, "the password is not valid UTF-8 text");
        return ExitStatus::kUsage;
    }
    password.Append(*wide);
    WipeString(*wide);
    return ExitStatus::kOk;
}

// The status a prompt that gave no password stops with, after saying why. End of input
// (Ctrl-D) is the user closing the prompt, as Ctrl-C is.
ExitStatus PromptStopped(SecretPrompt result) {
    // Text that is not UTF-8 is a usage error; end of input and any other stop count as a
    // cancellation.
    if (result == SecretPrompt::kNotText) {
        ReportError("the password is not valid UTF-8 text");
        return ExitStatus::kUsage;
    }
    ReportError(result == SecretPrompt::kEndOfInput ? "cancelled at the password prompt (end of input)"
                                                    : "cancelled at the password prompt");
    return ExitStatus::kCancelled;
}

ExitStatus Prompt(PasswordUse use, SecretText& password) {
    // Without a terminal there is nothing to prompt on, so the hint names the sources that need
    // none.
    if (!CanPromptForSecrets()) {
        ReportError("no password given and there is no terminal to ask it on");
        ReportHint("use --password-file FILE (or - for standard input) or --password-env VAR");
        return ExitStatus::kUsage;
    }
    if (SecretPrompt result = ReadSecretLine("Password: ", password); result != SecretPrompt::kAnswered) {
        return PromptStopped(result);
    }
    // Only for a new container is the password asked twice and the two entries compared; an
    // existing container is asked once.
    if (use == PasswordUse::kNewContainer) {
        SecretText again;
        if (SecretPrompt result = ReadSecretLine("Repeat password: ", again); result != SecretPrompt::kAnswered) {
            return PromptStopped(result);
        }
        if (again.view() != password.view()) {
            ReportError("the passwords do not match");
            return ExitStatus::kUsage;
        }
    }
    return ExitStatus::kOk;
}

}  // namespace

ExitStatus ObtainPassword(const PasswordSource& source, SecretText& inlineText, PasswordUse use, SecretText& password) {
    // Cleared first, so the result never extends an earlier password.
    password.Clear();
    ExitStatus status = ExitStatus::kOk;
    switch (source.kind) {
        case PasswordSource::Kind::kPrompt: status = Prompt(use, password); break;
        // Copied from inlineText, which keeps its own copy, so a later call can take it again.
        case PasswordSource::Kind::kText: password.Append(inlineText.view()); break;
        case PasswordSource::Kind::kFile: status = ReadPasswordFile(source.argument, password); break;
        case PasswordSource::Kind::kEnvironment: {
            // An unset variable is a usage error here; a variable that is set but empty passes and
            // then fails the empty-password check below.
            auto value = EnvironmentVariable(source.argument);
            if (!value) {
                ReportError("the environment variable " + Platform::ToUtf8(source.argument) + " is not set");
                return ExitStatus::kUsage;
            }
            password.Append(*value);
            WipeString(*value);
            break;
        }
    }
    // A source that failed returns its own status before the checks, which apply to every source
    // alike.
    if (status != ExitStatus::kOk) return status;
    if (password.empty()) {
        ReportError("the password is empty");
        return ExitStatus::kUsage;
    }
    // A zero character would end the job command early and silently shorten the password.
    if (password.view().find(u'\0') != std::u16string_view::npos) {
        ReportError("the password contains a zero character");
        return ExitStatus::kUsage;
    }
    return ExitStatus::kOk;
}

}  // namespace Cli
