#pragma once
// Enumerates the items of a folder that match a pattern, by UTF-16 names.
//
//   CFileFindW find;
//   bool more = find.FindFile(folder + sep + u"*");
//   while (more) {
//       more = find.FindNextFile();   // makes the next item current; false for the last one
//       if (find.IsDots()) continue;
//       ... find.GetFilePath() ...
//   }
//   if (find.GetEndError() != Platform::WinError::kNoMoreFiles) ... the listing failed ...
//
// Patterns: a folder path followed by "*", "*.*" or another pattern with '*' and '?'
// wildcards, or an exact name. Items come in the order the file system returns them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/mfcex/item_kind.h"
#include "platform/attribute_data.h"

namespace SLTDLibV2::MFCEx {

class CFileFindW {
public:
    CFileFindW() = default;
    CFileFindW(const CFileFindW&) = delete;
    CFileFindW& operator=(const CFileFindW&) = delete;

    // Starts a search (a null pattern means "*.*" in the current folder). True when at
    // least one item matches; the first one becomes current at the first FindNextFile.
    // On failure the Windows error (2 nothing matches, 3 no such folder; on Windows 160
    // for a pattern of 260 characters or more, a limit POSIX does not have) is the
    // thread's last OS error and GetEndError.
    bool FindFile(const char16_t* pattern = nullptr);
    bool FindFile(const std::u16string& pattern) { return FindFile(pattern.c_str()); }
    // Makes the next item current. False when the item made current is the last one; the
    // reason the listing ended is then GetEndError (kNoMoreFiles when it simply ended),
    // also left as the thread's last OS error.
    bool FindNextFile();
    void Close();

    // The error that ended the search, 0 while more items remain.
    uint32_t GetEndError() const { return m_endError; }

    // The current item.
    const std::u16string& GetFileName() const { return m_current.name; }
    // The folder of the pattern (full path) joined with the item's name.
    std::u16string GetFilePath() const;
    // The full path of the folder the search runs in, without its final separator
    // ("C:" for "C:\\*", empty for "/*").
    const std::u16string& GetRoot() const { return m_strRoot; }
    bool IsDots() const { return m_current.name == u"." || m_current.name == u".."; }

    const AttributeData& GetAttributeData() const { return m_current.data; }
    // The POSIX permission bits (mode & 07777); none on Windows, which keeps none.
    const std::optional<uint32_t>& GetPermissions() const { return m_current.permissions; }
    // What the item is (a symbolic link is followed; one that leads nowhere is
    // kDanglingLink) and, where the system tells, which object it is.
    ItemKind GetKind() const { return m_current.kind; }
    const ItemIdentity& GetIdentity() const { return m_current.identity; }
    uint64_t GetLength() const { return m_current.data.Size(); }
    bool MatchesMask(uint32_t mask) const { return (m_current.data.attributes & mask) != 0; }
    bool IsDirectory() const { return MatchesMask(Attr::kDirectory); }
    bool IsReadOnly() const { return MatchesMask(Attr::kReadOnly); }
    bool IsHidden() const { return MatchesMask(Attr::kHidden); }
    bool IsSystem() const { return MatchesMask(Attr::kSystem); }
    bool IsArchived() const { return MatchesMask(Attr::kArchive); }

    // One found item: what the system reports for it.
    struct Item {
        std::u16string name;
        AttributeData data;
        std::optional<uint32_t> permissions;
        ItemKind kind = ItemKind::kFile;
        ItemIdentity identity;
    };
private:
    // The system's search, implemented by each platform's backend.
    class Search;
    struct SearchCloser {
        void operator()(Search* search) const;
    };
    using SearchPtr = std::unique_ptr<Search, SearchCloser>;

    // Backend: starts the search for pattern, fills the first item and the root folder;
    // 0 or the Windows error.
    static uint32_t StartSearch(const std::u16string& pattern, SearchPtr& search, Item& first, std::u16string& root);
    // Backend: the next matching item; 0, kNoMoreFiles at the end, or the Windows error.
    static uint32_t NextItem(Search& search, Item& item);

    void Finish(uint32_t error);

    SearchPtr m_search;
    Item m_current;
    Item m_next;
    bool m_hasNext = false;
    uint32_t m_endError = 0;
    std::u16string m_strRoot;
};

}  // namespace SLTDLibV2::MFCEx
