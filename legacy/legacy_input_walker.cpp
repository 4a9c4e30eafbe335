/*
 * Walks the input paths depth-first and builds a flat list of items plus a list of skipped inputs.
 * Each item's id is its position in the list plus one, and a folder's children are walked right
 * after the folder is added, so they follow it. InputScreen decides which items are refused and
 * tracks the folders being entered. A name the ANSI code page cannot express throws, which aborts
 * the whole walk.
 */
#include "legacy/legacy_input_walker.h"

#include "engine/input_screen.h"
#include "engine/mfcex/file_system.h"
#include "engine/path_compare.h"
#include "legacy/ansi_file.h"
#include "legacy/ansi_file_find.h"
#include "legacy/ansi_path.h"
#include "legacy/ansi_text.h"
#include "platform/os_error.h"

namespace SLTDLibV1 {
namespace {

class Walker {
public:
    // Only a reference is kept, so the excluded list must outlive the walker.
    explicit Walker(const std::vector<std::u16string>& excludedPaths) : m_excluded(excludedPaths) {}

    void WalkInput(const std::string& inputPath) {
        // With the trailing separator gone, the path names the item itself.
        const std::string path = StripTrailingSeparator(inputPath);
        // This check comes before converting to a wide path.
        if (HasLostCharacter(path)) throw UUnicodeUtility::UnrepresentableCharacter;
        const std::u16string widePath = WidePath(path);
        m_screen.BeginInput(SLTDLibV2::MFCEx::GetFullPath(widePath));
        const SLTDLibV2::MFCEx::ItemFacts facts =
            NamingFailures(path, [&] { return SLTDLibV2::MFCEx::GetItemFacts(widePath); });
        if (Refused(path, widePath, facts.kind, facts.identity)) return;
        std::string longPath;
        // The stored path and name come from longPath as CheckedAttributes fills it, not from the
        // caller's spelling.
        const AttributeData data = CheckedAttributes(path, longPath);
        std::string name = FinalComponent(longPath);
        // Parent id 0 marks an input path.
        Add(std::move(longPath), std::move(name), data, facts.identity, 0);
    }

    LegacyWalk Take() { return {std::move(m_items), std::move(m_skipped)}; }

private:
    void Add(std::string path, std::string name, AttributeData data, const SLTDLibV2::MFCEx::ItemIdentity& identity,
             uint64_t parentId) {
        // WalkFolder depends on this rule when it looks up a folder with m_items[folderId - 1].
        const uint64_t id = m_items.size() + 1;
        // Folders are recorded with size 0.
        if (data.IsDirectory()) data.SetSize(0);
        m_items.push_back(LegacyInputItem{id, parentId, std::move(path), std::move(name), data});
        if (!data.IsDirectory()) return;
        // EnterFolder and LeaveFolder bracket the recursion, so the screen's folder state follows
        // the walk.
        m_screen.EnterFolder(identity);
        WalkFolder(id);
        m_screen.LeaveFolder();
    }

    // True (and noted) when the item is left out.
    bool Refused(const std::string& path, const std::u16string& widePath, SLTDLibV2::MFCEx::ItemKind kind,
                 const SLTDLibV2::MFCEx::ItemIdentity& identity) {
        const auto warning = m_screen.Refusal(widePath, kind, identity);
        if (warning) m_skipped.push_back(LegacySkippedInput{path, *warning});
        return warning.has_value();
    }

    void WalkFolder(uint64_t folderId) {
        // Copied: m_items grows while the folder is walked.
        const std::string folder = m_items[folderId - 1].path;
        CAnsiFileFind find;
        bool more = find.FindFile(JoinAnsiPath(folder, "*"));
        // A listing with nothing at all in it (not even the dots) simply ends.
        uint32_t endError = more ? 0 : find.GetEndError();
        if (endError == Platform::WinError::kFileNotFound) endError = Platform::WinError::kNoMoreFiles;
        while (more) {
            // FindFile only starts the search: each FindNextFile makes the next entry current, and
            // its result says whether another follows. For the last entry it returns false, so the
            // end error is captured before that entry is handled.
            more = find.FindNextFile();
            if (!more) endError = find.GetEndError();
            if (find.IsDots()) continue;
            const std::string& name = find.GetFileName();
            if (HasLostCharacter(name)) throw UUnicodeUtility::UnrepresentableCharacter;
            std::string itemPath = JoinAnsiPath(folder, name);
            // An excluded item is skipped silently, while a refused one is recorded in m_skipped.
            if (IsExcluded(itemPath) || Refused(itemPath, WidePath(itemPath), find.GetKind(), find.GetIdentity())) continue;
            Add(std::move(itemPath), name, find.GetAttributeData(), find.GetIdentity(), folderId);
        }
        // Any ending other than no-more-files throws with the folder's path, and an error of 0
        // becomes a general failure so the code is never 0.
        if (endError != Platform::WinError::kNoMoreFiles) {
            throw CAnsiFileException(static_cast<int32_t>(endError != 0 ? endError : Platform::WinError::kGenFailure), folder);
        }
    }

    bool IsExcluded(const std::string& path) const {
        // Excluded paths are compared as full wide paths.
        const std::u16string wide = SLTDLibV2::MFCEx::GetFullPath(WidePath(path));
        for (const std::u16string& excluded : m_excluded) {
            if (SLTDLibV2::IsSamePath(wide, excluded)) return true;
        }
        return false;
    }

    const std::vector<std::u16string>& m_excluded;
    SLTDLibV2::InputScreen m_screen;
    std::vector<LegacyInputItem> m_items;
    std::vector<LegacySkippedInput> m_skipped;
};

}  // namespace

LegacyWalk WalkLegacyInputs(const std::vector<std::string>& inputPaths,
                            const std::vector<std::u16string>& excludedPaths) {
    Walker walker(excludedPaths);
    // The inputs are walked in the order given, and ids keep running across them.
    for (const std::string& path : inputPaths) walker.WalkInput(path);
    return walker.Take();
}

}  // namespace SLTDLibV1
