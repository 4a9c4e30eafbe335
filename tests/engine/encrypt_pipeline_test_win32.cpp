/*
 * Runs whole encryption jobs on Windows through JobRunner and checks the written container with
 * the support inspector. The cases are file attributes under non-ASCII names, a source held open
 * exclusively, and an output path that differs only in letter case from a file inside the input
 * folder. Each test builds a JobPlan with Plan, which points the container at out.lock in the
 * fixture's temp folder, then adjusts fields before calling Run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/encrypt_test_support.h"
#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"
#include "platform/os_error.h"

namespace {

using namespace EncryptTest;
using SLTDLibV2::AttributeData;
namespace Attr = SLTDLibV2::Attr;

class EncryptPipelineWin32Test : public ::testing::Test {
protected:
    // Leaves password, cipher and the other plan fields at the JobPlan defaults; tests that need
    // another container path overwrite it afterwards.
    JobPlan Plan(std::vector<std::u16string> inputs) {
        JobPlan plan;
        plan.container = temp.Join(u"out.lock");
        plan.inputs = std::move(inputs);
        return plan;
    }

    TempFolder temp;
    JobRunner runner;
};

TEST_F(EncryptPipelineWin32Test, StoresHiddenSystemReadOnlyAndArchiveBitsUnderJapaneseNames) {
    const std::u16string folder = temp.Join(u"属性フォルダ");
    MakeFolder(folder);
    struct Case {
        std::u16string name;
        uint32_t attributes;
    };
    const std::vector<Case> cases = {
        {u"隠し.txt", Attr::kHidden | Attr::kArchive},
        {u"システム.sys", Attr::kSystem},
        {u"読み取り専用.txt", Attr::kReadOnly | Attr::kArchive},
        {u"全部.bin", Attr::kReadOnly | Attr::kHidden | Attr::kSystem | Attr::kArchive},
    };
    std::vector<AttributeData> before;
    for (const Case& k : cases) {
        const std::u16string path = folder + u"\\" + k.name;
        // Sizes each file by its name length in UTF-16 units, so the cases differ in length:
        // 隠し.txt has 6 units and gets 42 bytes, システム.sys has 8 and gets 56.
        WriteFile(path, Pattern(k.name.size() * 7, 1));
        SLTDLibV2::MFCEx::SetAttributes(path, k.attributes);
        // Captures the attributes as the file system reports them after setting, which is what the
        // container must reproduce.
        before.push_back(SLTDLibV2::MFCEx::GetAttributeData(path));
    }
    SLTDLibV2::MFCEx::SetAttributes(folder, Attr::kDirectory | Attr::kHidden);

    const JobPlan plan = Plan({folder});
    const JobOutcome outcome = runner.Run(plan);
    ASSERT_EQ(outcome.kind, 0);
    const Container c = InspectWithPassword(plan.container, plan.password);
    ExpectSoundLayout(c);
    // The folder is the only input, so it is the first record and its files follow it.
    EXPECT_EQ(c.records[0].name, u"属性フォルダ");
    EXPECT_EQ(c.records[0].attributes, Attr::kDirectory | Attr::kHidden);
    for (const Record& r : c.records) EXPECT_FALSE(r.permissions.has_value()) << "Windows keeps no permission bits";
    for (size_t i = 0; i < cases.size(); ++i) {
        const Record& r = c.Named(cases[i].name);
        // The file system may keep bits of its own (Wine keeps the archive bit).
        EXPECT_EQ(r.attributes & cases[i].attributes, cases[i].attributes);
        // The stored attribute field is the reported attributes masked with 0x37, so bits the file
        // system added on its own must appear too.
        EXPECT_EQ(r.attributes, before[i].attributes & 0x37u);
        EXPECT_EQ(r.attributeData, before[i]);
        EXPECT_EQ(Contents(c, r), Pattern(cases[i].name.size() * 7, 1));
    }
    // Clears the attributes again so the read-only and system files do not stay that way when the
    // temp folder is removed.
    for (const Case& k : cases) SLTDLibV2::MFCEx::SetAttributes(folder + u"\\" + k.name, Attr::kNormal);
}

TEST_F(EncryptPipelineWin32Test, LockedSourceFailsWithSharingViolationAndLeavesTheEarlierFile) {
    const std::u16string locked = temp.Join(u"ロック中.bin");
    WriteFile(locked, Pattern(100, 2));
    const std::u16string dest = temp.Join(u"dest");
    MakeFolder(dest);
    // The container goes into its own folder so that any file left behind by the failed job would
    // show up in FolderNames.
    JobPlan plan = Plan({locked});
    plan.container = dest + u"\\out.lock";
    const Bytes earlier = Pattern(40, 3);
    // An existing file at the container path lets the test check that a failed job leaves it byte
    // for byte.
    WriteFile(plan.container, earlier);

    // Holding the source open with exclusive sharing makes the job's own open of it fail while the
    // job runs.
    SLTDLibV2::MFCEx::CFileW holder(locked, SLTDLibV2::MFCEx::CFileW::modeReadWrite |
                                                 SLTDLibV2::MFCEx::CFileW::shareExclusive);
    const JobOutcome outcome = runner.Run(plan);
    holder.Close();
    EXPECT_EQ(outcome.returned, -1);
    EXPECT_EQ(outcome.kind, 2);
    EXPECT_EQ(outcome.code, static_cast<int32_t>(Platform::WinError::kSharingViolation));
    EXPECT_EQ(outcome.text, locked);
    EXPECT_EQ(ReadFile(plan.container), earlier);
    EXPECT_EQ(FolderNames(dest), std::vector<std::u16string>{u"out.lock"});
}

TEST_F(EncryptPipelineWin32Test, ContainerNamedInAnotherLetterCaseIsNotSwallowed) {
    const std::u16string folder = temp.Join(u"Dir");
    MakeFolder(folder);
    WriteFile(folder + u"\\a.txt", Pattern(10, 4));
    WriteFile(folder + u"\\out.lock", Pattern(4000, 5));
    JobPlan plan = Plan({folder});
    // On a case-insensitive file system this names the same file as Dir\out.lock inside the input
    // folder, so the job must recognise its own output and not store it.
    plan.container = temp.Join(u"DIR\\OUT.LOCK");
    ASSERT_EQ(runner.Run(plan).kind, 0);
    const Container c = InspectWithPassword(plan.container, plan.password);
    // Only the folder and a.txt are stored; the earlier out.lock is not among the records.
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[1].name, u"a.txt");
    // The folder still holds just a.txt and the container, so the job wrote over that same file
    // rather than creating a second one.
    EXPECT_EQ(FolderNames(folder).size(), 2u);
}

}  // namespace
