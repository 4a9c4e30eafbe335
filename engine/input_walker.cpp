/*
 * Builds the flat list of job entries by walking each input path depth first with a Walker.
 * WalkInput screens the input; Add then registers an item and, for a folder, brackets WalkFolder
 * with EnterFolder and LeaveFolder on the shared InputScreen, so loop and device checks see the
 * current nesting. Ids are positions in m_items plus one, so a parent is found by index. Refused
 * items collect in m_skipped, and listing failures throw.
 */
#include "engine/input_walker.h"

#include <optional>

#include "engine/input_screen.h"
#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_find.h"
#include "engine/mfcex/file_system.h"
#include "engine/path_compare.h"
#include "platform/os_error.h"
#include "platform/path_separator.h"

namespace SLTDLibV2 {
namespace {

class Walker {
public:
    explicit Walker(const std::vector<std::u16string>& excludedPaths) : m_excluded(excludedPaths) {}

    void WalkInput(std::u16string path) {
        // "/data/" becomes "/data", while the root "/" keeps its separator.
        if (path.size() > 1 && Platform::IsPathSeparator(path.back())) path.pop_back();
        m_screen.BeginInput(MFCEx::GetFullPath(path));
        MFCEx::ItemFacts facts = MFCEx::GetItemFacts(path);
        if (Refused(path, facts.kind, facts.identity)) return;
        std::u16string longPath = MFCEx::GetLongPath(path);
        // Facts are read again only when the long form differs, so the stored data belongs to the
        // path that is stored.
        if (longPath != path) facts = MFCEx::GetItemFacts(longPath);
        const std::optional<uint32_t> permissions = MFCEx::GetPermissions(longPath);
        Add(std::move(longPath), facts.data, permissions, facts.identity, 0);
    }

    WalkedInputs Take() { return {std::move(m_items), std::move(m_skipped)}; }

private:
    // Registers the item; a folder's contents follow at once. Items inside a folder keep
    // the attribute data and permissions of the listing: they are what the file system
    // reports for them, and asking again would cost a second look at every file.
    void Add(std::u16string path, AttributeData data, std::optional<uint32_t> permissions,
             const MFCEx::ItemIdentity& identity, uint64_t parentId) {
        // Ids start at 1 so that 0 can mark an input path's parent; item N sits at m_items[N-1].
        const uint64_t id = m_items.size() + 1;
        // Folder sizes are zeroed so that an entry never carries what the listing reports for a
        // folder.
        if (data.IsDirectory()) data.SetSize(0);
        m_items.push_back(InputItem{id, parentId, std::move(path), data, permissions});
        if (!data.IsDirectory()) return;
        m_screen.EnterFolder(identity);
        WalkFolder(id);
        m_screen.LeaveFolder();
    }

    // True (and noted) when the item is left out.
    bool Refused(const std::u16string& path, MFCEx::ItemKind kind, const MFCEx::ItemIdentity& identity) {
        const std::optional<ItemWarning> warning = m_screen.Refusal(path, kind, identity);
        if (warning) m_skipped.push_back(SkippedInput{path, *warning});
        return warning.has_value();
    }

    void WalkFolder(uint64_t folderId) {
        // Copied: m_items grows while the folder is walked.
        const std::u16string folder = m_items[folderId - 1].path;
        std::u16string pattern = folder;
        if (pattern.empty() || !Platform::IsPathSeparator(pattern.back())) pattern += Platform::kPathSeparator;
        pattern += u'*';

        MFCEx::CFileFindW find;
        bool more = find.FindFile(pattern);
        while (more) {
            // FindNextFile moves to the current match and reports whether another follows, so the
            // last entry is still handled when it returns false.
            more = find.FindNextFile();
            if (find.IsDots()) continue;
            std::u16string itemPath = find.GetFilePath();
            // Exclusion is checked before screening, so an excluded item is neither stored nor
            // listed as skipped.
            if (IsExcluded(itemPath) || Refused(itemPath, find.GetKind(), find.GetIdentity())) continue;
            Add(std::move(itemPath), find.GetAttributeData(), find.GetPermissions(), find.GetIdentity(), folderId);
        }
        const uint32_t error = find.GetEndError();
        // Any end other than "no more files" is a failed listing; an error code of 0 is reported
        // as a general failure.
        if (error != Platform::WinError::kNoMoreFiles) {
            MFCEx::ThrowFileException(error != 0 ? error : Platform::WinError::kGenFailure, folder);
        }
    }

    bool IsExcluded(const std::u16string& path) const {
        for (const std::u16string& excluded : m_excluded) {
            if (IsSamePath(path, excluded)) return true;
        }
        return false;
    }

    const std::vector<std::u16string>& m_excluded;
    InputScreen m_screen;
    std::vector<InputItem> m_items;
    std::vector<SkippedInput> m_skipped;
};

}  // namespace

WalkedInputs WalkInputs(const std::vector<std::u16string>& inputPaths,
                        const std::vector<std::u16string>& excludedPaths) {
    Walker walker(excludedPaths);
    for (const std::u16string& path : inputPaths) walker.WalkInput(path);
    return walker.Take();
}

std::u16string ComparableFullPath(const std::u16string& path) {
    const std::u16string full = MFCEx::GetFullPath(path);
    try {
        return MFCEx::GetLongPath(full);
    } catch (const MFCEx::CFileExceptionW&) {
        // Nothing there yet, so no listing can meet it under another form either.
        return full;
    }
}

}  // namespace SLTDLibV2
