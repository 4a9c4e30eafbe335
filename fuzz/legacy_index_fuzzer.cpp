// The decrypted index of a legacy container, parsed directly: the records it yields must
// write back to exactly the bytes they came from.
#include <algorithm>

#include "engine/byte_writer.h"
#include "engine/oz_file_error.h"
#include "fuzz/fuzz_support.h"
#include "legacy/legacy_entry_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<SLTDLibV1::LegacyEntryRecord> records;
    try {
        records = SLTDLibV1::ParseLegacyIndex(data, size);
    } catch (SLTDLibV2::UOZFile::_tagEroor) {
        return 0;
    }
    std::vector<uint8_t> rewritten;
    SLTDLibV2::ByteWriter out(rewritten);
    for (const auto& record : records) {
        Fuzz::Check(record.name.find('\0') == std::string::npos, "a legacy name holding a zero byte");
        SLTDLibV1::AppendLegacyEntryRecord(out, record);
    }
    Fuzz::Check(rewritten.size() == size && std::equal(rewritten.begin(), rewritten.end(), data),
                "legacy records do not write back to their own bytes");
    return 0;
}
