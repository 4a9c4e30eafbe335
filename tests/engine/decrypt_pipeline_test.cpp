/*
 * Runs the decrypt command end to end against containers built in memory from ContainerPlan
 * entries, then checks the output folder, the restored contents, times and attribute words, and
 * the notifications the ScriptedRecorder captured. DecryptPipelineTest owns a temporary folder
 * with an "out" subfolder. It writes containers beside that subfolder and runs DecryptCommand
 * through RunRecorded with the shared recorder. The parameterized suites derive from it to vary
 * the base-folder rule (edo), the overwrite policy (ao), damaged or hostile containers and entry
 * names. Each test scripts the recorder's answers, overwriteAnswers or during hooks before calling
 * Decrypt, since these decide the replies given while the job runs. A last group encrypts a real
 * source tree with the "a" command under several ciphers and restores it by password and by
 * machine identity.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/container_builder.h"
#include "engine/container_reader.h"
#include "engine/container_listing.h"
#include "engine/decrypt_test_support.h"
#include "engine/entry_name.h"
#include "engine/identity_key.h"
#include "engine/job_notifier.h"
#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"
#include "engine/progress_records.h"

namespace {

using namespace ContainerBuild;
using namespace DecryptTest;
using SLTDLibV2::AttributeData;
using SLTDLibV2::FileTime;
namespace Notify = SLTDLibV2::Notify;

// The sizes used below sit just under, at and past this size, so that a file's data ends exactly
// on, just before or just after a buffer refill.
constexpr size_t kBuffer = SLTDLibV2::CContainerReader::kContentBufferSize;

// Seeded generator, so the same seed gives the same contents and a failure reproduces. Each 32-bit
// output keeps only its low byte through the char cast.
std::string RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// Cycles through a nine-character pattern so the contents deflate well, unlike RandomBytes. For
// example, size 11 gives "abcabcabdab".
std::string Repetitive(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = "abcabcabd"[i % 9];
    return bytes;
}

AttributeData Attributes(const std::u16string& path) { return SLTDLibV2::MFCEx::GetAttributeData(path); }

// Opens the existing file read-write and passes a new last-write time only, with null for the
// other two times. The newer-only test uses it to place an existing file before, inside or after
// the stored second.
void SetLastWrite(const std::u16string& path, FileTime time) {
    SLTDLibV2::MFCEx::CFileW file(path, SLTDLibV2::MFCEx::CFileW::modeReadWrite);
    file.SetFileTime(nullptr, nullptr, &time);
    file.Close();
}

// Every test gets a fresh temporary folder, and the constructor creates "out" inside it. The
// constructor body runs after the member initializers, so out is already set when the folder is
// made.
class DecryptPipelineTest : public ::testing::Test {
protected:
    DecryptPipelineTest() { fs::create_directory(fs::path(out)); }

    // The default name box.lock matters. Tree checks of the temporary folder expect exactly
    // "box.lock" beside "out/", and the edo1/edo2 cases derive the subfolder name "box" from it.
    std::u16string Write(const ContainerPlan& plan, const std::u16string& name = u"box.lock") {
        return WriteRaw(BuildContainer(plan), name);
    }
    std::u16string WriteRaw(const Bytes& bytes, const std::u16string& name = u"box.lock") {
        const std::u16string path = temp.Join(name);
        WriteBytes(path, bytes);
        return path;
    }
    // The defaults are ao 1, which overwrites without asking; edo 0, which restores straight into
    // out; and "secret", the password the container builder uses, given that the wrong_password
    // case differs from it only by a capital. The Result is compared with kSucceeded or a
    // Failed(category, code) pair.
    Result Decrypt(const std::u16string& container, int ao = 1, int edo = 0, const std::u16string& password = u"secret") {
        return RunRecorded(DecryptCommand(container, out, password, ao, edo), recorder);
    }
    // An empty relative path gives the output folder itself. Otherwise the path is joined with the
    // platform separator.
    std::u16string Out(const std::u16string& relative) const {
        return relative.empty() ? out : out + Platform::kPathSeparator + relative;
    }
    std::string Read(const std::u16string& relative) const { return TestSupport::ReadFileBytes(Out(relative)); }
    // Puts a file straight into the output folder, to stand for a file that already exists before
    // the job runs.
    void Put(const std::u16string& relative, const std::string& bytes) const { TestSupport::WriteFileBytes(Out(relative), bytes); }

    // Declared before out, because out's initializer calls temp.Join and members are initialized
    // in declaration order.
    TestSupport::TempFolder temp;
    std::u16string out = temp.Join(u"out");
    // Shared by every Decrypt call in one test. Tests that decrypt several times clear delivered,
    // questions or answers between runs when a later check depends on them.
    ScriptedRecorder recorder;
};

// --- Where entries go -------------------------------------------------------------------------

struct BaseFolderCase {
    const char* label;
    int edo;
    std::u16string containerName;
    std::vector<TestEntry> entries;
    // Relative paths in sorted order, with a trailing slash marking a folder, as Tree reports
    // them.
    std::vector<std::string> tree;  // of the output folder
};

class BaseFolderRule : public DecryptPipelineTest, public ::testing::WithParamInterface<BaseFolderCase> {};

const std::vector<TestEntry> kOneFolder = {Folder(1, 0, u"docs"), File(2, 1, u"a.txt", "A")};
const std::vector<TestEntry> kTwoFiles = {File(1, 0, u"a.txt", "A"), File(2, 0, u"b.txt", "B")};
const std::vector<TestEntry> kOneFile = {File(1, 0, u"a.txt", "A")};

// edo0 restores entries straight into out. edo1 always adds a subfolder named after the container,
// and edo2 adds one unless the container holds a single top folder. The subfolder name drops up to
// two extensions: "a.b.c.lock" gives "a.b" and "report.txt.lock" gives "report". Trailing dots and
// blanks are trimmed, so "trail...lock" gives "trail" and "sp .lock" gives "sp". An empty
// container leaves out empty even under edo2.
INSTANTIATE_TEST_SUITE_P(
    Edo, BaseFolderRule,
    ::testing::Values(
        BaseFolderCase{"edo0_folder", 0, u"pack.lock", kOneFolder, {"docs/", "docs/a.txt"}},
        BaseFolderCase{"edo1_folder", 1, u"pack.lock", kOneFolder, {"pack/", "pack/docs/", "pack/docs/a.txt"}},
        BaseFolderCase{"edo2_single_folder_goes_direct", 2, u"pack.lock", kOneFolder, {"docs/", "docs/a.txt"}},
        BaseFolderCase{"edo2_two_files", 2, u"report.txt.lock", kTwoFiles, {"report/", "report/a.txt", "report/b.txt"}},
        BaseFolderCase{"edo2_single_file", 2, u"sp .lock", kOneFile, {"sp/", "sp/a.txt"}},
        BaseFolderCase{"edo1_two_extensions_only", 1, u"a.b.c.lock", kTwoFiles, {"a.b/", "a.b/a.txt", "a.b/b.txt"}},
        BaseFolderCase{"edo1_trailing_dots", 1, u"trail...lock", kOneFile, {"trail/", "trail/a.txt"}},
        BaseFolderCase{"edo0_two_files", 0, u"pack.lock", kTwoFiles, {"a.txt", "b.txt"}},
        BaseFolderCase{"edo2_empty_container", 2, u"pack.lock", {}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Each case writes its container under its own name, because that name feeds the subfolder rule,
// and decrypts with ao 1.
TEST_P(BaseFolderRule, RestoresUnderTheChosenBase) {
    ContainerPlan plan;
    plan.entries = GetParam().entries;
    const std::u16string container = Write(plan, GetParam().containerName);
    EXPECT_EQ(Decrypt(container, 1, GetParam().edo), kSucceeded);
    EXPECT_EQ(Tree(out), GetParam().tree);
}

// Only the base folder itself may be missing. With edo0 it is created; with edo1 the "box"
// subfolder's parent is missing, so the job fails.
TEST_F(DecryptPipelineTest, CreatesTheBaseFolderOneLevelOnly) {
    ContainerPlan plan;
    plan.entries = kOneFile;
    const std::u16string container = Write(plan);
    out = temp.Join(u"new");  // does not exist yet: -edo0 creates it
    EXPECT_EQ(Decrypt(container, 1, 0), kSucceeded);
    EXPECT_EQ(Tree(out), std::vector<std::string>{"a.txt"});

    out = temp.Join(u"missing");  // the subfolder's parent does not exist: not created
    // On this failure, the last result text names the folder that could not be made: the missing
    // base joined with the container's stem "box".
    EXPECT_EQ(Decrypt(container, 1, 1), Failed(2, 3));
    // The size passed is in bytes, so 1024 UTF-16 units give 2048.
    std::vector<char16_t> text(1024);
    SLTDLibV2::GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
    EXPECT_EQ(std::u16string(text.data()), out + Platform::kPathSeparator + u"box");
    // The failure leaves nothing behind, not even the base folder.
    EXPECT_FALSE(TestSupport::Exists(out));
}

// --- Contents, times, attributes ----------------------------------------------------------------

class ContentsRoundTrip : public DecryptPipelineTest, public ::testing::WithParamInterface<bool> {};
// Runs the same round trip with stored and with deflated entry data.
INSTANTIATE_TEST_SUITE_P(Storage, ContentsRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "compressed" : "plain"; });

// All sized files sit in one folder with a Japanese name. Even sizes get the repetitive pattern
// and odd sizes random bytes seeded by the size. Each file's name takes a letter from its id, so
// id 2 gives "fc.bin". Each gets a time 100 seconds further on per id, so a mixed-up time shows.
TEST_P(ContentsRoundTrip, RestoresEverySizeAroundTheBuffersWithTimesAndProgress) {
    ContainerPlan plan;
    plan.compressed = GetParam();
    plan.entries.push_back(Folder(1, 0, u"フォルダ"));
    const std::vector<size_t> sizes = {0, 1, 15, 16, 17, kBuffer - 1, kBuffer, kBuffer + 17, 2 * kBuffer + 5};
    uint64_t id = 2;
    uint64_t total = 0;
    for (size_t size : sizes) {
        const std::string bytes = size % 2 == 0 ? Repetitive(size) : RandomBytes(size, static_cast<uint32_t>(size));
        plan.entries.push_back(File(id, 1, u"f" + std::u16string(1, char16_t(u'a' + id)) + u".bin", bytes));
        plan.entries.back().timeSeconds = kBaseSeconds + 100 * id;
        total += size;
        ++id;
    }
    // A second top-level entry with a Japanese name, whose contents are added to the expected byte
    // total.
    plan.entries.push_back(File(id, 0, u"日本語ファイル名.txt", "\xe3\x81\x82 text"));
    total += plan.entries.back().contents.size();
    const std::u16string container = Write(plan);

    ASSERT_EQ(Decrypt(container), kSucceeded);
    // Top-level entries lie directly under out, because edo defaults to 0. The others lie under
    // the Japanese folder.
    for (const TestEntry& e : plan.entries) {
        const std::u16string relative = e.parentId == 0 ? e.name : u"フォルダ" + std::u16string(1, Platform::kPathSeparator) + e.name;
        const AttributeData data = Attributes(Out(relative));
        if (e.folder) {
            EXPECT_TRUE(data.IsDirectory());
        } else {
            EXPECT_EQ(Read(relative), e.contents) << Utf8(relative);
            EXPECT_EQ(data.Size(), e.contents.size());
        }
        // Folders are checked too, so their times must be set after their files are written.
        EXPECT_EQ(data.lastWrite, AttributesOf(e).lastWrite) << Utf8(relative);
        EXPECT_EQ(data.lastAccess, AttributesOf(e).lastAccess) << Utf8(relative);
    }

    // 11, then 13 and 15 around every entry, then 12; the counters reach the total.
    std::vector<uint32_t> expected = {Notify::kDecryptBegin};
    for (size_t i = 0; i < plan.entries.size(); ++i) {
        expected.push_back(Notify::kEntryBegin);
        expected.push_back(Notify::kEntryEnd);
    }
    expected.push_back(Notify::kDecryptEnd);
    EXPECT_EQ(recorder.TypesWithoutProgress(), expected);
    // The first notification carries the container's path.
    EXPECT_EQ(recorder.delivered.front().path, container);
    // The byte counter of the last entry-end notification equals the sum of all file sizes.
    EXPECT_EQ(recorder.Last(Notify::kEntryEnd)->bytesDone, total);
    EXPECT_EQ(recorder.Last(Notify::kDecryptEnd)->success, 1);
}

// Exercises a read-only folder that still receives files, read-only files with and without
// contents, and a file whose times and attributes come from the name record instead of an
// attribute-data sub-record.
TEST_F(DecryptPipelineTest, EmptyAndReadOnlyFilesAndFoldersKeepTheirAttributesAndTimes) {
    ContainerPlan plan;
    TestEntry folder = Folder(1, 0, u"locked");
    folder.attributes = 0x11;  // a read-only folder still takes its contents
    folder.timeSeconds = kBaseSeconds + 5000;
    TestEntry readOnly = File(2, 1, u"ro.txt", "read-only contents");
    readOnly.attributes = 0x21;
    TestEntry empty = File(3, 1, u"empty.txt", "");
    empty.attributes = 0x21;
    empty.timeSeconds = kBaseSeconds + 777;
    TestEntry fromDosTimes = File(4, 0, u"dos.txt", "x");
    fromDosTimes.withAttributeData = false;  // times and attributes from the name record
    fromDosTimes.attributes = 0x21;
    plan.entries = {folder, readOnly, empty, fromDosTimes};
    ASSERT_EQ(Decrypt(Write(plan)), kSucceeded);

    const std::u16string sep(1, Platform::kPathSeparator);
    const AttributeData ro = Attributes(Out(u"locked" + sep + u"ro.txt"));
    EXPECT_EQ(Read(u"locked" + sep + u"ro.txt"), "read-only contents");
    // The low bit of the attribute word, which the tests use as the read-only mark, survives on
    // the file.
    EXPECT_EQ(ro.attributes & 0x1, 0x1u);
    EXPECT_EQ(ro.lastWrite, AttributesOf(readOnly).lastWrite);

    // An empty read-only file is created as a file of size 0, with its stored time and mark.
    const AttributeData e = Attributes(Out(u"locked" + sep + u"empty.txt"));
    EXPECT_EQ(e.Size(), 0u);
    EXPECT_FALSE(e.IsDirectory());
    EXPECT_EQ(e.attributes & 0x1, 0x1u);
    EXPECT_EQ(e.lastWrite, AttributesOf(empty).lastWrite);

    // The folder's times are those stored, although files were added to it afterwards.
    // Folders keep what the file system keeps of the attribute word (Wine drops a folder's
    // read-only mark): compare with a folder given the same word directly.
    const std::u16string reference = temp.Join(u"reference");
    fs::create_directory(fs::path(reference));
    SLTDLibV2::MFCEx::SetAttributes(reference, 0x11);
    const AttributeData f = Attributes(Out(u"locked"));
    EXPECT_TRUE(f.IsDirectory());
    EXPECT_EQ(f.attributes & 0x37, Attributes(reference).attributes & 0x37);
    EXPECT_EQ(f.lastWrite, AttributesOf(folder).lastWrite);

    const AttributeData d = Attributes(Out(u"dos.txt"));
    EXPECT_EQ(d.attributes & 0x1, 0x1u);
    EXPECT_EQ(d.lastWrite, AttributesOf(fromDosTimes).lastWrite);  // whole even seconds survive MS-DOS times
}

// Containers written on POSIX carry each item's permission bits in a sub-record of their own;
// every system reads and restores them (Windows ignores the bits), folders the owner may not
// write (0500) included.
TEST_F(DecryptPipelineTest, ContainersWithPermissionBitsRestoreOnEverySystem) {
    // Both storage modes are run in one test, each with its own container name and output folder,
    // so the trees of the two passes stay apart.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        ContainerPlan plan;
        plan.compressed = compressed;
        TestEntry keys = Folder(1, 0, u"keys");
        // The folder is stored with the owner's write bit off. The job still succeeds and its
        // files are restored inside it.
        keys.permissions = 0500;
        TestEntry key = File(2, 1, u"id", "private key");
        key.permissions = 0400;
        TestEntry known = File(3, 1, u"known", "public");
        known.permissions = 0644;
        TestEntry script = File(4, 0, u"run.sh", "#!/bin/sh\n");
        script.permissions = 0755;
        plan.entries = {keys, key, known, script};
        const std::u16string container = Write(plan, compressed ? u"c.lock" : u"p.lock");
        out = temp.Join(compressed ? u"out-c" : u"out-p");

        ASSERT_EQ(Decrypt(container, 1, 0), kSucceeded);
        EXPECT_EQ(Tree(out), (std::vector<std::string>{"keys/", "keys/id", "keys/known", "run.sh"}));
        const std::u16string sep(1, Platform::kPathSeparator);
        EXPECT_EQ(Read(u"keys" + sep + u"id"), "private key");
        EXPECT_EQ(Read(u"keys" + sep + u"known"), "public");
        EXPECT_EQ(Read(u"run.sh"), "#!/bin/sh\n");
        // The last-write time of a file holding permission bits still comes back as stored.
        EXPECT_EQ(Attributes(Out(u"run.sh")).lastWrite, AttributesOf(script).lastWrite);
    }
}

// --- Overwriting ----------------------------------------------------------------------------------

struct OverwriteCase {
    const char* label;
    int ao;
    // Replies given in order to successive overwrite questions. questions is how many are
    // expected.
    std::vector<intptr_t> answers;
    int questions;
    std::vector<std::string> contents;  // of a.txt, b.txt, c.txt afterwards
    Result result;
};

class OverwritePolicy : public DecryptPipelineTest, public ::testing::WithParamInterface<OverwriteCase> {};

// From the cases: 1 overwrites this file, 2 overwrites it and all later ones, 3 skips this file, 4
// skips it and all later ones, and 0 or 5 cancel with Failed(1, 12). For example, {3, 2} skips
// a.txt and answers "all" on b.txt, so c.txt is overwritten without a third question. The job then
// ends with two questions.
INSTANTIATE_TEST_SUITE_P(
    Ao, OverwritePolicy,
    ::testing::Values(
        OverwriteCase{"ao1_overwrites_without_asking", 1, {}, 0, {"new-a", "new-b", "new-c"}, kSucceeded},
        OverwriteCase{"skip_all_asks_once", 0, {4}, 1, {"OLD-a", "OLD-b", "OLD-c"}, kSucceeded},
        OverwriteCase{"skip_asks_again", 0, {3, 3, 3}, 3, {"OLD-a", "OLD-b", "OLD-c"}, kSucceeded},
        OverwriteCase{"overwrite_all_after_a_skip", 0, {3, 2}, 2, {"OLD-a", "new-b", "new-c"}, kSucceeded},
        OverwriteCase{"overwrite_then_skip_all", 0, {1, 4}, 2, {"new-a", "OLD-b", "OLD-c"}, kSucceeded},
        OverwriteCase{"answer_0_cancels", 0, {0}, 1, {"OLD-a", "OLD-b", "OLD-c"}, Failed(1, 12)},
        OverwriteCase{"answer_5_cancels", 0, {1, 5}, 2, {"new-a", "OLD-b", "OLD-c"}, Failed(1, 12)}),
    [](const auto& info) { return std::string(info.param.label); });

// All three destination files exist beforehand with OLD contents, so every entry meets an existing
// file.
TEST_P(OverwritePolicy, FollowsTheAnswersAndStandingAnswers) {
    ContainerPlan plan;
    plan.entries = {File(1, 0, u"a.txt", "new-a"), File(2, 0, u"b.txt", "new-b"), File(3, 0, u"c.txt", "new-c")};
    Put(u"a.txt", "OLD-a");
    Put(u"b.txt", "OLD-b");
    Put(u"c.txt", "OLD-c");
    // The answers must be in place before Decrypt, because the recorder hands them out as the
    // questions come.
    recorder.overwriteAnswers.assign(GetParam().answers.begin(), GetParam().answers.end());

    EXPECT_EQ(Decrypt(Write(plan), GetParam().ao), GetParam().result);
    EXPECT_EQ(recorder.questions, GetParam().questions);
    EXPECT_EQ((std::vector<std::string>{Read(u"a.txt"), Read(u"b.txt"), Read(u"c.txt")}), GetParam().contents);
    // Nothing left beside them: no temporary files.
    EXPECT_EQ(Tree(out), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    // Each "new-x" content is 5 bytes, so the total is 15 whatever was skipped. Only successful
    // runs reach the last entry end.
    if (GetParam().result == kSucceeded) {
        // Skipped files move the progress by their whole size.
        EXPECT_EQ(recorder.Last(Notify::kEntryEnd)->bytesDone, 15u);
    }
}

// ao 2 asks only when the existing file's last-write time is later than the stored one in whole
// seconds. A half-second lead falls in the same second and is not asked about. When asked, the
// reply 3 skips, so the old contents stay.
TEST_F(DecryptPipelineTest, NewerOnlyAsksOnlyWhenTheExistingFileIsNewerToTheSecond) {
    struct Case {
        const char* label;
        // 10,000,000 ticks make one second, so the first case is 10 seconds newer and the second
        // 0.5 seconds.
        int64_t existingMinusStored;  // in 100-ns ticks
        bool asked;
    };
    const Case cases[] = {
        {"existing newer", 10 * 10'000'000ll, true},
        {"same second", 5'000'000, false},
        {"existing older", -10 * 10'000'000ll, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The recorder is shared across passes, so its notifications, question count and answer
        // queue are reset each time.
        recorder.delivered.clear();
        recorder.questions = 0;
        recorder.overwriteAnswers = {3};
        ContainerPlan plan;
        plan.entries = {File(1, 0, u"a.txt", "new")};
        Put(u"a.txt", "old");
        const FileTime stored = AttributesOf(plan.entries[0]).lastWrite;
        SetLastWrite(Out(u"a.txt"), FileTime::FromValue(stored.Value() + c.existingMinusStored));

        ASSERT_EQ(Decrypt(Write(plan), 2), kSucceeded);
        EXPECT_EQ(recorder.questions, c.asked ? 1 : 0);
        EXPECT_EQ(Read(u"a.txt"), c.asked ? "old" : "new");
        if (c.asked) {
            // The question's detail is the destination path of the existing file.
            EXPECT_EQ(recorder.Last(Notify::kOverwriteQuestion)->detail, Out(u"a.txt"));
        }
    }
}

// Installs its own callback instead of the recorder, to read the overwrite-question record
// directly. It returns 3 (skip) to the question and 0 to any other notification. ClearNotifyWindow
// afterwards removes it.
TEST_F(DecryptPipelineTest, TheQuestionCarriesBothAttributeRecords) {
    ContainerPlan plan;
    plan.entries = {File(1, 0, u"a.txt", "new contents")};
    Put(u"a.txt", "old");
    AttributeData existing;
    AttributeData stored;
    std::u16string destination;
    struct Capture {
        AttributeData* existing;
        AttributeData* stored;
        std::u16string* destination;
    } capture{&existing, &stored, &destination};
    SLTDLibV2::SetNotifyCallback(
        [](void* context, uint32_t, uintptr_t type, intptr_t record) -> intptr_t {
            if (type != Notify::kOverwriteQuestion) return 0;
            auto* c = static_cast<Capture*>(context);
            const auto* q = reinterpret_cast<const SLTDLibV2::OverwriteQuestionRecord*>(record);
            *c->existing = q->existing;
            *c->stored = q->stored;
            *c->destination = q->destinationPath;
            return 3;
        },
        &capture, kMessage);
    // ao 0 and edo 0, so the existing a.txt in out raises the question.
    const int32_t returned = SLTDLibV2::RunJob(DecryptCommand(Write(plan), out, u"secret", 0, 0).c_str());
    SLTDLibV2::ClearNotifyWindow();
    EXPECT_EQ(LastResult(returned), kSucceeded);
    EXPECT_EQ(destination, Out(u"a.txt"));
    // The file was skipped, so its attributes on disk still match the existing record sent with
    // the question.
    EXPECT_EQ(existing, Attributes(Out(u"a.txt")));
    EXPECT_EQ(stored, AttributesOf(plan.entries[0]));
}

// Three ways an overwrite can end. In the first two the old bytes, including a NUL, a 0xff and CR
// LF, must come back unchanged.
TEST_F(DecryptPipelineTest, AFailedOrCancelledOverwriteKeepsTheOldFile) {
    const std::string old = "OLD CONTENTS, byte for byte\r\n\x00\xff";
    // A damaged stream for an existing file.
    ContainerPlan damaged;
    damaged.compressed = true;
    damaged.entries = {File(1, 0, u"keep.txt", RandomBytes(5000, 7))};
    std::string stream = Deflate(damaged.entries[0].contents);
    // Flipping bits in the middle of the deflate stream makes inflating fail, which gives
    // Failed(1, 10).
    stream[stream.size() / 2] ^= 0x55;
    damaged.entries[0].stream = stream;
    Put(u"keep.txt", old);
    EXPECT_EQ(Decrypt(Write(damaged)), Failed(1, 10));
    EXPECT_EQ(Read(u"keep.txt"), old);
    EXPECT_EQ(Tree(out), std::vector<std::string>{"keep.txt"});

    // Cancelled part-way through writing the replacement.
    ContainerPlan big;
    big.entries = {File(1, 0, u"keep.txt", RandomBytes(3 * kBuffer, 8))};
    SLTDLibV2::ProgressThrottle::Decrypt().MarkSent(0);  // the next progress notification goes out
    // Answering 1 to an entry-progress notification stops the job with Failed(1, 12).
    recorder.answers[Notify::kEntryProgress] = 1;
    EXPECT_EQ(Decrypt(Write(big)), Failed(1, 12));
    EXPECT_EQ(Read(u"keep.txt"), old);
    EXPECT_EQ(Tree(out), std::vector<std::string>{"keep.txt"});

    // A read-only file that the user agreed to replace is replaced whole.
    recorder.answers.clear();
    // The existing file is made read-only. The default ao 1 replaces it anyway, and the new
    // contents arrive whole.
    SLTDLibV2::MFCEx::SetAttributes(Out(u"keep.txt"), 0x1);
    EXPECT_EQ(Decrypt(Write(big)), kSucceeded);
    EXPECT_EQ(Read(u"keep.txt"), big.entries[0].contents);
    EXPECT_EQ(Tree(out), std::vector<std::string>{"keep.txt"});
}

// A job that stops inside the second of three files leaves the first restored and nothing,
// not even a temporary file, for the others; a later run that keeps existing files then
// restores the second one whole instead of keeping a partial one.
struct StoppedCase {
    const char* label;
    bool damaged;  // else cancelled at the second file's first progress notification
    Result result;
};

class StoppedExtraction : public DecryptPipelineTest, public ::testing::WithParamInterface<StoppedCase> {};

INSTANTIATE_TEST_SUITE_P(Stops, StoppedExtraction,
                         ::testing::Values(StoppedCase{"damaged_stream", true, Failed(1, 10)},
                                           StoppedCase{"cancelled", false, Failed(1, 12)}),
                         [](const auto& info) { return std::string(info.param.label); });

// a.txt is empty, so it finishes before b.bin sends any progress or reaches the damaged bytes.
TEST_P(StoppedExtraction, LeavesNoFileUnderTheInterruptedNameAndARerunRestoresIt) {
    ContainerPlan intact;
    intact.compressed = true;
    intact.entries = {File(1, 0, u"a.txt", ""), File(2, 0, u"b.bin", RandomBytes(3 * kBuffer, 9)),
                      File(3, 0, u"c.txt", "ccc")};
    ContainerPlan first = intact;
    if (GetParam().damaged) {
        std::string stream = Deflate(first.entries[1].contents);
        stream[stream.size() / 2] ^= 0x55;
        first.entries[1].stream = stream;
    } else {
        SLTDLibV2::ProgressThrottle::Decrypt().MarkSent(0);  // the next progress notification goes out
        recorder.answers[Notify::kEntryProgress] = 1;        // the empty a.txt sends none
    }
    EXPECT_EQ(Decrypt(Write(first, u"first.lock")), GetParam().result);
    // Only a.txt survives the first run. b.bin is absent rather than partial, and c.txt was never
    // reached.
    EXPECT_EQ(Tree(out), std::vector<std::string>{"a.txt"}) << "no partial b.bin, no temporary file";

    recorder.answers.clear();
    recorder.overwriteAnswers = {4};  // skip every existing file
    // With ao 0 and the reply 4, only the existing a.txt is asked about and skipped. b.bin and
    // c.txt are then restored as new files.
    EXPECT_EQ(Decrypt(Write(intact), /*ao=*/0), kSucceeded);
    EXPECT_EQ(recorder.questions, 1) << "only a.txt was there";
    EXPECT_EQ(Read(u"b.bin"), intact.entries[1].contents);
    EXPECT_EQ(Read(u"c.txt"), "ccc");
    EXPECT_EQ(Tree(out), (std::vector<std::string>{"a.txt", "b.bin", "c.txt"}));
}

// A file that takes the destination's name while the entry is written is treated as one that
// was there from the start: the policy decides, and a skipped entry leaves it as it is.
struct AppearedCase {
    const char* label;
    int ao;
    std::vector<intptr_t> answers;
    int questions;
    bool replaced;
};

class AppearedFile : public DecryptPipelineTest, public ::testing::WithParamInterface<AppearedCase> {};

INSTANTIATE_TEST_SUITE_P(Policy, AppearedFile,
                         ::testing::Values(AppearedCase{"ao1_replaces", 1, {}, 0, true},
                                           AppearedCase{"answer_overwrite", 0, {1}, 1, true},
                                           AppearedCase{"answer_skip", 0, {3}, 1, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// The during hook runs at the first progress notification of a.bin. It creates a file under the
// destination name only if none is there, so it acts once. The overwrite policy then judges that
// file.
TEST_P(AppearedFile, GoesThroughTheOverwritePolicy) {
    ContainerPlan plan;
    plan.entries = {File(1, 0, u"a.bin", RandomBytes(3 * kBuffer, 10))};
    SLTDLibV2::ProgressThrottle::Decrypt().MarkSent(0);  // the first progress notification goes out
    recorder.during[Notify::kEntryProgress] = [&] {
        if (!TestSupport::Exists(Out(u"a.bin"))) Put(u"a.bin", "appeared");
    };
    recorder.overwriteAnswers = {GetParam().answers.begin(), GetParam().answers.end()};
    EXPECT_EQ(Decrypt(Write(plan), GetParam().ao), kSucceeded);
    EXPECT_EQ(recorder.questions, GetParam().questions);
    EXPECT_EQ(Read(u"a.bin"), GetParam().replaced ? plan.entries[0].contents : "appeared");
    // However the question is answered, only one a.bin remains in the folder.
    EXPECT_EQ(Tree(out), std::vector<std::string>{"a.bin"});
}

// A folder sitting where a file must go fails with Failed(2, 5), and the result text names that
// folder's path.
TEST_F(DecryptPipelineTest, ItemsInTheWayAreFileErrorsNamingThem) {
    ContainerPlan fileWanted;
    fileWanted.entries = {File(1, 0, u"a.txt", "new")};
    fs::create_directory(fs::path(Out(u"a.txt")));
    EXPECT_EQ(Decrypt(Write(fileWanted)), Failed(2, 5));
    std::vector<char16_t> text(1024);
    SLTDLibV2::GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
    EXPECT_EQ(std::u16string(text.data()), Out(u"a.txt"));
    EXPECT_EQ(Tree(out), std::vector<std::string>{"a.txt/"});

    ContainerPlan folderWanted;
    folderWanted.entries = {Folder(1, 0, u"d"), File(2, 1, u"x", "x")};
    Put(u"d", "a file");
    // A file sitting where a folder must go fails with Failed(2, 183) and keeps its contents.
    EXPECT_EQ(Decrypt(Write(folderWanted)), Failed(2, 183));
    EXPECT_EQ(Read(u"d"), "a file");
}

// --- Hostile and damaged containers -------------------------------------------------------------

struct HostileCase {
    const char* label;
    std::function<Bytes()> make;
};

// Builds a plan from entries, optionally with compressed data.
ContainerPlan WithEntries(std::vector<TestEntry> entries, bool compressed = false) {
    ContainerPlan plan;
    plan.entries = std::move(entries);
    plan.compressed = compressed;
    return plan;
}

// Builds the container and then removes its last keepFromEnd bytes. keepFromEnd must not exceed
// the container's size.
Bytes Truncated(const ContainerPlan& plan, size_t keepFromEnd) {
    Bytes bytes = BuildContainer(plan);
    // Erased rather than resized: g++ 12 with the sanitizers takes a shrinking resize for an
    // overflowing fill and refuses to compile it.
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(keepFromEnd), bytes.end());
    return bytes;
}

// Returns a copy of the entry with change applied. The tests use it to make a recorded field
// disagree with the real contents.
TestEntry Lying(TestEntry e, std::function<void(TestEntry&)> change) {
    change(e);
    return e;
}

// A function-local static, so the same list backs both the instantiation's index range and its
// name generator. Every case must end in Failed(1, 10). The cases cover parent loops,
// self-parents, missing parents and file parents; duplicate and zero ids; cut-off index and data;
// sizes of 2^40 (1,099,511,627,776) bytes; offsets into the header or near the top of the range; a
// password differing by case; and damaged deflate streams.
const std::vector<HostileCase>& HostileCases() {
    static const std::vector<HostileCase> cases = {
        {"parent_loop", [] { return BuildContainer(WithEntries({Folder(1, 2, u"x"), Folder(2, 1, u"y")})); }},
        {"parent_self", [] { return BuildContainer(WithEntries({Folder(1, 1, u"x")})); }},
        {"parent_missing", [] { return BuildContainer(WithEntries({File(1, 7, u"a", "x")})); }},
        {"parent_is_file", [] { return BuildContainer(WithEntries({File(1, 0, u"f", "x"), File(2, 1, u"g", "y")})); }},
        {"duplicate_id", [] { return BuildContainer(WithEntries({File(1, 0, u"a", "x"), File(1, 0, u"b", "y")})); }},
        {"zero_id", [] { return BuildContainer(WithEntries({File(0, 0, u"a", "x")})); }},
        {"truncated_index", [] { return Truncated(WithEntries({File(1, 0, u"a", "")}), 10); }},
        {"truncated_data", [] { return Truncated(WithEntries({File(1, 0, u"a", "0123"), File(2, 0, u"b", std::string(100, 'b'))}), 16); }},
        {"size_2_40_plain", [] { return BuildContainer(WithEntries({Lying(File(1, 0, u"a", "abc"), [](TestEntry& e) { e.recordedSize = 1ull << 40; })})); }},
        {"offset_into_header", [] { return BuildContainer(WithEntries({Lying(File(1, 0, u"a", "abc"), [](TestEntry& e) { e.recordedOffset = 0; })})); }},
        {"offset_past_end", [] { return BuildContainer(WithEntries({Lying(File(1, 0, u"a", "abc"), [](TestEntry& e) { e.recordedOffset = ~0ull - 8; })})); }},
        {"wrong_password", [] {
             ContainerPlan plan = WithEntries({File(1, 0, u"a", "abc")});
             plan.password = u"Secret";
             return BuildContainer(plan);
         }},
        {"size_2_40_compressed", [] { return BuildContainer(WithEntries({Lying(File(1, 0, u"a", "abc"), [](TestEntry& e) { e.recordedSize = 1ull << 40; })}, true)); }},
        {"decompression_bomb", [] { return BuildContainer(WithEntries({Lying(File(1, 0, u"bomb", std::string(1 << 20, '\0')), [](TestEntry& e) { e.recordedSize = 1000; })}, true)); }},
        {"corrupt_stream", [] {
             return BuildContainer(WithEntries({Lying(File(1, 0, u"z", RandomBytes(5000, 3)), [](TestEntry& e) {
                 std::string s = Deflate(e.contents);
                 s[s.size() / 2] ^= 0x55;
                 e.stream = s;
             })}, true));
         }},
        {"stream_ends_short", [] { return BuildContainer(WithEntries({Lying(File(1, 0, u"s", "hello world"), [](TestEntry& e) { e.recordedSize = 20; })}, true)); }},
        {"stream_missing", [] { return BuildContainer(WithEntries({Lying(File(1, 0, u"m", "hello"), [](TestEntry& e) { e.stream = ""; })}, true)); }},
    };
    return cases;
}

// The parameter is an index into HostileCases rather than the case itself. The test name is looked
// up by the same index.
class HostileContainer : public DecryptPipelineTest, public ::testing::WithParamInterface<size_t> {};
INSTANTIATE_TEST_SUITE_P(Cases, HostileContainer, ::testing::Range<size_t>(0, HostileCases().size()),
                         [](const auto& info) { return std::string(HostileCases()[info.param].label); });

// Besides the result, the job must report failure in its end notification.
TEST_P(HostileContainer, FailsWithTheFormatErrorAndWritesNothingOutsideTheOutputFolder) {
    const HostileCase& c = HostileCases()[GetParam()];
    EXPECT_EQ(Decrypt(WriteRaw(c.make())), Failed(1, 10));
    EXPECT_EQ(recorder.Last(Notify::kDecryptEnd)->success, 0);

    // Nothing is left under a restored name, not even the beginning of a file the job had
    // started, and no temporary file either.
    EXPECT_EQ(Tree(temp.Path()), (std::vector<std::string>{"box.lock", "out/"}));
}

// answer is the reply to each damaged-entry notification: 0 fails the job, 1 skips the entry and
// goes on, -1 cancels.
struct DamagedEntryCase {
    const char* label;
    intptr_t answer;  // to the damaged-entry notification
    Result result;
    std::u16string text;             // the result text
    std::vector<std::string> tree;  // of the output folder
};

// Each pass decrypts the same container with a different reply to the damage notification. The
// output folder is emptied and recreated afterwards, so every pass starts clean.
TEST_F(DecryptPipelineTest, DamagedEntriesAreReportedAndTheAnswerDecides) {
    // d/bad is found damaged before anything is restored (stored outside the data area), z
    // while it is restored (its stream changed).
    ContainerPlan plan = WithEntries({}, true);
    // Its parent is the folder d, and offset 0 places its data outside the data area.
    TestEntry outside = File(3, 2, u"bad", "bad");
    outside.recordedOffset = 0;
    TestEntry corrupt = File(4, 0, u"z", RandomBytes(5000, 3));
    std::string stream = Deflate(corrupt.contents);
    stream[stream.size() / 2] ^= 0x55;
    corrupt.stream = stream;
    plan.entries = {File(1, 0, u"a", "alpha"), Folder(2, 0, u"d"), outside, corrupt, File(5, 0, u"e", "echo")};
    const std::u16string container = Write(plan);
    const std::u16string badPath = std::u16string(u"d") + Platform::kPathSeparator + u"bad";
    // A failed pass names d/bad in the result text and restores nothing. Going on restores a, the
    // folder d and e, and skips both damaged files. A cancelled pass leaves an empty result text
    // and no files.
    const DamagedEntryCase cases[] = {
        {"fail", 0, Failed(1, 10), badPath, {}},
        {"go_on", 1, kSucceeded, u"", {"a", "d/", "e"}},
        {"cancel", -1, Failed(1, 12), u"", {}},
    };
    for (const DamagedEntryCase& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.delivered.clear();
        recorder.answers[Notify::kDamagedEntry] = c.answer;
        EXPECT_EQ(Decrypt(container), c.result);
        std::vector<char16_t> text(1024);
        SLTDLibV2::GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
        EXPECT_EQ(std::u16string(text.data()), c.text);
        EXPECT_EQ(Tree(out), c.tree);
        std::vector<std::u16string> reported;
        for (const EngineTest::Delivered& d : recorder.delivered) {
            if (d.type == Notify::kDamagedEntry) reported.push_back(d.detail);
        }
        // Each report reads "relative -> destination". z is reported only when the job goes on
        // past d/bad.
        std::vector<std::u16string> expected = {badPath + u" -> " + Out(badPath)};
        if (c.answer == 1) expected.push_back(u"z -> " + Out(u"z"));
        EXPECT_EQ(reported, expected);
        fs::remove_all(fs::path(out));
        fs::create_directory(fs::path(out));
    }
}

// The damage sits 50 bytes before the stream's end, so much of z is written before it is found.
// The job stops naming z, keeps a, never reaches c, and leaves no z.
TEST_F(DecryptPipelineTest, AnEntryDamagedWhileRestoredStopsTheJobNamingItAndLeavesNoFile) {
    TestEntry corrupt = File(2, 0, u"z", RandomBytes(3 * kBuffer, 5));
    std::string stream = Deflate(corrupt.contents);
    stream[stream.size() - 50] ^= 0x55;
    corrupt.stream = stream;
    EXPECT_EQ(Decrypt(Write(WithEntries({File(1, 0, u"a", "alpha"), corrupt, File(3, 0, u"c", "c")}, true))), Failed(1, 10));
    std::vector<char16_t> text(1024);
    SLTDLibV2::GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
    EXPECT_EQ(std::u16string(text.data()), u"z");
    EXPECT_EQ(Tree(out), std::vector<std::string>{"a"});
}

}  // namespace

// --- Round trips through both pipelines -------------------------------------------------------

namespace {

// Two uppercase hex digits per byte, high nibble first. For example, a byte 0x3F gives "3F".
std::u16string Hex(const SLTDLibV2::IdentityKey& key) {
    std::u16string text;
    for (uint8_t b : key) {
        text += u"0123456789ABCDEF"[b >> 4];
        text += u"0123456789ABCDEF"[b & 15];
    }
    return text;
}

struct RoundTripCase {
    const char* label;
    std::u16string cipherOptions;
    bool compressed;
};

class RoundTrip : public DecryptPipelineTest, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    // A source tree with sizes around the buffers, Japanese names and a read-only file.
    std::u16string MakeSources() {
        const std::u16string src = temp.Join(u"データ");
        const std::u16string sep(1, Platform::kPathSeparator);
        fs::create_directories(fs::path(src + sep + u"下位" + sep + u"空"));
        files = {
            {u"empty.txt", ""},
            {u"one.txt", "1"},
            {u"下位" + sep + u"buffer+1.bin", RandomBytes(kBuffer + 1, 11)},
            {u"下位" + sep + u"repetitive.txt", Repetitive(3 * kBuffer + 7)},
            {u"読み取り専用.txt", "read only"},
        };
        for (const auto& [name, bytes] : files) TestSupport::WriteFileBytes(src + sep + name, bytes);
        SLTDLibV2::MFCEx::SetAttributes(src + sep + u"読み取り専用.txt", 0x1);
        return src;
    }

    std::vector<std::pair<std::u16string, std::string>> files;
};

INSTANTIATE_TEST_SUITE_P(
    Ciphers, RoundTrip,
    ::testing::Values(RoundTripCase{"aes128", u"-etAES -ekl16 -ebl16", false},
                      RoundTripCase{"aes128_compressed", u"-etAES -ekl16 -ebl16 -eComp", true},
                      RoundTripCase{"aes256_compressed", u"-etAES -ekl32 -ebl16 -eComp", true},
                      RoundTripCase{"blowfish448", u"-etBLOWFISH -ekl56 -ebl8", false},
                      RoundTripCase{"blowfish128_compressed", u"-etBLOWFISH -ekl16 -ebl8 -eComp", true},
                      RoundTripCase{"camellia256", u"-etCAMELLIA -ekl32 -ebl16", false}),
    [](const auto& info) { return std::string(info.param.label); });

// Encrypts the source folder with the case's cipher options, the password "pass word" (quoted for
// its blank), and -U followed by this machine's identity key in hex. The container can then be
// opened either way.
TEST_P(RoundTrip, WhatIsEncryptedIsRestoredWithTimesAndAttributes) {
    const std::u16string src = MakeSources();
    const std::u16string container = temp.Join(u"往復.lock");
    ASSERT_EQ(RunRecorded(u"a " + GetParam().cipherOptions + u" -p\"pass word\" -U" + Hex(SLTDLibV2::ComputeIdentityKey()) +
                              u" " + Quoted(container) + u" " + Quoted(src),
                          recorder),
              kSucceeded);

    // Once by password, once by this machine's identity.
    for (const std::u16string& key : {std::u16string(u"-p\"pass word\""), std::u16string(u"-U")}) {
        SCOPED_TRACE(Utf8(key));
        // Each key restores into its own folder. With edo2 the single top folder "データ" goes
        // directly under it, and with ao0 no question arises because the folder starts empty.
        out = temp.Join(key == u"-U" ? u"by-identity" : u"by-password");
        ASSERT_EQ(RunRecorded(u"e " + key + u" -edir" + Quoted(out) + u" -ao0 -edo2 " + Quoted(container), recorder),
                  kSucceeded);
        EXPECT_EQ(recorder.questions, 0);
        const std::u16string restored = Out(u"データ");
        for (const auto& [name, bytes] : files) {
            const std::u16string from = src + Platform::kPathSeparator + name;
            const std::u16string to = restored + Platform::kPathSeparator + name;
            const AttributeData original = Attributes(from);
            const AttributeData copy = Attributes(to);
            EXPECT_EQ(TestSupport::ReadFileBytes(to), bytes) << Utf8(name);
            EXPECT_EQ(copy.lastWrite, original.lastWrite) << Utf8(name);
            // Compares only the bits of the attribute word selected by this mask, the same mask
            // the permission-free folder test uses.
            EXPECT_EQ(copy.attributes & 0x37, original.attributes & 0x37) << Utf8(name);
        }
        // The restored top folder, given an empty suffix, and the nested empty folder must keep
        // the source's last-write times.
        for (const std::u16string& folder : {std::u16string(), u"下位" + std::u16string(1, Platform::kPathSeparator) + u"空"}) {
            const std::u16string suffix = folder.empty() ? folder : Platform::kPathSeparator + folder;
            EXPECT_EQ(Attributes(restored + suffix).lastWrite, Attributes(src + suffix).lastWrite) << Utf8(folder);
        }
        // The expected tree is the source tree prefixed with the top folder, sorted the way Tree
        // reports.
        std::vector<std::string> expected = {Utf8(u"データ/")};
        for (const std::string& item : Tree(src)) expected.push_back(expected.front() + item);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Tree(out), expected);
    }

    // Testing the container by password also reports no failed entry.
    std::vector<SLTDLibV2::EntryTestFailure> failures;
    EXPECT_EQ(LastResult(SLTDLibV2::TestContainer(container.c_str(), u"pass word", false, failures)), kSucceeded);
    EXPECT_TRUE(failures.empty());
}

// --- Names a system may or may not hold -------------------------------------------------------

struct NameCase {
    const char* label;
    std::u16string name;
    // A folder case stores the name as a folder holding the file "inner".
    bool asFolder;  // a folder holding the file "inner", else a file
    bool posix;     // restorable under the POSIX rules
    bool windows;   // restorable under the Windows rules
};

// A name counts as restorable only where the local rules allow it as one item. "..", ".", "", a
// slash, a NUL character and an unpaired surrogate are refused under both rules. Backslashes,
// colons, device names, trailing dots or blanks, tabs and the reserved characters are refused only
// under the Windows rules.
const std::vector<NameCase>& NameCases() {
    static const std::vector<NameCase> cases = {
        {"ordinary", u"report.txt", false, true, true},
        {"dotdot_folder", u"..", true, false, false},
        {"dot", u".", false, false, false},
        {"empty", u"", false, false, false},
        {"slash", u"a/b", false, false, false},
        {"zero_character", std::u16string(u"a\0b", 3), false, false, false},
        {"unpaired_surrogate", u"a\xD800", false, false, false},
        {"backslash", u"a\\b", false, true, false},
        {"drive", u"C:x", false, true, false},
        {"colon", u"a:b", false, true, false},
        {"device", u"CON", false, true, false},
        {"device_with_extension", u"aux.c", false, true, false},
        {"device_folder", u"nul", true, true, false},
        {"trailing_dot", u"x.", false, true, false},
        {"trailing_blank", u"x ", false, true, false},
        {"tab", u"tab\tname", false, true, false},
        {"reserved_characters", u"a<b>c|d?e*f\"g", false, true, false},
    };
    return cases;
}

class EntryNames : public DecryptPipelineTest, public ::testing::WithParamInterface<size_t> {};
INSTANTIATE_TEST_SUITE_P(Cases, EntryNames, ::testing::Range<size_t>(0, NameCases().size()),
                         [](const auto& info) { return std::string(NameCases()[info.param].label); });

// Listing and testing show every name; extracting refuses, before creating anything, a name
// this system cannot hold as one item, and restores every other one.
TEST_P(EntryNames, AreListedAndTestedAlwaysAndRestoredWhereTheSystemCanHoldThem) {
    const NameCase& c = NameCases()[GetParam()];
    // A folder name is checked by putting a file in it, so restoring it must also create a child.
    const std::vector<TestEntry> entries =
        c.asFolder ? std::vector<TestEntry>{Folder(1, 0, c.name), File(2, 1, u"inner", "payload")}
                   : std::vector<TestEntry>{File(1, 0, c.name, "payload")};
    const std::u16string container = Write(WithEntries(entries));

    std::vector<SLTDLibV2::ListedEntry> listed;
    ASSERT_EQ(LastResult(SLTDLibV2::ListContainer(container.c_str(), u"secret", false, listed)), kSucceeded);
    ASSERT_EQ(listed.size(), entries.size());
    // Listing reports the name exactly as stored, including names that cannot be restored.
    EXPECT_EQ(listed.front().path, c.name);

    std::vector<SLTDLibV2::EntryTestFailure> failures;
    EXPECT_EQ(LastResult(SLTDLibV2::TestContainer(container.c_str(), u"secret", false, failures)), kSucceeded);
    EXPECT_TRUE(failures.empty());

    // Picks the column of this build's name rules.
    const bool restorable = SLTDLibV2::kLocalNameRules == SLTDLibV2::NameRules::kPosix ? c.posix : c.windows;
    if (restorable) {
        EXPECT_EQ(Decrypt(container), kSucceeded);
        if (c.asFolder) {
            EXPECT_EQ(Tree(out), (std::vector<std::string>{Utf8(c.name) + "/", Utf8(c.name) + "/inner"}));
            EXPECT_EQ(Read(c.name + Platform::kPathSeparator + u"inner"), "payload");
        } else {
            EXPECT_EQ(Tree(out), std::vector<std::string>{Utf8(c.name)});
            EXPECT_EQ(Read(c.name), "payload");
        }
    } else {
        EXPECT_EQ(Decrypt(container), Failed(2, 123));  // the invalid-name error
        EXPECT_EQ(recorder.Last(Notify::kDecryptEnd)->success, 0);
        // The refused name leaves the temporary folder holding only the container and the empty
        // output folder.
        EXPECT_EQ(Tree(temp.Path()), (std::vector<std::string>{"box.lock", "out/"}));
    }
}

}  // namespace
