// vaultrix list: the entries of containers with their size, time and attributes.
#include <cstdio>
#include <vector>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/engine_outcome.h"
#include "cli/legacy_text.h"
#include "cli/reading_command.h"
#include "cli/text_format.h"
#include "engine/container_listing.h"
#include "legacy/legacy_container_listing.h"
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

ExitStatus PrintListing(const std::u16string& path, const std::vector<SLTDLibV2::ListedEntry>& entries, bool withHeading) {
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

ExitStatus ListCurrent(const std::u16string& path, const ContainerKey& key, bool withHeading) {
    std::vector<SLTDLibV2::ListedEntry> entries;
    if (SLTDLibV2::ListContainer(path.c_str(), key.Password().c_str(), key.UsesIdentity(), entries) != 0) {
        return ReportOutcome(LastEngineOutcome(), path, Activity::kRead);
    }
    return PrintListing(path, entries, withHeading);
}

// The path and password have code-page forms: the container was unlocked with them.
ExitStatus ListLegacy(const std::u16string& path, const ContainerKey& key, bool withHeading) {
    std::string ansiPath = ToLegacyText(path).value_or(std::string());
    std::string password = ToLegacyText(key.Password().view()).value_or(std::string());
    std::vector<SLTDLibV1::LegacyListedEntry> legacyEntries;
    const int32_t result = SLTDLibV1::ListContainer(ansiPath.c_str(), password.c_str(), legacyEntries);
    WipeString(password);
    if (result != 0) return ReportOutcome(LastLegacyOutcome(), path, Activity::kRead);
    std::vector<SLTDLibV2::ListedEntry> entries;
    for (const auto& legacy : legacyEntries) {
        entries.push_back({legacy.id, legacy.parentId, legacy.isFolder, FromLegacyText(legacy.path), legacy.size,
                           legacy.attributes});
        // The format stores no attribute data for folders.
        if (legacy.isFolder) entries.back().attributes.attributes = SLTDLibV2::Attr::kDirectory;
    }
    return PrintListing(path, entries, withHeading);
}

}  // namespace

ExitStatus RunListCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    std::unique_ptr<ContainerKey> key;
    if (auto stop = ParseReadingCommand("list", args, parsed, key)) return *stop;
    bool headings = parsed.operands.size() > 1;
    return ForEachUnlockedContainer(parsed, *key, [&](const InspectedContainer& container) {
        const std::u16string& path = container.path;
        return container.format == ContainerFormat::kLegacy ? ListLegacy(path, *key, headings) : ListCurrent(path, *key, headings);
    });
}

}  // namespace Cli
