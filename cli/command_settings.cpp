// vaultrix settings: shows and sets the keys of the Windows program's encrypted settings file.
#include <filesystem>
#include <system_error>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/error_text.h"
#include "cli/report.h"
#include "cli/settings_assignments.h"
#include "framework/file_exception.h"
#include "platform/utf.h"
#include "settings/program_folder.h"
#include "settings/settings_file.h"

namespace Cli {
namespace {

namespace Option {
constexpr int kFile = 10;
}  // namespace Option

constexpr OptionDefinition kOptions[] = {
    kQuietOption,
    kHelpOption,
    {u"file", 0, true, Option::kFile},
};

// Loads the file into settings that hold the defaults; a missing file leaves the defaults
// (found is then false). Reports failures itself.
ExitStatus LoadSettings(const std::u16string& path, CSettings& settings, bool& found) {
    // An error while checking for the file counts as not found, so the defaults are used.
    std::error_code ec;
    found = std::filesystem::exists(std::filesystem::path(path), ec);
    if (!found) return ExitStatus::kOk;
    try {
        SettingsFile::Load(path, settings);
        return ExitStatus::kOk;
    } catch (const CFileException& error) {
        // A file error is reported with the operating-system error it carries.
        ReportError(path, WindowsErrorText(static_cast<uint32_t>(error.m_lOsError)));
        return ExitStatus::kFileSystem;
    } catch (const SettingsFile::CFormatError&) {
        // A file in the wrong format gives kNotContainer, the same status as a file that is not a
        // container.
        ReportError(path, "not a Vaultrix2 settings file");
        return ExitStatus::kNotContainer;
    } catch (...) {
        // Any other exception is reported as a decryption failure.
        ReportError(path, "the settings file cannot be decrypted");
        return ExitStatus::kFailure;
    }
}

ExitStatus SaveSettings(const std::u16string& path, const CSettings& settings) {
    try {
        SettingsFile::Save(path, settings);
        return ExitStatus::kOk;
    } catch (const CFileException& error) {
        ReportError(path, WindowsErrorText(static_cast<uint32_t>(error.m_lOsError)));
        return ExitStatus::kFileSystem;
    } catch (...) {
        ReportError(path, "the settings file cannot be written");
        return ExitStatus::kFailure;
    }
}

}  // namespace

ExitStatus RunSettingsCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    if (auto stop = ParseCommandLine("settings", args, kOptions, parsed)) return *stop;
    const std::vector<std::u16string>& operands = parsed.operands;
    // "show" is the default when nothing is given. "show" followed by more words is neither show
    // nor set, so it is a usage error.
    const bool show = operands.empty() || (operands.size() == 1 && operands.front() == u"show");
    const bool set = !operands.empty() && operands.front() == u"set";
    if (!show && !set) return UsageError("settings: give 'show', or 'set' followed by KEY=VALUE assignments");
    if (set && operands.size() < 2) return UsageError("settings: set needs at least one KEY=VALUE");

    std::u16string path;
    // --file overrides the settings file in the program's folder. An empty value is refused.
    if (const ParsedOption* file = parsed.Last(Option::kFile)) {
        if (file->value.empty()) return UsageError("settings: the settings file path is empty");
        path = AbsolutePath(file->value);
    } else if (path = SettingsFilePath(); path.empty()) {
        ReportError("the program's folder, where the settings file is kept, is unknown");
        ReportHint("name the settings file with --file PATH");
        return ExitStatus::kFailure;
    }

    CSettings settings;
    bool found = false;
    // The file is loaded even for set, so the keys that are not assigned keep their stored values.
    // A missing file starts from the defaults.
    if (ExitStatus status = LoadSettings(path, settings, found); status != ExitStatus::kOk) return status;

    if (show) {
        if (!found && !parsed.Has(CommonOption::kQuiet)) {
            ReportNote(Platform::ToUtf8(path) + " does not exist; these are the defaults");
        }
        WriteText(Stream::kOut, SettingsListing(settings));
        return ExitStatus::kOk;
    }

    // Every assignment is checked before anything is written.
    std::string error;
    // Index 0 is "set" itself. The first bad assignment stops the command before the file is
    // saved.
    for (size_t i = 1; i < operands.size(); ++i) {
        if (!ApplySettingAssignment(settings, operands[i], error)) return UsageError("settings: " + error);
    }
    // Consistency is checked across all keys only after every assignment is applied.
    if (!CheckSettingsConsistency(settings, error)) return UsageError("settings: " + error);
    return SaveSettings(path, settings);
}

}  // namespace Cli
