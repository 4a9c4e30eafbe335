// vaultrix list: the entries of containers with their size, time and attributes.
#include <algorithm>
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

constexpr int kContainerOrderOption = 18;
constexpr auto kOptions = WithPasswordOptions({kIdentityOption, {u"container-order", 0, false, kContainerOrderOption}});

// The entries sorted by path: folder by folder, then the name, each compared in the byte order
// of its UTF-8 text, so that every folder is followed by its contents. Entries with the same
// path keep the container's order.
std::vector<SLTDLibV2::ListedEntry> SortedByPath(std::vector<SLTDLibV2::ListedEntry> entries) {
    std::vector<std::pair<std::vector<std::string>, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        std::vector<std::string> parts;
        std::u16string_view rest = entries[i].path;
        for (;;) {
            const size_t separator = rest.find(Platform::kPathSeparator);
            parts.push_back(Platform::ToUtf8(rest.substr(0, separator)));
            if (separator == std::u16string_view::npos) break;
            rest.remove_prefix(separator + 1);
        }
        keys.emplace_back(std::move(parts), i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<SLTDLibV2::ListedEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
    return sorted;
}

std::string EntryLine(const SLTDLibV2::ListedEntry& entry) {
    char size[32];
    std::snprintf(size, sizeof size, "%14llu", static_cast<unsigned long long>(entry.size));
    std::string path = PrintableText(entry.path);
    if (entry.isFolder) path += static_cast<char>(Platform::kPathSeparator);
    return FormatAttributes(entry.attributes.attributes) + "  " + FormatFileTime(entry.attributes.lastWrite) + "  " +
           size + "  " + path + "\n";
}

// How the listing of every container is shown.
struct ListingStyle {
    bool headings = false;        // a line with the container's path before its entries
    bool containerOrder = false;  // entries as the container stores them instead of sorted
};

ExitStatus PrintListing(const std::u16string& path, std::vector<SLTDLibV2::ListedEntry> entries, ListingStyle style) {
    if (!style.containerOrder) entries = SortedByPath(std::move(entries));
    std::string text = style.headings ? PrintableText(path) + ":\n" : std::string();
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

ExitStatus ListCurrent(const std::u16string& path, const ContainerKey& key, ListingStyle style) {
    std::vector<SLTDLibV2::ListedEntry> entries;
    if (SLTDLibV2::ListContainer(path.c_str(), key.Password().c_str(), key.UsesIdentity(), entries) != 0) {
        return ReportOutcome(LastEngineOutcome(), path, Activity::kRead);
    }
    return PrintListing(path, std::move(entries), style);
}

// The path and password have code-page forms: the container was unlocked with them.
ExitStatus ListLegacy(const std::u16string& path, const ContainerKey& key, ListingStyle style) {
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
    return PrintListing(path, std::move(entries), style);
}

}  // namespace

ExitStatus RunListCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    std::unique_ptr<ContainerKey> key;
    if (auto stop = ParseReadingCommand("list", args, kOptions, parsed, key)) return *stop;
    const ListingStyle style{parsed.operands.size() > 1, parsed.Has(kContainerOrderOption)};
    return ForEachUnlockedContainer(parsed, *key, [&](const InspectedContainer& container) {
        const std::u16string& path = container.path;
        return container.format == ContainerFormat::kLegacy ? ListLegacy(path, *key, style) : ListCurrent(path, *key, style);
    });
}

}  // namespace Cli
