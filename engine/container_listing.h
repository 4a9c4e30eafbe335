#pragma once
// Reading a container without restoring it: its description (no key needed), its entry list,
// and a full test that decrypts every entry and writes nothing. These share the decryption
// pipeline's reader. Like a job they store their result pair in the engine's last result and
// return 0 on success, the engine code for kind-1 failures, or -1 for kind-2 failures.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/attribute_data.h"

namespace SLTDLibV2 {

struct ContainerKeySlot {
    uint16_t chunkType = 0;  // 0x10 password slot, 0x15 identity slot
    int32_t algorithmId = 0;
    int32_t modeId = 0;
    int32_t keyLength = 0;
    int32_t blockLength = 0;
    bool usable = false;  // the parameters form a combination this engine can open
    // The data key as the chunk stores it, wrapped under the slot's key; no secret without it.
    std::vector<uint8_t> wrappedKey;
};

struct ContainerDescription {
    uint32_t version = 0;
    bool compressed = false;
    std::u16string comment;
    std::vector<ContainerKeySlot> keySlots;  // in directory order
    // The bytes after the directory: the data area, which writers fill with whole cipher
    // blocks only (the index and each file's contents are padded to the block length).
    uint64_t bytesAfterDirectory = 0;
};

struct ListedEntry {
    uint64_t id = 0;
    uint64_t parentId = 0;
    bool isFolder = false;
    std::u16string path;  // stored names from the top-level entry down, joined with the platform separator
    uint64_t size = 0;
    AttributeData attributes;  // the stored attribute data (or one made from the name record's fields)
};

struct EntryTestFailure {
    std::u16string path;
    int32_t code = 0;  // engine code (10: damaged entry) of the failure
};

// The header and directory, without a key. The version is filled in as soon as the header
// has the magic, so a failure while reading the directory ((1,10)) still tells it.
int DescribeContainer(const char16_t* containerPath, ContainerDescription& description);

// True when the password unwraps the data key of a described password slot (chunk type
// 0x10). Asks nothing of the file and stores no result.
bool PasswordOpensKeySlot(const ContainerKeySlot& slot, const char16_t* password);

// The entry list in id order, read with the password (may be empty) and/or this machine's identity key.
int ListContainer(const char16_t* containerPath, const char16_t* password, bool useMachineIdentity,
                  std::vector<ListedEntry>& entries);

// Decrypts (and inflates) every entry without writing anything; every entry that fails is
// reported in `failures` and the call then fails with (1, 10). Sends the decrypt-side progress
// notifications to the registered target (11, 13, 14, 15, 12).
int TestContainer(const char16_t* containerPath, const char16_t* password, bool useMachineIdentity,
                  std::vector<EntryTestFailure>& failures);

}  // namespace SLTDLibV2
