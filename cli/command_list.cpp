// vaultrix list: the entries of containers with their size, time and attributes.
#include <cstdio>
#include <vector>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/engine_outcome.h"
#include "cli/reading_options.h"
#include "cli/text_format.h"
#include "engine/container_listing.h"
#include "platform/path_separator.h"
#include "platform/utf.h"

namespace Cli {
namespace {

std::string EntryLine(const SLTDLibV2::ListedEntry& entry) {
    char size[32];
    std::snprintf(size, sizeof size, "%14llu", static_cast<unsigned long long>(entry.size));
    std::string path = PrintableText(entry.path);
    if (entry.isFolder) path += static_cast<char>(Platform::kPathSeparator);
    return FormatAttributes(entry.attributes.attributes) + "  " + FormatFileTime(entry.attributes.lastWrite) + "  " +
           size + "  " + path + "\n";
}

ExitStatus ListOne(const std::u16string& path, const ContainerKey& key, bool withHeading) {
    std::vector<SLTDLibV2::ListedEntry> entries;
    if (SLTDLibV2::ListContainer(path.c_str(), key.Password().c_str(), key.UsesIdentity(), entries) != 0) {
        return ReportOutcome(LastEngineOutcome(), path, Activity::kRead);
    }
    std::string text = withHeading ? PrintableText(path) + ":\n" : std::string();
    uint64_t files = 0, folders = 0, bytes = 0;
    for (const auto& entry : entries) {
        text += EntryLine(entry);
        if (entry.isFolder) {
            ++folders;
        } else {
            ++files;
            bytes += entry.size;
        }
    }
    text += std::to_string(files) + (files == 1 ? " file, " : " files, ") + std::to_string(folders) +
            (folders == 1 ? " folder, " : " folders, ") + std::to_string(bytes) + " bytes\n";
    WriteText(Stream::kOut, text);
    return ExitStatus::kOk;
}

}  // namespace

ExitStatus RunListCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    std::unique_ptr<ContainerKey> key;
    if (ExitStatus status = ParseReadingCommand("list", args, parsed, key); status != ExitStatus::kOk) return status;
    bool headings = parsed.operands.size() > 1;
    return ForEachUnlockedContainer(parsed, *key, [&](const std::u16string& path) { return ListOne(path, *key, headings); });
}

}  // namespace Cli
