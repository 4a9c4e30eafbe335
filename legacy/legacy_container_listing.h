#pragma once
// Reading a legacy container without restoring it: its entry list, and a test that decrypts
// every file and writes nothing. Like the other queries they store their result pair and
// text (the container path): (1,1) for a folder or a file without the magic, (1,2) for
// another version, (1,6) for a wrong password, (1,10) for a damaged container, (1,12) when
// cancelled, (2, error) for a file-system failure. They return 0 on success, the code of a
// kind-1 result, or -1 for a kind-2 result. 8-bit texts in the ANSI code page.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/container_listing.h"
#include "platform/attribute_data.h"

namespace SLTDLibV1 {

struct LegacyListedEntry {
    uint64_t id = 0;
    uint64_t parentId = 0;
    bool isFolder = false;
    std::string path;  // stored names from the top-level entry down, platform separator
    uint64_t size = 0;
    SLTDLibV2::AttributeData attributes;  // files: as stored; folders: zeros
};

struct LegacyEntryTestFailure {
    std::string path;
    int32_t code = 0;  // 10: the entry's contents could not be read back
};

// What the legacy engine makes of a cipher slot that the current engine's DescribeContainer
// read from a legacy container (the legacy engine uses the last password slot of the
// directory). Neither asks anything of the file or stores a result.
// True for the only parameters the legacy format uses: AES, key and block length 16.
bool IsLegacyCipherSlot(const SLTDLibV2::ContainerKeySlot& slot);
// True when the 8-bit password unwraps the slot's data key by the legacy key rule.
bool LegacyPasswordOpensKeySlot(const SLTDLibV2::ContainerKeySlot& slot, const char* password);

// The entries in id order.
int32_t ListContainer(const char* containerPath, const char* password, std::vector<LegacyListedEntry>& entries);

// Decrypts every file's contents and throws them away. Every entry whose contents fail is
// listed in failures and the call then fails with (1,10). Sends notifications 11, 13, 14,
// 15 and 12 to the registered target, as an extraction does.
int32_t TestContainer(const char* containerPath, const char* password, std::vector<LegacyEntryTestFailure>& failures);

}  // namespace SLTDLibV1
