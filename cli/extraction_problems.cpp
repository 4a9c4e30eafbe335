/*
 * Reports extraction failures in terms of what the user finds on disk. Each reporting function
 * prints one error per item and a hint, and returns kFileSystem, or returns nullopt when its case
 * does not apply so the caller can report the outcome in the general way. Paths are examined with
 * the error_code overload of std::filesystem::status, so a failing query gives a type instead of
 * throwing.
 */
#include "cli/extraction_problems.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/report.h"
#include "platform/os_error.h"

namespace Cli {

namespace fs = std::filesystem;

// Each damaged entry is named with the container as its prefix. The hint is printed only when the
// job stopped, because with keptGoing every damaged entry has already been named.
void ReportDamagedEntries(const std::u16string& container, const std::vector<std::u16string>& entries, bool keptGoing) {
    for (const std::u16string& entry : entries) {
        ReportError(container + u": " + entry, keptGoing ? "this entry is damaged or truncated; it was left out"
                                                         : "this entry is damaged or truncated; extraction stopped here");
    }
    if (!keptGoing) ReportHint("use --keep-going to restore the other entries and name every damaged one");
}

std::optional<ExitStatus> RefuseFileInOutputPath(const std::u16string& outputFolder) {
    const fs::path output(outputFolder);
    // From the folder itself up to the first part that exists.
    for (fs::path at = output;; at = at.parent_path()) {
        std::error_code ec;
        const fs::file_type type = fs::status(at, ec).type();
        // The first existing part that is a folder ends the check, and nothing above it is
        // examined.
        if (type == fs::file_type::directory) return std::nullopt;
        if (type != fs::file_type::not_found) {
            // A type of none or unknown means the status itself could not be read. Since that
            // proves nothing, the path is let through.
            if (type == fs::file_type::none || type == fs::file_type::unknown) return std::nullopt;  // cannot tell
            ReportError(at.u16string(), at == output ? "a file, not a folder: -o must name the folder to restore into"
                                                     : "a file, where the output folder's path needs a folder");
            return ExitStatus::kFileSystem;
        }
        // The walk ends at a root, whose parent is itself, or at the top of a relative path, whose
        // parent is empty, when no part was found.
        if (at == at.parent_path() || at.parent_path().empty()) return std::nullopt;
    }
}

namespace {
constexpr std::string_view kFolderInTheWay = "a folder is in the way: the container has a file to restore here";
constexpr std::string_view kInTheWayHint = "move it away, or restore into another folder with -o";
}  // namespace

std::optional<ExitStatus> ReportFoldersInTheWay(const std::vector<std::u16string>& folders) {
    // With an empty list nothing is printed and nullopt is returned. Otherwise there is one error
    // per folder and a single hint.
    if (folders.empty()) return std::nullopt;
    for (const std::u16string& folder : folders) ReportError(folder, std::string(kFolderInTheWay) + "; it was not restored");
    ReportHint(kInTheWayHint);
    return ExitStatus::kFileSystem;
}

std::optional<ExitStatus> ReportItemInTheWay(const EngineOutcome& outcome, const ExtractionNotes& notes) {
    // Only an operating-system error that carries a path can be examined on disk.
    if (!outcome.IsOsError() || outcome.text.empty()) return std::nullopt;
    std::error_code ec;
    const fs::file_type type = fs::status(fs::path(outcome.text), ec).type();
    const auto code = static_cast<uint32_t>(outcome.code);
    using namespace Platform::WinError;
    // "Already exists" counts only when the thing at the path exists and is not a folder, meaning
    // a file stood where a folder was to be made.
    if (code == kAlreadyExists && type != fs::file_type::directory && type != fs::file_type::not_found) {
        ReportError(outcome.text, "a file is in the way: the container has a folder to restore here");
    } else if (code == kAccessDenied && type == fs::file_type::directory && notes.endedWithinEntry) {
        ReportError(outcome.text, kFolderInTheWay);
    } else {
        return std::nullopt;
    }
    ReportHint(kInTheWayHint);
    return ExitStatus::kFileSystem;
}

}  // namespace Cli
