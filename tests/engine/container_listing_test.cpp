/*
 * Drives the listing entry points against containers that are built in memory and written to a
 * temporary folder. DescribeContainer reports the version, comment and key slots without a key,
 * and PasswordOpensKeySlot tries a password on one described slot. ListContainer decrypts the
 * index by password or identity key and joins entry names into paths. TestContainer decrypts every
 * entry, reports notices to a scripted recorder and collects the entries that fail. Every outcome
 * is compared as a (kind, code) pair through LastResult.
 */
#include "engine/container_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/container_builder.h"
#include "engine/decrypt_test_support.h"
#include "engine/engine_api.h"
#include "engine/identity_key.h"
#include "engine/progress_records.h"
#include "platform/path_separator.h"

namespace {

using namespace ContainerBuild;
using namespace DecryptTest;
namespace Notify = SLTDLibV2::Notify;

const std::u16string kSep(1, Platform::kPathSeparator);

// Uses the default password "secret" plus one identity slot from ComputeIdentityKey, so both key
// routes open the container. The tree has folders at two levels, a 70000-byte file and an empty
// one: 70005 content bytes in all.
ContainerPlan Sample() {
    ContainerPlan plan;
    plan.comment = u"月次報告";
    plan.identityKeys = {SLTDLibV2::ComputeIdentityKey()};
    plan.entries = {Folder(1, 0, u"資料"), File(2, 1, u"a.txt", "alpha"), Folder(3, 1, u"sub"),
                    File(4, 3, u"b.bin", std::string(70000, 'b')), File(5, 0, u"top.txt", "")};
    return plan;
}

class ContainerListingTest : public ::testing::Test {
protected:
    std::u16string Make(const Bytes& bytes, const std::u16string& name = u"c.lock") {
        const std::u16string path = temp.Join(name);
        WriteBytes(path, bytes);
        return path;
    }

    // Clears what an earlier run delivered and installs the recorder as the callback for this call
    // only, so each check sees the notices of exactly one TestContainer run.
    Result RunTest(const std::u16string& path, const char16_t* password) {
        recorder.delivered.clear();
        SLTDLibV2::SetNotifyCallback(&ScriptedRecorder::Answer, &recorder, kMessage);
        const int32_t returned = SLTDLibV2::TestContainer(path.c_str(), password, false, failures);
        const Result result = LastResult(returned);
        SLTDLibV2::ClearNotifyWindow();
        return result;
    }

    TestSupport::TempFolder temp;
    ScriptedRecorder recorder;
    std::vector<SLTDLibV2::EntryTestFailure> failures;
};

TEST_F(ContainerListingTest, DescribeReadsTheDirectoryWithoutAKey) {
    ContainerPlan plan = Sample();
    plan.compressed = true;
    SLTDLibV2::ContainerDescription description;
    EXPECT_EQ(LastResult(SLTDLibV2::DescribeContainer(Make(BuildContainer(plan)).c_str(), description)), kSucceeded);
    EXPECT_EQ(description.version, 2u);
    EXPECT_TRUE(description.compressed);
    EXPECT_EQ(description.comment, u"月次報告");
    // The password slot comes first with type 0x10 and the identity slot second with type 0x15, in
    // the order BuildContainer writes them.
    ASSERT_EQ(description.keySlots.size(), 2u);
    EXPECT_EQ(description.keySlots[0].chunkType, 0x10);
    EXPECT_EQ(description.keySlots[1].chunkType, 0x15);
    for (const auto& slot : description.keySlots) {
        EXPECT_EQ(slot.algorithmId, 2);
        EXPECT_EQ(slot.modeId, 2);
        EXPECT_EQ(slot.keyLength, 16);
        EXPECT_EQ(slot.blockLength, 16);
        EXPECT_TRUE(slot.usable);
    }

    // A version 1 container with a 24-byte AES key is still described; its one slot is reported
    // but marked unusable.
    ContainerPlan odd;
    odd.cipher = {24, 16, 2, 2};
    odd.version = 1;
    EXPECT_EQ(LastResult(SLTDLibV2::DescribeContainer(Make(BuildContainer(odd)).c_str(), description)), kSucceeded);
    EXPECT_EQ(description.version, 1u);
    EXPECT_FALSE(description.compressed);
    ASSERT_EQ(description.keySlots.size(), 1u);
    EXPECT_EQ(description.keySlots[0].keyLength, 24);
    EXPECT_FALSE(description.keySlots[0].usable);

    EXPECT_EQ(LastResult(SLTDLibV2::DescribeContainer(Make(Bytes{'n', 'o'}).c_str(), description)), Failed(1, 1));
    // A two-byte file and a folder both count as not a container, kind 1 code 1.
    EXPECT_EQ(LastResult(SLTDLibV2::DescribeContainer(temp.Path().c_str(), description)), Failed(1, 1));
    Bytes damaged = BuildContainer(Sample());
    // Thirty bytes keep the 20-byte header but cut off the first chunk. The header is therefore
    // classified, and the directory read then fails with code 10.
    damaged.resize(30);
    EXPECT_EQ(LastResult(SLTDLibV2::DescribeContainer(Make(damaged).c_str(), description)), Failed(1, 10));
    EXPECT_EQ(description.version, 2u);  // read before the directory failed
}

TEST_F(ContainerListingTest, DescribedPasswordSlotsTellARightPasswordFromAWrongOne) {
    SLTDLibV2::ContainerDescription description;
    ASSERT_EQ(LastResult(SLTDLibV2::DescribeContainer(Make(BuildContainer(Sample())).c_str(), description)), kSucceeded);
    ASSERT_EQ(description.keySlots.size(), 2u);
    for (const auto& slot : description.keySlots) {
        EXPECT_EQ(slot.wrappedKey.size() % 16, 0u);
        EXPECT_GE(slot.wrappedKey.size(), 32u);  // the 16-byte key and its MD5
    }
    const struct {
        const char* name;
        size_t slot;
        const char16_t* password;
        bool opens;
    } cases[] = {
        {"the password", 0, u"secret", true},
        {"another letter case", 0, u"Secret", false},
        {"a longer password", 0, u"secret ", false},
        {"empty", 0, u"", false},
        {"none", 0, nullptr, false},
        {"the identity slot", 1, u"secret", false},
    };
    // The identity slot wraps the data key under the identity key, so the container's own password
    // does not open it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SLTDLibV2::PasswordOpensKeySlot(description.keySlots[c.slot], c.password), c.opens);
    }
    // A slot whose stored key was altered opens with nothing.
    SLTDLibV2::ContainerKeySlot altered = description.keySlots[0];
    altered.wrappedKey[3] ^= 0x01;
    EXPECT_FALSE(SLTDLibV2::PasswordOpensKeySlot(altered, u"secret"));
}

TEST_F(ContainerListingTest, ListGivesEveryEntryWithItsPathByPasswordOrIdentity) {
    const ContainerPlan plan = Sample();
    const std::u16string path = Make(BuildContainer(plan));
    struct Case {
        const char* label;
        const char16_t* password;
        bool identity;
        Result result;
    };
    // A wrong password with the identity flag set still lists, so the identity key is also tried.
    // No key at all gives the same code 10 as a wrong password.
    const Case cases[] = {
        {"password", u"secret", false, kSucceeded},
        {"identity", u"", true, kSucceeded},
        {"wrong password, identity", u"wrong", true, kSucceeded},
        {"wrong password", u"wrong", false, Failed(1, 10)},
        {"no key at all", nullptr, false, Failed(1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The vector starts with one element, which shows that a failed listing leaves it empty
        // rather than untouched.
        std::vector<SLTDLibV2::ListedEntry> entries(1);
        EXPECT_EQ(LastResult(SLTDLibV2::ListContainer(path.c_str(), c.password, c.identity, entries)), c.result);
        if (c.result != kSucceeded) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        // The expected paths come in stored order, each built from the root down through the
        // parent ids. Folders have empty contents, so their listed size is 0.
        const std::vector<std::u16string> paths = {u"資料", u"資料" + kSep + u"a.txt", u"資料" + kSep + u"sub",
                                                   u"資料" + kSep + u"sub" + kSep + u"b.bin", u"top.txt"};
        ASSERT_EQ(entries.size(), plan.entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const TestEntry& e = plan.entries[i];
            EXPECT_EQ(entries[i].id, e.id);
            EXPECT_EQ(entries[i].parentId, e.parentId);
            EXPECT_EQ(entries[i].isFolder, e.folder);
            EXPECT_EQ(entries[i].path, paths[i]);
            EXPECT_EQ(entries[i].size, e.contents.size());
            EXPECT_EQ(entries[i].attributes, AttributesOf(e));
        }
    }
}

TEST_F(ContainerListingTest, ListAndTestRefuseWhatIsNotACurrentContainer) {
    ContainerPlan legacy = Sample();
    legacy.version = 1;
    struct Case {
        const char* label;
        std::u16string path;
        Result result;
    };
    const Case cases[] = {
        {"folder", temp.Path(), Failed(1, 1)},
        {"plain file", Make(Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}, u"plain.txt"), Failed(1, 1)},
        {"legacy", Make(BuildContainer(legacy), u"legacy.lock"), Failed(1, 2)},
        {"missing", temp.Join(u"missing.lock"), Failed(2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<SLTDLibV2::ListedEntry> entries;
        EXPECT_EQ(LastResult(SLTDLibV2::ListContainer(c.path.c_str(), u"secret", false, entries)), c.result);
        // RunTest clears the recorder, so any notices from the ListContainer call above are
        // dropped. A refused file then yields only the end notice, with no begin notice.
        EXPECT_EQ(RunTest(c.path, u"secret"), c.result);
        EXPECT_EQ(recorder.Types(), std::vector<uint32_t>{Notify::kDecryptEnd});
    }
}

TEST_F(ContainerListingTest, TestDecryptsEveryEntryAndNamesTheDamagedOnes) {
    ContainerPlan plan = Sample();
    plan.compressed = true;
    EXPECT_EQ(RunTest(Make(BuildContainer(plan)), u"secret"), kSucceeded);
    // Every entry, folders included, gets a begin and an end notice between the run's own begin
    // and end notices.
    std::vector<uint32_t> expected = {Notify::kDecryptBegin};
    for (size_t i = 0; i < plan.entries.size(); ++i) {
        expected.push_back(Notify::kEntryBegin);
        expected.push_back(Notify::kEntryEnd);
    }
    expected.push_back(Notify::kDecryptEnd);
    EXPECT_EQ(recorder.TypesWithoutProgress(), expected);
    // The last entry-end notice carries the running total: 5 + 70000 content bytes.
    EXPECT_EQ(recorder.Last(Notify::kEntryEnd)->bytesDone, 70005u);
    EXPECT_EQ(recorder.Last(Notify::kDecryptEnd)->success, 1);
    EXPECT_TRUE(failures.empty());

    // Two damaged entries among sound ones: both named, the others still tested.
    plan.entries[1].stream = Deflate("alpha").substr(0, 4);
    plan.entries[3].recordedSize = 69999;
    EXPECT_EQ(RunTest(Make(BuildContainer(plan)), u"secret"), Failed(1, 10));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, u"資料" + kSep + u"a.txt");
    EXPECT_EQ(failures[1].path, u"資料" + kSep + u"sub" + kSep + u"b.bin");
    for (const auto& failure : failures) EXPECT_EQ(failure.code, 10);
    // 70004 is 5 + 69999, because recorded sizes count toward the total even for entries that
    // failed.
    EXPECT_EQ(recorder.Last(Notify::kEntryEnd)->bytesDone, 70004u);
    EXPECT_EQ(recorder.Last(Notify::kDecryptEnd)->success, 0);

    EXPECT_EQ(RunTest(Make(BuildContainer(plan)), u"wrong"), Failed(1, 10));
    // A wrong password yields no entry failures, and the two from the previous run do not remain,
    // so each call starts from an empty list.
    EXPECT_TRUE(failures.empty());

    // Answering 1 to every entry-begin notice makes the run fail with code 12 on an otherwise
    // sound container.
    recorder.answers[Notify::kEntryBegin] = 1;
    EXPECT_EQ(RunTest(Make(BuildContainer(Sample())), u"secret"), Failed(1, 12));
    EXPECT_EQ(recorder.Last(Notify::kDecryptEnd)->success, 0);
}

}  // namespace
