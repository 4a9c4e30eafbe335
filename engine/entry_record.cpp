/*
 * Writes and parses the index of entry records. Each record starts with a 32-bit total size,
 * followed by typed sub-records that each carry a 32-bit size and a 16-bit type: the name first,
 * then optional attribute, stored-length and permission sub-records, and an end sub-record last.
 * Parsing checks every size against what remains before taking bytes, rejects a repeated known
 * sub-record, a repeated id or a missing name, and skips types it does not use.
 */
#include "engine/entry_record.h"

#include <unordered_set>

#include "engine/byte_reader.h"
#include "engine/container_format.h"
#include "engine/format_error.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

namespace {

void WriteSubRecordHeader(ByteWriter& out, uint64_t size, uint16_t type) {
    // The size is cut to 32 bits. AppendEntryRecord first checks that the whole record fits, and
    // each sub-record is smaller than the record, so it fits too.
    out.WriteU32(static_cast<uint32_t>(size));
    out.WriteU16(type);
}

void WriteAttributeData(ByteWriter& out, const AttributeData& data) {
    out.WriteU32(data.attributes);
    // Each time is written low word first; the size is written high word first. ReadAttributeData
    // reads them back in the same order.
    for (const FileTime& t : {data.creation, data.lastAccess, data.lastWrite}) {
        out.WriteU32(t.low);
        out.WriteU32(t.high);
    }
    out.WriteU32(data.sizeHigh);
    out.WriteU32(data.sizeLow);
}

AttributeData ReadAttributeData(ByteReader& in) {
    AttributeData data;
    data.attributes = in.ReadU32();
    for (FileTime* t : {&data.creation, &data.lastAccess, &data.lastWrite}) {
        t->low = in.ReadU32();
        t->high = in.ReadU32();
    }
    data.sizeHigh = in.ReadU32();
    data.sizeLow = in.ReadU32();
    return data;
}

DosDateTime ReadDosDateTime(ByteReader& in) {
    DosDateTime t;
    t.date = in.ReadU16();
    t.time = in.ReadU16();
    return t;
}

// Example: the name "ab" adds 4 bytes to the fixed size.
uint64_t NameSubRecordSize(const EntryRecord& record) { return kNameSubRecordFixedSize + 2 * static_cast<uint64_t>(record.name.size()); }

// The name sub-record's payload; `in` covers exactly that payload.
void ReadNamePayload(ByteReader& in, EntryRecord& record) {
    const size_t payloadSize = in.Remaining();
    record.id = in.ReadU64();
    record.parentId = in.ReadU64();
    record.dataOffset = in.ReadU64();
    const uint32_t nameBytes = in.ReadU32();
    // The name length must be even, and the payload must be exactly the fixed fields plus the
    // name, so the name cannot reach past its payload. This is checked before Take.
    if (nameBytes % 2 != 0 || payloadSize != kNamePayloadFixedSize + static_cast<uint64_t>(nameBytes)) {
        ThrowFormatError(FormatReason::kSubRecord);
    }
    const uint8_t* name = in.Take(nameBytes);
    record.name.resize(nameBytes / 2);
    for (size_t i = 0; i < record.name.size(); ++i) record.name[i] = static_cast<char16_t>(LoadLittleEndian16(name + 2 * i));
    record.size = in.ReadU64();
    record.creation = ReadDosDateTime(in);
    record.lastAccess = ReadDosDateTime(in);
    record.lastWrite = ReadDosDateTime(in);
    // Attribute bits outside kAttributeMask are dropped on reading, just as they are on writing.
    record.attributes = in.ReadU32() & kAttributeMask;
    in.Skip(4);  // reserved
}

// One record; `in` covers exactly the record's bytes after its size field.
EntryRecord ReadRecordBody(ByteReader& in) {
    EntryRecord record;
    bool haveName = false;
    for (;;) {
        const uint32_t size = in.ReadU32();
        const uint16_t type = in.ReadU16();
        // The subtraction is done only once size is at least the header size, so it cannot wrap;
        // the comparison keeps Take inside the record.
        if (size < kSubRecordHeaderSize || size - kSubRecordHeaderSize > in.Remaining()) ThrowFormatError(FormatReason::kSubRecord);
        const size_t payloadSize = size - kSubRecordHeaderSize;
        // Each payload gets its own reader, so what is read for one sub-record comes only from its
        // own bytes.
        ByteReader payload(in.Take(payloadSize), payloadSize);
        switch (type) {
            case SubRecordType::kName:
                if (haveName) ThrowFormatError(FormatReason::kSubRecord);
                ReadNamePayload(payload, record);
                haveName = true;
                break;
            case SubRecordType::kAttribute:
                // Fixed-size sub-records must have their exact size, and each may appear at most
                // once.
                if (payloadSize != kAttributePayloadSize || record.attributeData) ThrowFormatError(FormatReason::kSubRecord);
                record.attributeData = ReadAttributeData(payload);
                break;
            case SubRecordType::kStoredLength:
                if (payloadSize != 8 || record.storedLength) ThrowFormatError(FormatReason::kSubRecord);
                record.storedLength = payload.ReadU64();
                break;
            case SubRecordType::kPermissions:
                if (payloadSize != kPermissionsPayloadSize || record.permissions) ThrowFormatError(FormatReason::kSubRecord);
                record.permissions = payload.ReadU32() & kPermissionMask;
                break;
            case SubRecordType::kEnd:
                // The end sub-record must be the record's last bytes, and a record needs a name
                // sub-record with a non-zero id.
                if (in.Remaining() != 0 || !haveName || record.id == 0) ThrowFormatError(FormatReason::kRecordEnd);
                return record;
            default:
                // An unknown type's payload has already been taken by its size, so reading goes on
                // at the next sub-record.
                break;  // a sub-record this reader does not use
        }
    }
}

}  // namespace

uint64_t RecordSize(const EntryRecord& record, bool compressed) {
    // This sum must match exactly the bytes AppendEntryRecord writes for the same record and flag.
    // Example: an uncompressed record with no attribute data or permissions is the size field, the
    // name sub-record and the end sub-record.
    return kRecordSizeFieldSize + NameSubRecordSize(record) + (record.attributeData ? kAttributeSubRecordSize : 0) +
           (compressed ? kStoredLengthSubRecordSize : 0) + (record.permissions ? kPermissionsSubRecordSize : 0) +
           kEndSubRecordSize;
}

void AppendEntryRecord(ByteWriter& out, const EntryRecord& record, bool compressed) {
    const uint64_t recordSize = RecordSize(record, compressed);
    // A record over 32 bits cannot be stored in the size field and is treated as an internal
    // error.
    if (recordSize > UINT32_MAX) throw UOZFile::InternalError;
    out.WriteU32(static_cast<uint32_t>(recordSize));

    WriteSubRecordHeader(out, NameSubRecordSize(record), SubRecordType::kName);
    out.WriteU64(record.id);
    out.WriteU64(record.parentId);
    out.WriteU64(record.dataOffset);
    // The byte length of the name is two per UTF-16 unit, which matches the even-length check on
    // reading.
    out.WriteU32(static_cast<uint32_t>(record.name.size() * 2));
    for (char16_t c : record.name) out.WriteU16(static_cast<uint16_t>(c));
    out.WriteU64(record.size);
    for (const DosDateTime& t : {record.creation, record.lastAccess, record.lastWrite}) {
        out.WriteU16(t.date);
        out.WriteU16(t.time);
    }
    out.WriteU32(record.attributes & kAttributeMask);
    out.WriteU32(0);  // reserved

    if (record.attributeData) {
        WriteSubRecordHeader(out, kAttributeSubRecordSize, SubRecordType::kAttribute);
        WriteAttributeData(out, *record.attributeData);
    }
    if (compressed) {
        WriteSubRecordHeader(out, kStoredLengthSubRecordSize, SubRecordType::kStoredLength);
        // A compressed record always gets a stored-length sub-record, written as 0 when no length
        // was set.
        out.WriteU64(record.storedLength.value_or(0));
    }
    if (record.permissions) {
        WriteSubRecordHeader(out, kPermissionsSubRecordSize, SubRecordType::kPermissions);
        out.WriteU32(*record.permissions & kPermissionMask);
    }
    WriteSubRecordHeader(out, kEndSubRecordSize, SubRecordType::kEnd);
}

std::vector<EntryRecord> ParseIndex(const uint8_t* data, size_t indexLength) {
    std::vector<EntryRecord> records;
    std::unordered_set<uint64_t> ids;
    ByteReader in(data, indexLength);
    while (in.Remaining() != 0) {
        const uint32_t recordSize = in.ReadU32();
        // As with sub-records, the subtraction is guarded by the first test, and the second keeps
        // the body within the index.
        if (recordSize < kRecordSizeFieldSize || recordSize - kRecordSizeFieldSize > in.Remaining()) {
            ThrowFormatError(FormatReason::kRecordSize);
        }
        const size_t bodySize = recordSize - kRecordSizeFieldSize;
        ByteReader body(in.Take(bodySize), bodySize);
        EntryRecord record = ReadRecordBody(body);
        // Ids must be unique across the whole index; a parent id is not checked against them here.
        if (!ids.insert(record.id).second) ThrowFormatError(FormatReason::kDuplicateId);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace SLTDLibV2
