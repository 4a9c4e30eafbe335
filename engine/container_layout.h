#pragma once
// Where everything of a new container goes, worked out before any byte is written: the
// entry records, the index length C, the data area's offset A and length B, and each
// file's data offset. Folders and empty files take no space and carry the running offset.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/chunk_directory.h"
#include "engine/entry_record.h"
#include "engine/input_walker.h"

namespace SLTDLibV2 {

struct ContainerLayout {
    std::vector<EntryRecord> records;  // in id order: records[id - 1]
    uint64_t indexLength = 0;          // C
    uint64_t storedIndexLength = 0;    // C rounded up to the block length
    uint64_t dataAreaOffset = 0;       // A
    uint64_t dataAreaLength = 0;       // B; for compressed containers an estimate
    uint64_t totalBytes = 0;           // the sizes of all files summed

    uint64_t ContentsOffset() const { return dataAreaOffset + storedIndexLength; }
    uint64_t FileLength() const { return dataAreaOffset + dataAreaLength; }
};

// The record of one walked item: name, size, MS-DOS times and masked attributes from its
// attribute data, which is stored whole as well, and the permission bits when the item has
// them. The data offset is left at 0.
EntryRecord MakeEntryRecord(const InputItem& item);

// The bytes a file's contents take in the data area: its size, or for a compressed
// container its stream length once known, rounded up to the block length.
uint64_t StoredLength(const EntryRecord& record, uint32_t blockLength);

// Lays out a container whose chunk directory (entry and end chunk included, the entry
// chunk's payload at its final size) is `directory`. Compressed containers are laid out
// with each file's size standing in for its unknown stream length.
ContainerLayout LayOutContainer(const std::vector<InputItem>& items, const std::vector<Chunk>& directory,
                                uint32_t blockLength, bool compressed);

}  // namespace SLTDLibV2
