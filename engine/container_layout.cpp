/*
 * Works out a new container's layout in two passes over the walked items. The first pass turns
 * each item into an entry record and sums the encoded index length and the file sizes. The second
 * pass hands out data offsets, starting after the chunk directory and the block-padded index.
 */
#include "engine/container_layout.h"

#include "engine/container_format.h"
#include "engine/dos_time.h"
#include "platform/path_separator.h"

namespace SLTDLibV2 {

EntryRecord MakeEntryRecord(const InputItem& item) {
    EntryRecord record;
    record.id = item.id;
    record.parentId = item.parentId;
    record.name = std::u16string(Platform::FinalPathComponent(item.path));
    record.size = item.data.Size();
    record.creation = ToDosDateTime(item.data.creation);
    record.lastAccess = ToDosDateTime(item.data.lastAccess);
    record.lastWrite = ToDosDateTime(item.data.lastWrite);
    // Only the bits the format keeps go into the record's attributes field.
    record.attributes = item.data.attributes & ContainerFormat::kAttributeMask;
    record.attributeData = item.data;
    record.permissions = item.permissions;
    return record;
}

uint64_t StoredLength(const EntryRecord& record, uint32_t blockLength) {
    // Until a compressed stream length is set, the plain size is used; for example, size 5000 with
    // block length 16 takes 5008 bytes.
    return ContainerFormat::RoundUpToBlock(record.storedLength.value_or(record.size), blockLength);
}

ContainerLayout LayOutContainer(const std::vector<InputItem>& items, const std::vector<Chunk>& directory,
                                uint32_t blockLength, bool compressed) {
    ContainerLayout layout;
    layout.records.reserve(items.size());
    for (const InputItem& item : items) {
        layout.records.push_back(MakeEntryRecord(item));
        // The encoded record size depends on whether the container is compressed, so C matches the
        // record form chosen here.
        layout.indexLength += RecordSize(layout.records.back(), compressed);
        layout.totalBytes += layout.records.back().size;
    }
    layout.storedIndexLength = ContainerFormat::RoundUpToBlock(layout.indexLength, blockLength);
    layout.dataAreaOffset = DataAreaOffset(directory);

    // Contents start after the index padded to whole blocks: A plus the rounded C.
    uint64_t offset = layout.ContentsOffset();
    for (EntryRecord& record : layout.records) {
        record.dataOffset = offset;
        offset += StoredLength(record, blockLength);
    }
    // B runs from A to the end of the last padded contents, so it includes the rounded index as
    // well as the files.
    layout.dataAreaLength = offset - layout.dataAreaOffset;
    return layout;
}

}  // namespace SLTDLibV2
