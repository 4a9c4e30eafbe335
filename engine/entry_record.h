#pragma once
// Entry records: one per stored file or folder, concatenated in the decrypted index. A record
// is [4-byte record size][name sub-record][attribute sub-record][stored-length sub-record,
// compressed containers only][permissions sub-record, when known][end sub-record].
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/attribute_data.h"
#include "engine/byte_writer.h"
#include "engine/dos_time.h"

namespace SLTDLibV2 {

struct EntryRecord {
    uint64_t id = 0;          // 1, 2, 3, ... in the order entries were added; never 0
    uint64_t parentId = 0;    // the containing folder's id; 0 for an input path
    uint64_t dataOffset = 0;  // where the encrypted contents start in the container
    std::u16string name;      // one path component
    uint64_t size = 0;        // bytes; 0 for folders
    DosDateTime creation;
    DosDateTime lastAccess;
    DosDateTime lastWrite;
    uint32_t attributes = 0;                     // masked with ContainerFormat::kAttributeMask
    std::optional<AttributeData> attributeData;  // written when present
    std::optional<uint64_t> storedLength;        // zlib stream length; compressed containers
    std::optional<uint32_t> permissions;         // POSIX permission bits; written when present

    friend bool operator==(const EntryRecord&, const EntryRecord&) = default;
};

// The record's size as AppendEntryRecord writes it: 114 + 2n bytes with attribute data in an
// uncompressed container, 128 + 2n in a compressed one (n name characters), 10 more with
// permission bits.
uint64_t RecordSize(const EntryRecord& record, bool compressed);

// Appends the record. The attributes and permission bits are masked on the way out; a
// compressed container's record carries the stored-length sub-record (0 when storedLength
// is empty).
void AppendEntryRecord(ByteWriter& out, const EntryRecord& record, bool compressed);

// Parses the indexLength bytes at data (the index length of the entry descriptor; the zero
// padding after it is not looked at) into records in index order. The records must fill
// those bytes exactly. Throws the format error for: a record size below 4 or beyond the
// bytes left; a sub-record whose 6 header bytes or whose size do not fit inside its record;
// sub-record sizes that do not add up to the record size - 4 (the end sub-record closes the
// record); a missing or repeated name sub-record; a zero or repeated entry id; a name
// payload other than 56 + name length bytes, or an odd name length; an attribute payload
// other than 36 bytes, a stored-length payload other than 8 or a permissions payload other
// than 4; a repeated attribute, stored-length or permissions sub-record. Sub-records of other
// types are skipped. The masked attributes and the permission bits are masked again on the
// way in.
std::vector<EntryRecord> ParseIndex(const uint8_t* data, size_t indexLength);

}  // namespace SLTDLibV2
