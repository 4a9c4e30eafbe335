// The decrypted index of a current container, parsed directly: the records it yields must
// write back to bytes that parse to the same records.
#include "engine/byte_writer.h"
#include "engine/entry_name.h"
#include "engine/entry_record.h"
#include "engine/oz_file_error.h"
#include "fuzz/fuzz_support.h"

using namespace SLTDLibV2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<EntryRecord> records;
    try {
        // Input that ParseIndex refuses is simply discarded.
        records = ParseIndex(data, size);
    } catch (UOZFile::_tagEroor) {
        return 0;
    }
    std::vector<uint8_t> rewritten;
    ByteWriter out(rewritten);
    for (const EntryRecord& record : records) {
        Fuzz::Check(record.id != 0, "an entry with id 0");
        // The results are ignored; both rule sets only have to survive any name.
        IsRestorableEntryName(record.name, NameRules::kPosix);
        IsRestorableEntryName(record.name, NameRules::kWindows);
        const size_t before = rewritten.size();
        // The record is written with a stored length only when it has one, and RecordSize must
        // predict exactly the bytes each append adds.
        AppendEntryRecord(out, record, record.storedLength.has_value());
        Fuzz::Check(rewritten.size() - before == RecordSize(record, record.storedLength.has_value()),
                    "a record's size is not what was written");
    }
    std::vector<EntryRecord> again;
    try {
        // Bytes the writer produced must always parse; a refusal here is a finding, not a rejected
        // input.
        again = ParseIndex(rewritten.data(), rewritten.size());
    } catch (UOZFile::_tagEroor) {
        Fuzz::Fail("records written back do not parse");
    }
    Fuzz::Check(again == records, "records written back parse to other records");
    return 0;
}
