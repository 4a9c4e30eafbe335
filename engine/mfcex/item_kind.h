#pragma once
// What a path names, as far as storing it is concerned, and which file-system object it is.
#include <cstdint>

#include "platform/attribute_data.h"

namespace SLTDLibV2::MFCEx {

enum class ItemKind : uint8_t {
    kFile,          // a regular file
    kFolder,
    kFifo,          // a named pipe
    kSocket,
    kDevice,        // a character or block device
    kDanglingLink,  // a symbolic link whose target cannot be reached (missing, or a loop of links)
};

// The object behind a path: two paths with the same known identity lead to one file or
// folder (through a link or a second mount). Unknown where the file layer does not read it
// (Windows).
struct ItemIdentity {
    uint64_t device = 0;
    uint64_t index = 0;
    bool known = false;

    friend bool operator==(const ItemIdentity&, const ItemIdentity&) = default;
};

// The kind where the attributes are all the system tells: a folder or a file.
inline ItemKind KindFromAttributes(const AttributeData& data) {
    return data.IsDirectory() ? ItemKind::kFolder : ItemKind::kFile;
}

}  // namespace SLTDLibV2::MFCEx
