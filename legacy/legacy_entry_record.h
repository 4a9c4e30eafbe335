#pragma once
// One entry record of a legacy index: id, parent id, kind and 8-bit name, and for a file its
// data offset and attribute data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/attribute_data.h"
#include "engine/byte_writer.h"

namespace SLTDLibV1 {

struct LegacyEntryRecord {
    uint64_t id = 0;
    uint64_t parentId = 0;  // 0 for an input path
    bool isFolder = false;
    std::string name;       // ANSI code page, no zero byte
    uint64_t dataOffset = 0;  // files: where the encrypted contents start; 0 when empty
    SLTDLibV2::AttributeData attributes;  // files only

    // 22 + n for a folder, 66 + n for a file.
    uint32_t Size() const;
    uint64_t FileSize() const { return isFolder ? 0 : attributes.Size(); }
};

void AppendLegacyEntryRecord(SLTDLibV2::ByteWriter& out, const LegacyEntryRecord& record);

// The records of a decrypted index: exactly indexLength bytes of records (what follows is
// padding). The format error when a record's size does not match its kind and name, a kind
// is neither 0 nor 1, a name has no zero byte, or the records do not fill indexLength.
std::vector<LegacyEntryRecord> ParseLegacyIndex(const uint8_t* index, size_t indexLength);

}  // namespace SLTDLibV1
