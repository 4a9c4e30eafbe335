// vaultrix create: one container from files and folders.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/engine_outcome.h"
#include "cli/job_composer.h"
#include "cli/legacy_jobs.h"
#include "cli/notify_session.h"
#include "cli/report.h"
#include "cli/text_format.h"
#include "engine/engine_api.h"
#include "engine/mfcex/file_system.h"
#include "platform/os_error.h"
#include "platform/utf.h"

namespace Cli {
namespace {

namespace Option {
constexpr int kComment = 10;
constexpr int kAlgorithm = 11;
constexpr int kKeySize = 12;
constexpr int kCompress = 13;
constexpr int kIdentityCode = 14;
constexpr int kForce = 15;
constexpr int kLegacy = 16;
}  // namespace Option

// The command's own options, plus the password options that WithPasswordOptions adds. --legacy has
// no short form.
constexpr auto kOptions = WithPasswordOptions({
    {u"comment", u'c', true, Option::kComment},
    {u"algorithm", u'a', true, Option::kAlgorithm},
    {u"key-size", u'k', true, Option::kKeySize},
    {u"compress", u'z', false, Option::kCompress},
    {u"identity-code", u'U', true, Option::kIdentityCode},
    {u"force", u'f', false, Option::kForce},
    {u"legacy", 0, false, Option::kLegacy},
});

std::string Lower(std::u16string_view text) {
    std::string lower = Platform::ToUtf8(text);
    // Lower-cases byte by byte after UTF-8 conversion, so "AES" and "Aes" both match "aes".
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The engine's name and lengths for --algorithm and --key-size.
bool ChooseCipher(const ParsedArguments& parsed, CipherChoice& cipher, std::string& error) {
    // Without --algorithm the choice is AES; when several are given, the last --algorithm wins.
    std::string algorithm = parsed.Has(Option::kAlgorithm) ? Lower(parsed.Last(Option::kAlgorithm)->value) : "aes";
    std::vector<int> bits;
    if (algorithm == "aes") {
        cipher = {u"AES", 16, 16};
        bits = {128, 256};
    } else if (algorithm == "camellia") {
        cipher = {u"CAMELLIA", 16, 16};
        bits = {128, 256};
    } else if (algorithm == "blowfish") {
        cipher = {u"BLOWFISH", 16, 8};
        bits = {128, 256, 448};
    } else {
        error = "unknown algorithm '" + algorithm + "' (choose aes, blowfish or camellia)";
        return false;
    }
    if (parsed.Has(Option::kKeySize)) {
        std::string text = Platform::ToUtf8(parsed.Last(Option::kKeySize)->value);
        int value = 0;
        // Allowing at most four digits keeps stoi from overflowing while still letting "448"
        // through. Anything else, including the empty string, leaves value 0, which no list holds,
        // so it is refused.
        bool digits = !text.empty() && text.size() <= 4 &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) value = std::stoi(text);
        if (std::find(bits.begin(), bits.end(), value) == bits.end()) {
            std::string allowed;
            for (int b : bits) allowed += (allowed.empty() ? "" : ", ") + std::to_string(b);
            error = "key size '" + text + "' is not offered for " + algorithm + " (choose " + allowed + " bits)";
            return false;
        }
        // Converts bits to bytes: 256 gives a 32-byte key. Without --key-size, the 16 set above
        // stays.
        cipher.keyBytes = value / 8;
    }
    return true;
}

// An identity code is a whole AES key: 16, 24 or 32 bytes in hexadecimal.
bool IsIdentityCode(std::u16string_view code) {
    if (code.size() != 32 && code.size() != 48 && code.size() != 64) return false;
    // The ASCII test comes first so that isxdigit only ever sees values below 0x80.
    return std::all_of(code.begin(), code.end(), [](char16_t c) { return c < 0x80 && std::isxdigit(static_cast<int>(c)); });
}

// The legacy format holds AES-128 only, uncompressed, with a password and no identity slots.
bool CheckLegacyOptions(const ParsedArguments& parsed, const CipherChoice& cipher, std::string& error) {
    for (const auto& option : parsed.options) {
        // Rejects any occurrence of --compress or --identity-code, naming it as the user wrote it.
        if (option.id == Option::kCompress || option.id == Option::kIdentityCode) {
            error = "--legacy cannot be combined with " + Platform::ToUtf8(option.name) +
                    ": the legacy format has no compression and no identity slots";
            return false;
        }
    }
    if (cipher.name != u"AES" || cipher.keyBytes != 16) {
        error = "--legacy writes AES with a 128-bit key only; leave out --algorithm and --key-size";
        return false;
    }
    return true;
}

ExitStatus ReportFileError(const std::u16string& path, uint32_t code) {
    // Reports the error under the path given, using the text of a Windows error code, and exits
    // with the file-system status.
    ReportError(path, WindowsErrorText(code));
    return ExitStatus::kFileSystem;
}

// The engine writes the container under a temporary name and moves it onto the path only
// when the job succeeds, so a failed or cancelled job leaves any earlier file untouched.
// Without --force a file that appeared at the path meanwhile stays and the job fails.
ExitStatus RunJob(const CreateJob& job, const std::u16string& container, bool showProgress) {
    SecretText command = ComposeCreateCommand(job);

    EngineOutcome outcome;
    bool inputsWarned = false;
    {
        // The session lives only inside this block, so it is destroyed before any failure is
        // reported below.
        NotifySession session(showProgress, OverwriteResponder::Mode::kSkip);
        if (job.replaceExisting) {
            SLTDLibV2::RunJob(command.c_str());
        } else {
            SLTDLibV2::RunJobKeepingExisting(command.c_str());
        }
        // Runs right after the engine call returns, so the composed command is not kept through
        // settling and warnings.
        command.Clear();
        outcome = session.Settle(LastEngineOutcome());
        if (outcome.Succeeded()) {
            session.WarnNamesWindowsCannotRestore();
            inputsWarned = session.WarnAboutInputs();
        }
    }
    // A success with input warnings exits with the warnings status; a failure is reported against
    // the container path.
    if (outcome.Succeeded()) return inputsWarned ? ExitStatus::kWarnings : ExitStatus::kOk;
    return ReportOutcome(outcome, container, Activity::kCreate);
}

// Inputs go into the container under their own names, so two inputs with the same name
// (a/x.txt and b/x.txt) are both stored but cannot be restored side by side. Each later one is
// named with the first that has its name.
void WarnSharedNames(std::span<const std::u16string> given, const std::vector<std::u16string>& inputPaths) {
    // Maps each file name to the index of the first input that has it.
    std::map<std::u16string, size_t> firstWithName;
    for (size_t i = 0; i < inputPaths.size(); ++i) {
        std::u16string name = std::filesystem::path(inputPaths[i]).filename().u16string();
        if (name.empty()) continue;
        // emplace keeps the first index; when the name is already present, it returns that entry
        // with isFirst false.
        auto [first, isFirst] = firstWithName.emplace(std::move(name), i);
        if (isFirst) continue;
        // given holds the operands as typed, index-aligned with inputPaths, so the warning names
        // what the user wrote. For a/x.txt followed by b/x.txt, it warns on b/x.txt and names
        // a/x.txt.
        ReportWarning(given[i], "shares its name with '" + PrintableText(given[first->second]) +
                                    "': both are stored, but this one cannot be restored beside it");
    }
}

}  // namespace

ExitStatus RunCreateCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    // ParseCommandLine returns a status when the command must stop there; otherwise parsed holds
    // the result.
    if (auto stop = ParseCommandLine("create", args, kOptions, parsed)) return *stop;
    // The first operand is the container and every later one is an input, so at least two operands
    // are needed.
    if (parsed.operands.size() < 2) return UsageError("create: give the container to write and at least one file or folder");

    CreateJob job;
    std::string error;
    if (!ChooseCipher(parsed, job.cipher, error)) return UsageError("create: " + error);
    job.compress = parsed.Has(Option::kCompress);
    if (const ParsedOption* comment = parsed.Last(Option::kComment)) job.comment = comment->value;
    if (job.comment.find(u'\0') != std::u16string::npos) return UsageError("create: the comment contains a zero character");
    // Every --identity-code is collected in the order given, not only the last one.
    for (const auto& option : parsed.options) {
        if (option.id != Option::kIdentityCode) continue;
        if (!IsIdentityCode(option.value)) {
            return UsageError("create: identity code '" + Platform::ToUtf8(option.value) +
                              "' is not 32, 48 or 64 hexadecimal digits");
        }
        job.identityCodes.push_back(option.value);
    }

    const bool legacy = parsed.Has(Option::kLegacy);
    // The legacy checks run after the cipher and identity codes are parsed, so a malformed value
    // is reported before a legacy conflict.
    if (legacy && !CheckLegacyOptions(parsed, job.cipher, error)) return UsageError("create: " + error);

    PasswordSource source;
    SecretText inlineText;
    if (!TakePasswordSource(parsed, source, inlineText, error)) return UsageError("create: " + error);

    std::u16string container = AbsolutePath(parsed.operands.front());
    job.containerPath = container;
    std::error_code ec;
    for (size_t i = 1; i < parsed.operands.size(); ++i) {
        std::u16string input = AbsolutePath(parsed.operands[i]);
        // The input's own failure (missing, or access denied) is what the user is told.
        SLTDLibV2::AttributeData inputData;
        // The attribute lookup happens immediately before LastOsError is read, so the error
        // reported is the one from this lookup.
        if (!SLTDLibV2::MFCEx::TryGetAttributeData(input, inputData)) {
            return ReportFileError(parsed.operands[i], Platform::LastOsError());
        }
        // When the container does not exist yet, equivalent sets ec and returns false, so only an
        // existing container can match an input.
        if (std::filesystem::equivalent(std::filesystem::path(input), std::filesystem::path(container), ec)) {
            return UsageError("create: the container '" + Platform::ToUtf8(parsed.operands.front()) +
                              "' is also one of the inputs");
        }
        job.inputPaths.push_back(std::move(input));
    }
    std::filesystem::path containerFile(container);
    // A folder at the container path is refused as access denied. Errors set in ec make
    // is_directory and exists return false.
    if (std::filesystem::is_directory(containerFile, ec)) return ReportFileError(container, Platform::WinError::kAccessDenied);
    job.replaceExisting = parsed.Has(Option::kForce);
    if (std::filesystem::exists(containerFile, ec) && !job.replaceExisting) {
        // Without --force, an existing file is reported as a file-exists OS error against the
        // container.
        const EngineOutcome exists{SLTDLibV2::ResultKind::kOsError, static_cast<int32_t>(Platform::WinError::kFileExists), container};
        return ReportOutcome(exists, container, Activity::kCreate);
    }

    // With identity codes and no password option the container opens only by identity.
    SecretText password;
    // A password is obtained when a password source was given or when there are no identity codes,
    // so the container gets a password, identity codes or both.
    if (source.Given() || job.identityCodes.empty()) {
        if (ExitStatus status = ObtainPassword(source, inlineText, PasswordUse::kNewContainer, password);
            status != ExitStatus::kOk) {
            return status;
        }
        // job.password points at the local password, which lives until this function returns,
        // after the job has run.
        job.password = &password;
    }

    NoteStaleTemporaryFiles(containerFile.parent_path().u16string());
    const ExitStatus status = legacy ? CreateLegacyContainer(job, ShowProgress(parsed)) : RunJob(job, container, ShowProgress(parsed));
    // Shared names are warned about only after a plain success; a run that ended with warnings or
    // failed skips this step.
    if (status == ExitStatus::kOk) WarnSharedNames(std::span(parsed.operands).subspan(1), job.inputPaths);
    return status;
}

}  // namespace Cli
