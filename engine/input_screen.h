#pragma once
// Which items a walk of the inputs stores. Regular files and folders (a symbolic link counts
// as what it leads to) are stored; anything else is left out with a warning: FIFOs, sockets
// and devices (reading one can wait forever or never end), links whose target cannot be
// reached, a link to a folder that contains it (walking it would never end), and items on a
// file system of kernel interfaces such as /proc (their sizes say nothing of their
// contents). Both engines' walkers use it.
#include <optional>
#include <string>
#include <vector>

#include "engine/mfcex/item_kind.h"
#include "engine/progress_records.h"

namespace SLTDLibV2 {

class InputScreen {
public:
    // Before an input path is walked: the folders that contain it (by its full path) are
    // the first of the walk path, so a link inside it to any of them is a loop too.
    void BeginInput(const std::u16string& fullPath);
    // nullopt when the item is stored, else the warning it is left out with. A file system
    // is examined where the walk enters it: at an input path and where the device changes.
    std::optional<ItemWarning> Refusal(const std::u16string& path, MFCEx::ItemKind kind,
                                       const MFCEx::ItemIdentity& identity) const;
    // Around the walk of a stored folder's contents.
    void EnterFolder(const MFCEx::ItemIdentity& identity) { m_walkPath.push_back(identity); }
    void LeaveFolder() { m_walkPath.pop_back(); }

private:
    // The folders the walk is inside, outermost first.
    std::vector<MFCEx::ItemIdentity> m_walkPath;
    size_t m_containingFolders = 0;  // how many of them contain the input path
};

}  // namespace SLTDLibV2
