/*
 * Checks how an entry record is laid out as bytes and read back from an index. A record is a
 * 4-byte size followed by sub-records, each a 4-byte size that counts its own 6-byte header, a
 * 2-byte type and a payload, and it closes with an end sub-record of type 0xFFFF. SampleRecord and
 * Serialize drive the writer, whose output is compared offset by offset and round-tripped through
 * ParseIndex. SubRecord, NamePayload and Record build bytes by hand, apart from the writer, so the
 * parser can be fed records the writer never makes, with size fields pushed off by their adjust
 * arguments. The permission tests also check that the permissions sub-record sits where a reader
 * that skips by size fields still sees the record it knew.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/byte_writer.h"
#include "engine/container_format.h"
#include "engine/entry_record.h"
#include "tests/engine/container_test_support.h"

using namespace SLTDLibV2;
using namespace ContainerTest;

namespace {

// The attribute sub-record keeps the full 0x2021, as the layout test reads back at offset 82,
// while the name sub-record's attributes come from the separate field set in SampleRecord.
AttributeData SampleAttributes() {
    AttributeData a;
    a.attributes = 0x2021;  // archive, read-only, and a bit the name record masks away
    a.creation = FileTime::FromValue(0x01D0000011112222ull);
    a.lastAccess = FileTime::FromValue(0x01D0000033334444ull);
    a.lastWrite = FileTime::FromValue(0x01D0000055556666ull);
    a.SetSize(0x0000000700000009ull);
    return a;
}

// Parent is 1 for any id above 1 and 0 for id 1, and the data offset is 0x1000 + id, so id 3 gives
// parent 1 and offset 0x1003, as the layout test expects.
EntryRecord SampleRecord(uint64_t id, std::u16string name) {
    EntryRecord r;
    r.id = id;
    r.parentId = id > 1 ? 1 : 0;
    r.dataOffset = 0x1000 + id;
    r.name = std::move(name);
    r.size = 0x0000000700000009ull;
    r.creation = {0x5821, 0x1111};
    r.lastAccess = {0x5822, 0x2222};
    r.lastWrite = {0x5823, 0x3333};
    r.attributes = 0x21;
    r.attributeData = SampleAttributes();
    return r;
}

// Writes the records back to back into one buffer, the way an index holds them, all with the same
// compressed choice.
Bytes Serialize(const std::vector<EntryRecord>& records, bool compressed) {
    Bytes out;
    ByteWriter writer(out);
    for (const EntryRecord& r : records) AppendEntryRecord(writer, r, compressed);
    return out;
}

// Hand-made records for the parser, independent of the writer.
Bytes SubRecord(uint16_t type, const Bytes& payload, int64_t sizeAdjust = 0) {
    Bytes out;
    // The size field counts the 6-byte header plus the payload; sizeAdjust moves it off the true
    // length so damaged cases can claim too little, too much, or a huge value (0xFFFFFFF0 on an
    // empty payload gives 0xFFFFFFF6).
    Put(out, static_cast<uint64_t>(6 + static_cast<int64_t>(payload.size()) + sizeAdjust), 4);
    Put(out, type, 2);
    Append(out, payload);
    return out;
}

// Builds the name payload in the writer's order: id, parent and data offset as 8-byte words, the
// name's byte length, the UTF-16 name, the 8-byte size, six time words, attributes and a trailing
// zero word, 56 fixed bytes plus the name.
Bytes NamePayload(uint64_t id, const std::u16string& name, int64_t nameLengthAdjust = 0) {
    Bytes p;
    Put(p, id, 8);
    Put(p, 0, 8);       // parent
    Put(p, 0x200, 8);   // data offset
    // The length is in bytes, twice the character count; nameLengthAdjust makes it odd, longer
    // than the name, or huge without changing the name bytes that follow.
    Put(p, static_cast<uint64_t>(2 * static_cast<int64_t>(name.size()) + nameLengthAdjust), 4);
    PutText(p, name);
    Put(p, 5, 8);  // size
    // Words 0x1000 to 0x1005 come back as the creation, last-access and last-write pairs, in that
    // order.
    for (int i = 0; i < 6; ++i) Put(p, 0x1000 + i, 2);
    Put(p, 0xFF, 4);  // attributes, masked on the way in
    Put(p, 0, 4);
    return p;
}

// The record size counts its own 4-byte field plus all sub-records; sizeAdjust forges sizes such
// as 3 (adjust -1 with no sub-records) or one byte past the index end.
Bytes Record(std::initializer_list<Bytes> subRecords, int64_t sizeAdjust = 0) {
    Bytes body;
    for (const Bytes& s : subRecords) Append(body, s);
    Bytes out;
    Put(out, static_cast<uint64_t>(4 + static_cast<int64_t>(body.size()) + sizeAdjust), 4);
    Append(out, body);
    return out;
}

Bytes EndSub() { return SubRecord(0xFFFF, {}); }
Bytes NameSub(uint64_t id, const std::u16string& name = u"n.txt") { return SubRecord(0x1101, NamePayload(id, name)); }
Bytes AttributeSub(size_t payloadLength = 36) { return SubRecord(0x1102, Iota(payloadLength, 1)); }
// width sets how many bytes the bits fill, so widths 3 and 8 give the payloads the damaged-index
// test rejects, while the default 4 is the width the parser accepts.
Bytes PermissionsSub(uint64_t bits, int width = 4) {
    Bytes payload;
    Put(payload, bits, width);
    return SubRecord(0x1180, payload);
}

// The record's sub-records as a reader that follows only the size fields sees them:
// (type, whole sub-record bytes), the end sub-record included.
std::vector<std::pair<uint16_t, Bytes>> SubRecordsOf(const Bytes& record) {
    std::vector<std::pair<uint16_t, Bytes>> subRecords;
    // Starts after the record's 4-byte size and steps by each sub-record's own size; a size below
    // the 6-byte header or one running past the record ends the walk before anything is read out
    // of bounds.
    for (size_t at = 4; at < record.size();) {
        const size_t size = static_cast<size_t>(Get(record, at, 4));
        if (size < 6 || at + size > record.size()) break;
        subRecords.emplace_back(static_cast<uint16_t>(Get(record, at + 4, 2)),
                                Bytes(record.begin() + static_cast<ptrdiff_t>(at), record.begin() + static_cast<ptrdiff_t>(at + size)));
        at += size;
    }
    return subRecords;
}

// Parses the whole buffer, trailing bytes included, and yields the file error ParseIndex raises so
// cases can be compared with kFormatError.
std::optional<int> ParseError(const Bytes& index) {
    return ThrownFileError([&] { ParseIndex(index.data(), index.size()); });
}

}  // namespace

// Name sub-record at 4 (72 bytes), attributes at 76 (6 + 36 = 42), end at 118 (6), so 4 + 72 + 42
// + 6 = 124. The middle character U+65E5 is stored low byte first, as E5 65.
TEST(EntryRecord, LayoutOfAFiveCharacterNameRecord) {
    const EntryRecord record = SampleRecord(3, u"a\u65E5c.d");
    ASSERT_EQ(RecordSize(record, false), 124u);
    const Bytes b = Serialize({record}, false);
    ASSERT_EQ(b.size(), 124u);

    EXPECT_EQ(Get(b, 0, 4), 124u);
    EXPECT_EQ(Get(b, 4, 4), 72u);  // name sub-record: 62 + 2 * 5
    EXPECT_EQ(Get(b, 8, 2), 0x1101u);
    EXPECT_EQ(Get(b, 10, 8), 3u);
    EXPECT_EQ(Get(b, 18, 8), 1u);
    EXPECT_EQ(Get(b, 26, 8), 0x1003u);
    EXPECT_EQ(Get(b, 34, 4), 10u);
    EXPECT_EQ(Bytes(b.begin() + 38, b.begin() + 48), (Bytes{'a', 0, 0xE5, 0x65, 'c', 0, '.', 0, 'd', 0}));
    EXPECT_EQ(Get(b, 48, 8), 0x0000000700000009ull);
    // Creation, last-access and last-write pairs follow as six consecutive 16-bit words from
    // offset 56.
    const uint64_t times[] = {0x5821, 0x1111, 0x5822, 0x2222, 0x5823, 0x3333};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Get(b, 56 + 2 * i, 2), times[i]) << i;
    EXPECT_EQ(Get(b, 68, 4), 0x21u);
    EXPECT_EQ(Get(b, 72, 4), 0u);

    // The attribute payload is 36 bytes: attributes, three 8-byte file times, then the two 4-byte
    // size words.
    EXPECT_EQ(Get(b, 76, 4), 42u);
    EXPECT_EQ(Get(b, 80, 2), 0x1102u);
    EXPECT_EQ(Get(b, 82, 4), 0x2021u);
    EXPECT_EQ(Get(b, 86, 8), 0x01D0000011112222ull);
    EXPECT_EQ(Get(b, 94, 8), 0x01D0000033334444ull);
    EXPECT_EQ(Get(b, 102, 8), 0x01D0000055556666ull);
    EXPECT_EQ(Get(b, 110, 4), 7u);  // size, high word first
    EXPECT_EQ(Get(b, 114, 4), 9u);

    EXPECT_EQ(Get(b, 118, 4), 6u);
    EXPECT_EQ(Get(b, 122, 2), 0xFFFFu);
}

TEST(EntryRecord, RecordSizesAndCompressedLayout) {
    // Apart from the name, an uncompressed record is 4 + 62 + 42 + 6 = 114 bytes plus two per
    // character; compressed adds a 14-byte stored-length sub-record (6-byte header, 8-byte value),
    // giving 128.
    for (size_t n : {0u, 1u, 5u, 260u}) {
        EntryRecord record = SampleRecord(1, std::u16string(n, u'x'));
        EXPECT_EQ(RecordSize(record, false), 114 + 2 * n) << n;
        EXPECT_EQ(RecordSize(record, true), 128 + 2 * n) << n;
        EXPECT_EQ(Serialize({record}, false).size(), 114 + 2 * n) << n;
        EXPECT_EQ(Serialize({record}, true).size(), 128 + 2 * n) << n;
    }
    EntryRecord record = SampleRecord(1, u"abcde");
    // A value above 32 bits checks that all eight bytes of the stored length are written.
    record.storedLength = 0x123456789ull;
    const Bytes b = Serialize({record}, true);
    // With a five-character name the stored-length sub-record takes the place of the end
    // sub-record at 118, pushing the end sub-record to 132.
    EXPECT_EQ(Get(b, 118, 4), 14u);
    EXPECT_EQ(Get(b, 122, 2), 0x1103u);
    EXPECT_EQ(Get(b, 124, 8), 0x123456789ull);
    // Six bytes read little-endian: the end sub-record's size 6 in the low four bytes and its type
    // 0xFFFF above them.
    EXPECT_EQ(Get(b, 132, 2 + 4), 0xFFFF00000006ull);

    record.storedLength.reset();
    EXPECT_EQ(Get(Serialize({record}, true), 124, 8), 0u) << "no stored length is written as 0";

    // With every bit set, the name sub-record's attributes field keeps just 0x37.
    record.attributes = 0xFFFFFFFF;
    EXPECT_EQ(Get(Serialize({record}, false), 68, 4), 0x37u) << "attributes are masked";
}

TEST(EntryRecord, IndexRoundTripsAndPaddingIsNotParsed) {
    for (bool compressed : {false, true}) {
        // The third record has an empty name and no attribute data, so the round trip covers a
        // zero-length name and an absent attribute sub-record; compressed records get distinct
        // stored lengths of 77 times their id.
        std::vector<EntryRecord> records = {SampleRecord(1, u"folder"), SampleRecord(2, u"a.txt"),
                                            SampleRecord(3, u"")};
        records[2].attributeData.reset();
        for (EntryRecord& r : records) {
            if (compressed) r.storedLength = 77 * r.id;
        }
        Bytes index = Serialize(records, compressed);
        const size_t indexLength = index.size();
        // ParseIndex is given the serialized length, so the 15 zero bytes beyond it must not be
        // taken as another record.
        index.resize(indexLength + 15, 0);  // padding and beyond
        EXPECT_EQ(ParseIndex(index.data(), indexLength), records) << compressed;
    }

    // The worked example: one 124-byte record padded to 128.
    Bytes one = Serialize({SampleRecord(1, u"abcde")}, false);
    ASSERT_EQ(one.size(), 124u);
    one.resize(128, 0);
    const auto parsed = ParseIndex(one.data(), 124);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].name, u"abcde");
    // Over all 128 bytes the four zero padding bytes read as a record of size 0.
    EXPECT_EQ(ParseError(one), kFormatError) << "the padding is not a record";
    EXPECT_TRUE(ParseIndex(one.data(), 0).empty());
}

TEST(EntryRecord, HandMadeRecordIsReadFieldByField) {
    // An unknown type 0x1234 sits between known sub-records and must be passed over. The attribute
    // payload counts up from 1, so its first word reads 0x04030201 and the low size word, bytes 33
    // to 36, reads 0x24232221.
    const Bytes index = Record({NameSub(9, u"x"), SubRecord(0x1234, {1, 2, 3}), AttributeSub(),
                                SubRecord(0x1103, {8, 0, 0, 0, 0, 0, 0, 0}), EndSub()});
    const auto records = ParseIndex(index.data(), index.size());
    ASSERT_EQ(records.size(), 1u);
    const EntryRecord& r = records[0];
    EXPECT_EQ(r.id, 9u);
    EXPECT_EQ(r.parentId, 0u);
    EXPECT_EQ(r.dataOffset, 0x200u);
    EXPECT_EQ(r.name, u"x");
    EXPECT_EQ(r.size, 5u);
    EXPECT_EQ(r.creation, (DosDateTime{0x1000, 0x1001}));
    EXPECT_EQ(r.lastAccess, (DosDateTime{0x1002, 0x1003}));
    EXPECT_EQ(r.lastWrite, (DosDateTime{0x1004, 0x1005}));
    // The 0xFF written by NamePayload comes back masked to 0x37.
    EXPECT_EQ(r.attributes, 0x37u);
    ASSERT_TRUE(r.attributeData.has_value());
    EXPECT_EQ(r.attributeData->attributes, 0x04030201u);
    EXPECT_EQ(r.attributeData->sizeLow, 0x24232221u);
    EXPECT_EQ(r.storedLength, 8u);

    // Without attribute or stored-length sub-records both stay empty.
    const Bytes bare = Record({NameSub(1), EndSub()});
    const auto bareRecords = ParseIndex(bare.data(), bare.size());
    ASSERT_EQ(bareRecords.size(), 1u);
    EXPECT_FALSE(bareRecords[0].attributeData.has_value());
    EXPECT_FALSE(bareRecords[0].storedLength.has_value());
}

TEST(EntryRecord, DamagedIndexesAreFormatErrors) {
    // Each case below changes this sound record, or one built like it, in one respect, and each
    // must raise kFormatError instead of yielding records.
    const Bytes good = Record({NameSub(1), AttributeSub(), EndSub()});
    Bytes truncated = good;
    truncated.resize(good.size() - 1);
    Bytes trailing = good;
    trailing.insert(trailing.end(), {0, 0, 0});
    Bytes twoRecordsSameId = good;
    Append(twoRecordsSameId, good);

    struct Case {
        const char* name;
        Bytes index;
    };
    const Case cases[] = {
        {"truncated record", truncated},
        {"bytes after the last record", trailing},
        {"record size 0", Bytes{0, 0, 0, 0}},
        {"record size 3", Record({}, -1)},
        {"record size 4 (no sub-records)", Record({})},
        {"record size beyond the index", Record({NameSub(1), EndSub()}, +1)},
        {"record size huge", Record({NameSub(1), EndSub()}, 0xFFFFFFF0)},
        {"sub-record overruns the record", Record({NameSub(1), SubRecord(0x1234, {1, 2}, +3), EndSub()})},
        {"sub-record size huge", Record({NameSub(1), SubRecord(0x1234, {}, 0xFFFFFFF0), EndSub()})},
        {"sub-record size below 6", Record({NameSub(1), SubRecord(0x1234, {}, -1), EndSub()})},
        {"sub-record header cut by the record end", Record({NameSub(1), Bytes{6, 0, 0}})},
        {"no end sub-record", Record({NameSub(1), AttributeSub()})},
        {"bytes after the end sub-record", Record({NameSub(1), EndSub(), Bytes{0, 0, 0, 0, 0, 0}})},
        {"end sub-record with payload longer than the record", Record({NameSub(1), SubRecord(0xFFFF, {}, 2)})},
        {"duplicate id", twoRecordsSameId},
        {"zero id", Record({NameSub(0), EndSub()})},
        {"missing name sub-record", Record({AttributeSub(), EndSub()})},
        {"two name sub-records", Record({NameSub(1), NameSub(2), EndSub()})},
        {"odd name length", Record({SubRecord(0x1101, NamePayload(1, u"ab", -1)), EndSub()})},
        {"name length beyond its payload", Record({SubRecord(0x1101, NamePayload(1, u"ab", +2)), EndSub()})},
        {"name length huge", Record({SubRecord(0x1101, NamePayload(1, u"ab", 0xFFFFFF00)), EndSub()})},
        {"name payload too long", Record({SubRecord(0x1101, [] { Bytes p = NamePayload(1, u"ab"); p.push_back(0); return p; }()), EndSub()})},
        {"name payload shorter than its fixed part", Record({SubRecord(0x1101, Iota(20, 1)), EndSub()})},
        {"attribute payload 35", Record({NameSub(1), AttributeSub(35), EndSub()})},
        {"attribute payload 37", Record({NameSub(1), AttributeSub(37), EndSub()})},
        {"two attribute sub-records", Record({NameSub(1), AttributeSub(), AttributeSub(), EndSub()})},
        {"stored length payload 4", Record({NameSub(1), SubRecord(0x1103, {1, 2, 3, 4}), EndSub()})},
        {"permissions payload 3", Record({NameSub(1), PermissionsSub(0644, 3), EndSub()})},
        {"permissions payload 8", Record({NameSub(1), PermissionsSub(0644, 8), EndSub()})},
        {"two permissions sub-records", Record({NameSub(1), PermissionsSub(0600), PermissionsSub(0644), EndSub()})},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseError(c.index), kFormatError) << c.name;
    EXPECT_EQ(ParseIndex(good.data(), good.size()).size(), 1u) << "the base of the damaged cases is sound";
}

// Unknown types are passed over whether they come before the name sub-record, carry 100 bytes, or
// have no payload at all.
TEST(EntryRecord, UnknownSubRecordsAreIgnored) {
    const Bytes index = Record({SubRecord(0x2000, Iota(100, 0)), NameSub(4, u"kept"), SubRecord(0x0001, {}),
                                EndSub()});
    const auto records = ParseIndex(index.data(), index.size());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, 4u);
    EXPECT_EQ(records[0].name, u"kept");
}

// Nine bit patterns, among them 0 and the sticky bit in 01777, in both layouts; each adds a
// 10-byte sub-record of 6-byte header and 4-byte value.
TEST(EntryRecord, PermissionBitsRoundTripInTheirOwnSubRecord) {
    for (bool compressed : {false, true}) {
        for (uint32_t bits : {0600u, 0644u, 0700u, 0755u, 0750u, 0400u, 0500u, 0u, 01777u}) {
            EntryRecord record = SampleRecord(2, u"key");
            if (compressed) record.storedLength = 40;
            record.permissions = bits;
            const Bytes b = Serialize({record}, compressed);
            // The three-character name gives a base without permissions of 114 + 6 = 120
            // uncompressed and 128 + 6 = 134 compressed.
            const uint64_t base = (compressed ? 128u : 114u) + 2 * 3;
            ASSERT_EQ(b.size(), base + 10) << bits;
            EXPECT_EQ(RecordSize(record, compressed), base + 10) << bits;
            EXPECT_EQ(Get(b, 0, 4), base + 10);
            // Last before the end sub-record: size 10, its type, the bits as a 32-bit word.
            const size_t at = static_cast<size_t>(base) - 6;
            // base already counts the 6-byte end sub-record, so the permissions sub-record starts
            // 6 bytes before it: uncompressed it spans 114 to 123, and the end sub-record follows
            // at 124.
            EXPECT_EQ(Get(b, at, 4), 10u);
            EXPECT_EQ(Get(b, at + 4, 2), 0x1180u);
            EXPECT_EQ(Get(b, at + 6, 4), bits) << bits;
            EXPECT_EQ(Get(b, at + 10, 6), 0xFFFF00000006ull);

            const auto parsed = ParseIndex(b.data(), b.size());
            ASSERT_EQ(parsed.size(), 1u);
            EXPECT_EQ(parsed[0], record) << compressed << " " << bits;
        }
    }
}

// For the four-character name the permissions sub-record starts at 114 + 8 - 6 = 116, so its value
// lies at 122.
TEST(EntryRecord, SetIdBitsAreNeitherWrittenNorRead) {
    EntryRecord record = SampleRecord(1, u"tool");
    record.permissions = 06755;
    EXPECT_EQ(Get(Serialize({record}, false), 122, 4), 0755u) << "set-user-id and set-group-id dropped when written";

    // Every bit set in the stored word checks which bits the parser keeps.
    const Bytes index = Record({NameSub(1), PermissionsSub(0xFFFFFFFF), EndSub()});
    const auto parsed = ParseIndex(index.data(), index.size());
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].permissions, 01777u) << "only the permission bits and the sticky bit are taken";

    const Bytes without = Record({NameSub(1), AttributeSub(), EndSub()});
    EXPECT_FALSE(ParseIndex(without.data(), without.size())[0].permissions.has_value());
}

// A reader that knows only the name, attribute and stored-length sub-records follows the size
// fields past the permissions sub-record: taking it out leaves byte for byte the record such a
// reader has always read.
TEST(EntryRecord, ReadersThatDoNotKnowPermissionsSeeTheRecordTheyKnew) {
    // The same record is written with and without permissions 0600; from the first, the name,
    // attribute, stored-length and end sub-records are kept, behind a fresh size field, and must
    // equal the second byte for byte.
    for (bool compressed : {false, true}) {
        EntryRecord record = SampleRecord(5, u"private");
        if (compressed) record.storedLength = 99;
        EntryRecord withoutPermissions = record;
        record.permissions = 0600;
        const Bytes with = Serialize({record}, compressed);

        Bytes known;
        for (const auto& [type, bytes] : SubRecordsOf(with)) {
            if (type == 0x1101 || type == 0x1102 || type == 0x1103 || type == 0xFFFF) Append(known, bytes);
        }
        Bytes seenByOlderReader;
        // The 4 counts the record's own size field, as in Record.
        Put(seenByOlderReader, 4 + known.size(), 4);
        Append(seenByOlderReader, known);
        EXPECT_EQ(seenByOlderReader, Serialize({withoutPermissions}, compressed)) << compressed;
    }

    // And this reader skips types it does not know around the permissions sub-record.
    const Bytes index = Record({NameSub(7, u"k"), SubRecord(0x1181, Iota(3, 0)), PermissionsSub(0750),
                                SubRecord(0x7FFF, {}), EndSub()});
    const auto parsed = ParseIndex(index.data(), index.size());
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].name, u"k");
    EXPECT_EQ(parsed[0].permissions, 0750u);
}
