/*
 * Writes and reads the flat entry records of a legacy index. Each record starts with its own total
 * size, including the 4-byte size field. After that come id, parent id, kind byte, name and zero
 * byte, and for a file the data offset and 36 bytes of attribute data. The parser checks each
 * stated size against the record's kind and name length before trusting its fields.
 */
#include "legacy/legacy_entry_record.h"

#include <cstring>

#include "engine/byte_reader.h"
#include "legacy/legacy_errors.h"
#include "legacy/legacy_format.h"
#include "engine/format_error.h"

namespace SLTDLibV1 {

using namespace LegacyFormat;

uint32_t LegacyEntryRecord::Size() const {
    // For example, a folder named "abc" takes 22 + 3 = 25 bytes and a file with that name 69.
    return static_cast<uint32_t>((isFolder ? kFolderRecordFixedSize : kFileRecordFixedSize) + name.size());
}

void AppendLegacyEntryRecord(SLTDLibV2::ByteWriter& out, const LegacyEntryRecord& record) {
    out.WriteU32(record.Size());
    out.WriteU64(record.id);
    out.WriteU64(record.parentId);
    out.WriteBytes(&(record.isFolder ? kKindFolder : kKindFile), 1);
    out.WriteBytes(record.name.data(), record.name.size());
    // The name's terminating zero is counted in the fixed size.
    out.WriteZeros(1);
    if (record.isFolder) return;
    out.WriteU64(record.dataOffset);
    const SLTDLibV2::AttributeData& a = record.attributes;
    out.WriteU32(a.attributes);
    for (const SLTDLibV2::FileTime& time : {a.creation, a.lastAccess, a.lastWrite}) {
        out.WriteU32(time.low);
        out.WriteU32(time.high);
    }
    // The high half of the size is written before the low half, and the parser reads them in the
    // same order.
    out.WriteU32(a.sizeHigh);
    out.WriteU32(a.sizeLow);
}

std::vector<LegacyEntryRecord> ParseLegacyIndex(const uint8_t* index, size_t indexLength) {
    std::vector<LegacyEntryRecord> records;
    SLTDLibV2::ByteReader in(index, indexLength);
    while (in.Remaining() > 0) {
        const uint32_t size = in.ReadU32();
        // Because the size includes its own 4 bytes, size - 4 is the rest of the record. The
        // minimum of 22 keeps that subtraction from wrapping, and comparing it with Remaining
        // keeps Take inside the index.
        if (size < kFolderRecordFixedSize || size - 4 > in.Remaining()) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kRecordSize);
        // The body reader covers this record only, so its reads cannot reach the next record.
        SLTDLibV2::ByteReader body(in.Take(size - 4), size - 4);
        LegacyEntryRecord record;
        record.id = body.ReadU64();
        record.parentId = body.ReadU64();
        uint8_t kind = 0;
        body.ReadBytes(&kind, 1);
        if (kind != kKindFile && kind != kKindFolder) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kEntryKind);
        record.isFolder = kind == kKindFolder;

        // Take(0) yields the current position without advancing.
        const auto* name = body.Take(0);
        // Searching only the body's remaining bytes means the terminator must lie inside this
        // record.
        const void* zero = std::memchr(name, 0, body.Remaining());
        if (zero == nullptr) SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kNameUnterminated);
        const size_t nameLength = static_cast<size_t>(static_cast<const uint8_t*>(zero) - name);
        // An exact size also means the file fields fit the body: for a file, 17 + (n + 1) + 44 =
        // 62 + n = size - 4. For example, a file record of size 70 must have a 4-byte name.
        if (size != (record.isFolder ? kFolderRecordFixedSize : kFileRecordFixedSize) + nameLength) {
            SLTDLibV2::ThrowFormatError(SLTDLibV2::FormatReason::kRecordSize);
        }
        record.name.assign(reinterpret_cast<const char*>(name), nameLength);
        body.Skip(nameLength + 1);
        if (!record.isFolder) {
            record.dataOffset = body.ReadU64();
            SLTDLibV2::AttributeData& a = record.attributes;
            a.attributes = body.ReadU32();
            for (SLTDLibV2::FileTime* time : {&a.creation, &a.lastAccess, &a.lastWrite}) {
                time->low = body.ReadU32();
                time->high = body.ReadU32();
            }
            a.sizeHigh = body.ReadU32();
            a.sizeLow = body.ReadU32();
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace SLTDLibV1
