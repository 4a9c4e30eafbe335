// Listing and testing legacy containers made by the tests' own builder: entries with their
// 8-bit paths, sizes and attribute data; refusals with their result pairs; the test's
// notifications and its cancellation.
#include <gtest/gtest.h>

#include "cipher/create_crypter.h"
#include "engine/container_listing.h"
#include "legacy/legacy_container_listing.h"
#include "legacy/legacy_engine_api.h"
#include "legacy_container_oracle.h"
#include "legacy_fixture.h"
#include "legacy_recorder.h"

namespace {

using namespace LegacyTest;
using SLTDLibV1::LegacyEntryTestFailure;
using SLTDLibV1::LegacyListedEntry;

// A folder "表" holding "ソ.txt" and a subfolder "暗号" with a file, and two top-level files.
LegacyBuilder Sample() {
    // Sample() is shared by every test in this file, so expected tables and indices here depend on
    // the entry order set below.
    LegacyBuilder b;
    // The password mixes a double-byte character, a blank and lowercase letters, so the later
    // password cases can change only the letter case or pass just the trailing "pw" and still be
    // refused.
    b.password = "\x95\x5C pw";
    // Entry takes id, parent id, folder flag, stored name and contents, as the expected listing
    // table confirms. Ids ascend and each parent comes before its children; the reader tests
    // refuse containers that break either rule.
    b.entries = {
        Entry(1, 0, true, kHyou.ansi),
        Entry(2, 1, false, kSo.ansi + ".txt", Pattern(40, 2)),
        Entry(3, 1, true, kAngou.ansi),
        Entry(4, 3, false, "deep.bin", Pattern(33000, 4)),
        Entry(5, 0, false, "top.bin", Pattern(17, 5)),
        Entry(6, 0, false, "empty"),
    };
    // Index 4 is id 5, "top.bin"; the expected table shows every other file listed with 0x20 and
    // every folder with 0.
    b.entries[4].attributes = 0x21;  // read-only, archive
    return b;
}

// Each test gets its own TempFolder. Write stores raw bytes under an ASCII name there and returns
// the Name, whose ansi form feeds the legacy calls and whose wide form feeds the current engine's
// calls.
class LegacyListingTest : public ::testing::Test {
protected:
    Name Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const Name path = folder.Join(Ascii(name));
        WriteBytes(path, bytes);
        return path;
    }
    TempFolder folder;
};

TEST_F(LegacyListingTest, ListsEveryEntryWithItsPathSizeAndAttributes) {
    const LegacyBuilder sample = Sample();
    const Name path = Write("c.lock", sample.Build());
    std::vector<LegacyListedEntry> entries;
    // ListContainer returns 0 on success; on failure GetLast() is streamed so the stored result
    // pair and text show up in the failure message.
    ASSERT_EQ(SLTDLibV1::ListContainer(path.ansi.c_str(), sample.password.c_str(), entries), 0) << GetLast();
    // A successful listing leaves the last result at its default: no kind, no code, no text.
    EXPECT_EQ(GetLast(), LastResult{});

    // Listed paths are each entry's name joined to its parents' names with this separator. For id
    // 4 the chain is 4 to 3 to 1, giving kHyou, sep, kAngou, sep, "deep.bin".
    const std::string sep = AnsiSeparator();
    const struct {
        uint64_t id, parentId;
        bool folder;
        std::string path;
        uint64_t size;
        uint32_t attributes;
    } expected[] = {
        {1, 0, true, kHyou.ansi, 0, 0},
        {2, 1, false, kHyou.ansi + sep + kSo.ansi + ".txt", 40, 0x20},
        {3, 1, true, kHyou.ansi + sep + kAngou.ansi, 0, 0},
        {4, 3, false, kHyou.ansi + sep + kAngou.ansi + sep + "deep.bin", 33000, 0x20},
        {5, 0, false, "top.bin", 17, 0x21},
        {6, 0, false, "empty", 0, 0x20},
    };
    // Entries come back in container order, so index i lines up with sample.entries[i], which the
    // lastWrite check below relies on.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].id, expected[i].id);
        EXPECT_EQ(entries[i].parentId, expected[i].parentId);
        EXPECT_EQ(entries[i].isFolder, expected[i].folder);
        EXPECT_EQ(entries[i].path, expected[i].path);
        EXPECT_EQ(entries[i].size, expected[i].size);
        EXPECT_EQ(entries[i].attributes.attributes, expected[i].attributes);
        // Only files are compared on last-write time; folders are checked for attributes only.
        if (!expected[i].folder) {
            EXPECT_EQ(entries[i].attributes.lastWrite.Value(), sample.entries[i].lastWrite);
        }
    }
}

// Each refusal leaves the list and the failures empty and stores its pair with the path.
TEST_F(LegacyListingTest, ListingAndTestingRefuseWhatTheyCannotRead) {
    LegacyBuilder otherVersion = Sample();
    // A version field of 2 is refused with code 2, not treated as damage.
    otherVersion.version = 2;
    LegacyBuilder badDescriptor = Sample();
    badDescriptor.corruptDescriptorDigest = true;
    std::vector<uint8_t> truncated = Sample().Build();
    // Dropping the last 16 bytes cuts into the data area, which is reported with the same code 10
    // as a damaged descriptor.
    truncated.erase(truncated.end() - 16, truncated.end());
    // A folder carrying a container's name is refused with code 1, like a file without the magic.
    MakeFolder(folder.Join(Ascii("dir.lock")));
    const std::string right = Sample().password;
    const struct {
        std::string what;
        Name path;
        std::string password;
        LastResult result;  // text: the path, unless a file-system error names it
    } cases[] = {
        {"a wrong password", Write("w.lock", Sample().Build()), "\x95\x5C PW", {1, 6, ""}},
        {"another version", Write("v.lock", otherVersion.Build()), right, {1, 2, ""}},
        {"no magic", Write("t.txt", std::vector<uint8_t>(64, 'x')), right, {1, 1, ""}},
        {"a folder", folder.Join(Ascii("dir.lock")), right, {1, 1, ""}},
        {"a damaged descriptor", Write("d.lock", badDescriptor.Build()), right, {1, 10, ""}},
        {"a truncated data area", Write("s.lock", truncated), right, {1, 10, ""}},
        {"nothing there", folder.Join(Ascii("none.lock")), right, {2, 2, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LastResult expected = c.result;
        // In every case here the stored text is the path that was passed in.
        expected.text = c.path.ansi;
        // The vector starts with one element, so an empty vector afterwards proves the refusal
        // cleared it instead of leaving it alone.
        std::vector<LegacyListedEntry> entries{LegacyListedEntry{}};
        // Kind 1 refusals return their code; the kind 2 case, a missing file, returns -1 instead.
        EXPECT_EQ(SLTDLibV1::ListContainer(c.path.ansi.c_str(), c.password.c_str(), entries),
                  c.result.kind == 1 ? c.result.code : -1);
        EXPECT_EQ(GetLast(), expected);
        EXPECT_TRUE(entries.empty());

        std::vector<LegacyEntryTestFailure> failures;
        // TestContainer must refuse the same inputs with the same return value, the same last
        // result and an empty failure list.
        EXPECT_EQ(SLTDLibV1::TestContainer(c.path.ansi.c_str(), c.password.c_str(), failures),
                  c.result.kind == 1 ? c.result.code : -1);
        EXPECT_EQ(GetLast(), expected);
        EXPECT_TRUE(failures.empty());
    }
}

// The current engine's description of a legacy container, as the tool takes it: the last
// password slot is the legacy engine's, judged and checked by the legacy rules.
TEST_F(LegacyListingTest, DescribedSlotsAreJudgedAndCheckedByTheLegacyRules) {
    // Only a 16-byte key with 16-byte blocks under AES counts as a legacy slot; changing any one
    // of the three fields makes it a non-legacy slot.
    const struct {
        const char* name;
        uint32_t keyLength, blockLength, algorithm;
        bool legacy;
    } ciphers[] = {
        {"AES-128", 16, 16, CipherId::kAes, true},
        {"AES-256", 32, 16, CipherId::kAes, false},
        {"8-byte blocks", 16, 8, CipherId::kAes, false},
        {"Blowfish", 16, 8, CipherId::kBlowfish, false},
        {"Camellia", 16, 16, CipherId::kCamellia, false},
    };
    for (const auto& c : ciphers) {
        SCOPED_TRACE(c.name);
        LegacyBuilder builder = Sample();
        builder.keyLengthField = c.keyLength;
        builder.blockLengthField = c.blockLength;
        builder.algorithmField = c.algorithm;
        SLTDLibV2::ContainerDescription description;
        // DescribeContainer belongs to the current engine and takes the wide path; it must
        // describe every variant with exactly one key slot.
        ASSERT_EQ(SLTDLibV2::DescribeContainer(Write("k.lock", builder.Build()).wide.c_str(), description), 0);
        ASSERT_EQ(description.keySlots.size(), 1u);
        EXPECT_EQ(SLTDLibV1::IsLegacyCipherSlot(description.keySlots[0]), c.legacy);
    }

    // The password checks use the unchanged sample, whose slot is legacy.
    SLTDLibV2::ContainerDescription description;
    ASSERT_EQ(SLTDLibV2::DescribeContainer(Write("c.lock", Sample().Build()).wide.c_str(), description), 0);
    ASSERT_EQ(description.keySlots.size(), 1u);
    // Only the exact bytes open the slot. A change of letter case, the tail "pw" alone, an empty
    // string and a null pointer are all refused.
    const struct {
        const char* name;
        const char* password;
        bool opens;
    } passwords[] = {
        {"the password", "\x95\x5C pw", true},
        {"another letter case", "\x95\x5C PW", false},
        {"a part of it", "pw", false},
        {"empty", "", false},
        {"none", nullptr, false},
    };
    for (const auto& p : passwords) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(SLTDLibV1::LegacyPasswordOpensKeySlot(description.keySlots[0], p.password), p.opens);
    }
}

TEST_F(LegacyListingTest, TestReadsEveryFileAndReportsLikeAnExtraction) {
    const LegacyBuilder sample = Sample();
    const Name path = Write("c.lock", sample.Build());
    LegacyRecorder recorder;
    // The throttle stamps persist between calls. Resetting them makes sure the first progress
    // message, type 14, is not skipped because of an earlier test.
    ResetThrottles();
    std::vector<LegacyEntryTestFailure> failures;
    ASSERT_EQ(SLTDLibV1::TestContainer(path.ansi.c_str(), sample.password.c_str(), failures), 0) << GetLast();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(GetLast(), LastResult{});

    // Leaving out the throttled type 14, the order is 11 once, then one 13 and 15 pair for each of
    // the six entries, folders and the empty file included, then 12 once.
    EXPECT_EQ(recorder.UnthrottledTypes(),
              (std::vector<uint32_t>{11, 13, 15, 13, 15, 13, 15, 13, 15, 13, 15, 13, 15, 12}));
    // Total is 40 + 33000 + 17 = 33057; folders and the empty file add nothing.
    const uint64_t total = 40 + 33000 + 17;
    const Seen begin = recorder.OfType(11).at(0);
    EXPECT_EQ(begin.containerPath, path.ansi);
    EXPECT_EQ(begin.totalSize, total);
    EXPECT_EQ(begin.totalDone, 0u);
    const std::vector<Seen> starts = recorder.OfType(13);
    const std::vector<Seen> ends = recorder.OfType(15);
    // There is one start for every entry, not just for files.
    ASSERT_EQ(starts.size(), sample.entries.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        // Item begin carries the stored name; item end has read exactly the file's size.
        EXPECT_EQ(starts[i].itemPath, sample.entries[i].name);
        EXPECT_EQ(starts[i].itemSize, sample.entries[i].contents.size());
        EXPECT_EQ(starts[i].itemDone, 0u);
        EXPECT_EQ(ends[i].itemDone, sample.entries[i].contents.size());
    }
    EXPECT_EQ(ends.back().totalDone, total);
    // The job-end message, type 12, reports success as 1.
    EXPECT_EQ(recorder.OfType(12).at(0).success, 1);
    // The first progress message of the test is always sent.
    EXPECT_FALSE(recorder.OfType(14).empty());
}

TEST_F(LegacyListingTest, ANonZeroAnswerCancelsTheTest) {
    const LegacyBuilder sample = Sample();
    const Name path = Write("c.lock", sample.Build());
    // A nonzero answer is tried at the job begin (11), at the first item start (13) and at the
    // first item end (15).
    for (uint32_t type : {11u, 13u, 15u}) {
        SCOPED_TRACE(type);
        LegacyRecorder recorder;
        recorder.answers[type] = 1;
        std::vector<LegacyEntryTestFailure> failures;
        // Cancelling returns 12 and stores that code together with the container path.
        EXPECT_EQ(SLTDLibV1::TestContainer(path.ansi.c_str(), sample.password.c_str(), failures), 12);
        EXPECT_EQ(GetLast(), (LastResult{1, 12, path.ansi}));
        EXPECT_TRUE(failures.empty());
        // The end message is still sent after a cancel, now with success 0.
        EXPECT_EQ(recorder.OfType(12).at(0).success, 0);
        // Exactly one message of the answered type arrives, so the test stops at the first nonzero
        // answer.
        EXPECT_EQ(recorder.OfType(type).size(), 1u);
    }
}

}  // namespace
