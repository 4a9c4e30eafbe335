/*
 * Decides whether a walked item is stored or refused with a warning. BeginInput seeds the walk
 * path with the identities of the folders that contain an input path. The walker then pushes and
 * pops each stored folder around its contents. Refusal checks an item against that path to spot
 * link loops, and checks the file system only where the walk enters a new device.
 */
#include "engine/input_screen.h"

#include <algorithm>

#include "engine/mfcex/file_system.h"
#include "platform/path_separator.h"

namespace SLTDLibV2 {

using MFCEx::ItemKind;

void InputScreen::BeginInput(const std::u16string& fullPath) {
    m_walkPath.clear();
    // Up to the last character: a separator there ends the path itself (the root "/").
    for (size_t i = 0; i + 1 < fullPath.size(); ++i) {
        if (!Platform::IsPathSeparator(fullPath[i])) continue;
        // The root keeps its separator; every other folder is named without a trailing one.
        const MFCEx::ItemIdentity identity = MFCEx::GetItemIdentity(fullPath.substr(0, i == 0 ? 1 : i));
        if (identity.known) m_walkPath.push_back(identity);
    }
    m_containingFolders = m_walkPath.size();
}

std::optional<ItemWarning> InputScreen::Refusal(const std::u16string& path, ItemKind kind,
                                                const MFCEx::ItemIdentity& identity) const {
    switch (kind) {
        case ItemKind::kFifo: return ItemWarning::kFifo;
        case ItemKind::kSocket: return ItemWarning::kSocket;
        case ItemKind::kDevice: return ItemWarning::kDevice;
        case ItemKind::kDanglingLink: return ItemWarning::kDanglingLink;
        case ItemKind::kFile:
        case ItemKind::kFolder: break;
    }
    // Without an identity no loop or device comparison is possible, so the item is stored.
    if (!identity.known) return std::nullopt;
    if (kind == ItemKind::kFolder && std::find(m_walkPath.begin(), m_walkPath.end(), identity) != m_walkPath.end()) {
        return ItemWarning::kLinkLoop;
    }
    const bool atInput = m_walkPath.size() == m_containingFolders;
    // At the input itself the path holds only containing folders, possibly none, so back() is
    // reached only deeper in the walk, where the current folder is on the path.
    const bool enteringDevice = atInput || m_walkPath.back().device != identity.device;
    if (enteringDevice && MFCEx::IsOnKernelFileSystem(path)) return ItemWarning::kKernelFileSystem;
    return std::nullopt;
}

}  // namespace SLTDLibV2
