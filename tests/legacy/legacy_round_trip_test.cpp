// Whole jobs through RunJob: encrypting and restoring Japanese names, nested folders, empty
// and read-only files; refusals, cancellation, notifications and the folder rules.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"
#include "legacy/legacy_engine_api.h"
#include "legacy_container_oracle.h"
#include "legacy_fixture.h"
#include "legacy_recorder.h"

namespace {

using namespace LegacyTest;
namespace MFCEx = SLTDLibV2::MFCEx;

// Built once when the test program starts; every relative path below joins its parts with it, both
// in the names handed to At and in the paths the tests expect back.
const std::string kSep = AnsiSeparator();

// gtest builds a fresh fixture for each test, so each test gets its own TempFolder, and the
// container, output folder and inputs all live under that folder.
class LegacyRoundTripTest : public ::testing::Test {
protected:
    Name At(const std::string& relative) const { return folder.Join(Ascii(relative)); }
    Name At(const Name& relative) const { return folder.Join(relative); }
    // Most tests use this one container path; the tests that need other container names write
    // their commands out by hand.
    Name Container() const { return At("box.lock"); }
    Name Out() const { return At("out"); }

    // Builds an "A" command of the form A -p"pw" "<container>" "<input>"…, with the inputs in the
    // order given. runJob can be swapped for RunJobKeepingExisting so the same command runs under
    // the other policy.
    int32_t Encrypt(const std::vector<Name>& inputs, const std::string& password = "pw",
                    int32_t (*runJob)(const char*) = &SLTDLibV1::RunJob) {
        std::string command = "A -p" + Quoted(password) + " " + Quoted(Container().ansi);
        for (const Name& input : inputs) command += " " + Quoted(input.ansi);
        return runJob(command.c_str());
    }
    // Builds an "E" command. options goes in unquoted between the output folder and the container,
    // so it can hold several flags such as "-ao0 -edo0".
    int32_t Extract(const std::string& options, const std::string& password = "pw") {
        const std::string command = "E -p" + Quoted(password) + " -edir" + Quoted(Out().ansi) + " " + options + " " +
                                    Quoted(Container().ansi);
        return SLTDLibV1::RunJob(command.c_str());
    }
    // Every name in the temporary folder, recursively, relative to it.
    std::vector<std::u16string> AllNames() const {
        // Collects every entry below the temporary folder as a path relative to it, sorted so that
        // comparisons do not depend on the order the directory walk returns.
        std::vector<std::u16string> names;
        const std::filesystem::path root = FsPath(folder.Path());
        for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
            names.push_back(std::filesystem::relative(item.path(), root).u16string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
};

// Reads attributes through the wide form of the path, so the Japanese names need no conversion to
// the code page.
SLTDLibV2::AttributeData DataOf(const Name& path) { return MFCEx::GetAttributeData(path.wide); }

TEST_F(LegacyRoundTripTest, JapaneseNamesNestedFoldersEmptyAndReadOnlyFilesComeBack) {
    // 表/ソ/暗号.bin, 表/empty, 表/readonly.txt, and a top-level ソ.dat.
    const Name top = kHyou, deep = kHyou + Ascii(kSep) + kSo;
    // Only the deeper folder is made here, yet files are then written straight into 表, so this
    // call has to create 表 as well.
    MakeFolder(At(deep));
    const struct {
        Name path;
        std::string bytes;
        bool readOnly;
    } files[] = {
        {deep + Ascii(kSep) + kAngou + Ascii(".bin"), Pattern(40000, 1), false},  // several pieces
        {top + Ascii(kSep + "empty"), "", false},
        {top + Ascii(kSep + "readonly.txt"), Pattern(17, 2), true},
        {kSo + Ascii(".dat"), Pattern(16, 3), false},
    };
    for (const auto& f : files) {
        WriteFile(At(f.path), f.bytes);
        // The read-only attribute is set after the write, so the write itself is not refused.
        if (f.readOnly) MFCEx::SetAttributes(At(f.path).wide, SLTDLibV2::Attr::kReadOnly);
    }

    // One folder and one file as top-level inputs. A success leaves an all-zero result with empty
    // text, which the next line checks.
    ASSERT_EQ(Encrypt({At(top), At(kSo + Ascii(".dat"))}), 0) << GetLast();
    EXPECT_EQ(GetLast(), LastResult{});
    // -ao0 raises no question here because Out does not exist yet. -edo0 puts the stored paths
    // straight under Out.
    ASSERT_EQ(Extract("-ao0 -edo0"), 0) << GetLast();
    EXPECT_EQ(GetLast(), LastResult{});

    // The expected order is by UTF-16 code unit: U+30BD (ソ) comes before U+8868 (表).
    EXPECT_EQ(Listing(Out()), (std::vector<std::u16string>{u"\u30BD.dat", u"\u8868"}));
    for (const auto& f : files) {
        // With -edo0 each file comes back at Out plus its path relative to the input folder, e.g.
        // Out\表\ソ\暗号.bin.
        const Name restored = Out() + Ascii(kSep) + f.path;
        EXPECT_EQ(ReadFile(restored), f.bytes) << f.path.ansi;
        const SLTDLibV2::AttributeData before = DataOf(At(f.path)), after = DataOf(restored);
        // The restored file keeps the source's last-write time, and the read-only bit comes back
        // only on the one file that had it.
        EXPECT_EQ(after.lastWrite, before.lastWrite) << f.path.ansi;
        EXPECT_EQ(after.Size(), f.bytes.size());
        EXPECT_EQ(after.attributes & SLTDLibV2::Attr::kReadOnly, f.readOnly ? SLTDLibV2::Attr::kReadOnly : 0u);
    }
}

TEST_F(LegacyRoundTripTest, ANameOutsideTheCodePageStopsTheJobBeforeAnyContainerIsWritten) {
    MakeFolder(At("in"));
    WriteFile(At("in" + kSep + "ok.txt"), "fine");
    // One name with an accented Latin letter and one in another script. Each gets its own folder
    // inside "in", so the job fails while it walks the inputs.
    for (const std::u16string name : {u"caf\u00E9", u"\u0915.txt"}) {  // an accented letter; another script
        const std::filesystem::path odd = FsPath(At("in")) / name;
        std::filesystem::create_directory(odd);
        for (const bool earlierFile : {false, true}) {
            // The second pass puts a file at the container path first, to show the refusal leaves
            // it as it was.
            if (earlierFile) WriteFile(Container(), "an earlier file");
            EXPECT_EQ(Encrypt({At("in")}), 3);
            // Code 3 comes back both as the return value and as the result pair, with the
            // container path as its text.
            EXPECT_EQ(GetLast(), (LastResult{1, 3, Container().ansi}));
            if (earlierFile) {
                EXPECT_EQ(ReadFile(Container()), "an earlier file");
                // Removed so that the listing check and the next pass start without a container.
                std::filesystem::remove(FsPath(Container()));
            }
            // Only "in" remains, so no container or temporary file was left next to it.
            EXPECT_EQ(Listing(folder.Path()), (std::vector<std::u16string>{u"in"}));
        }
        // Each odd name is tested alone: its folder goes before the next one is made.
        std::filesystem::remove(odd);
    }
}

TEST_F(LegacyRoundTripTest, AWrongPasswordRestoresNothing) {
    WriteFile(At("f"), "x");
    ASSERT_EQ(Encrypt({At("f")}, "right"), 0);
    // Code 6 with the container path, and Out is not even created.
    EXPECT_EQ(Extract("-edo0", "wrong"), 6);
    EXPECT_EQ(GetLast(), (LastResult{1, 6, Container().ansi}));
    EXPECT_FALSE(Exists(Out()));
}

TEST_F(LegacyRoundTripTest, AFailedOrCancelledEncryptionLeavesNoContainerAndTheEarlierFileAlone) {
    WriteFile(At("f1"), Pattern(100, 1));
    WriteFile(At("f2"), Pattern(100, 2));
    const struct {
        std::string what;
        uint32_t type;
        std::deque<intptr_t> answers;
        std::string second;  // the second input
        LastResult expected;
    } cases[] = {
        {"cancelled at the start", 1, {-1}, "f2", {1, 12, ""}},
        {"cancelled at the second file", 3, {0, -1}, "f2", {1, 12, ""}},
        {"a missing input", 0, {}, "missing", {2, 2, ""}},
    };
    for (const auto& c : cases) {
        // The earlier container is written again for every case, because each case has to show it
        // surviving.
        WriteFile(Container(), "earlier");
        // The recorder is made inside the loop, so it unregisters at the end of each case before
        // the next one registers.
        LegacyRecorder recorder;
        recorder.sequences[c.type] = c.answers;
        const int32_t rc = Encrypt({At("f1"), At(c.second)});
        LastResult expected = c.expected;
        // A kind 2 result names the input; a kind 1 result names the container.
        expected.text = expected.kind == 2 ? At(c.second).ansi : Container().ansi;
        EXPECT_EQ(GetLast(), expected) << c.what;
        // The return value is the code for kind 1 results and -1 for kind 2, e.g. 12 when
        // cancelled but -1 for the missing input.
        EXPECT_EQ(rc, expected.kind == 1 ? expected.code : -1) << c.what;
        EXPECT_EQ(ReadFile(Container()), "earlier") << c.what;
        EXPECT_EQ(Listing(folder.Path()), (std::vector<std::u16string>{u"box.lock", u"f1", u"f2"})) << c.what;
        // Even a failed or cancelled job sends exactly one type 2 notification, with success 0 and
        // the container path.
        const std::vector<Seen> end = recorder.OfType(2);
        ASSERT_EQ(end.size(), 1u) << c.what;
        EXPECT_EQ(end[0].success, 0);
        EXPECT_EQ(end[0].containerPath, Container().ansi);
    }
}

TEST_F(LegacyRoundTripTest, AFileThatAppearsAtTheContainerPathIsReplacedOnlyWhenTheCallerAllows) {
    WriteFile(At("f1"), Pattern(100, 1));
    const struct {
        std::string what;
        bool keepExisting;
        bool appears;  // another writer creates the container's path while the job runs
    } cases[] = {
        {"replacing", false, true},
        {"keeping, nothing appears", true, false},
        {"keeping, a file appears", true, true},
    };
    for (const auto& c : cases) {
        LegacyRecorder recorder;
        // The file is written from inside the type 3 notification, so it appears at the container
        // path after the job has started.
        if (c.appears) recorder.during[3] = [&] { WriteFile(Container(), "appeared"); };
        const int32_t rc =
            Encrypt({At("f1")}, "pw", c.keepExisting ? &SLTDLibV1::RunJobKeepingExisting : &SLTDLibV1::RunJob);
        EXPECT_EQ(Listing(folder.Path()), (std::vector<std::u16string>{u"box.lock", u"f1"})) << c.what;
        // Only keeping plus a file appearing refuses: the return is -1, the result is {2, 80,
        // container}, and the other writer's file stays.
        if (c.keepExisting && c.appears) {
            EXPECT_EQ(rc, -1) << c.what;
            EXPECT_EQ(GetLast(), (LastResult{2, 80, Container().ansi})) << c.what;
            EXPECT_EQ(ReadFile(Container()), "appeared") << c.what;
        } else {
            EXPECT_EQ(rc, 0) << c.what << " " << GetLast();
            // In the other cases the new container has to be complete and readable, so it is
            // opened and f1 is checked.
            ASSERT_EQ(Extract("-ao1 -edo0"), 0) << c.what << " " << GetLast();
            EXPECT_EQ(ReadFile(Out() + Ascii(kSep + "f1")), Pattern(100, 1)) << c.what;
            std::filesystem::remove_all(FsPath(Out()));
        }
        // Removed so that "keeping, nothing appears" really starts with no file at the container
        // path.
        std::filesystem::remove(FsPath(Container()));
    }
}

TEST_F(LegacyRoundTripTest, TheContainerIsNeverWalkedIntoItself) {
    // The container is written inside the folder being encrypted, over an earlier one there.
    MakeFolder(At("d"));
    WriteFile(At("d" + kSep + "a"), "a");
    const Name inside = At("d" + kSep + "self.lock");
    WriteFile(inside, "an earlier container");
    // The second round runs with the first round's container already inside d, and it still must
    // not be stored.
    for (int round = 0; round < 2; ++round) {
        const std::string command = "A -p\"pw\" " + Quoted(inside.ansi) + " " + Quoted(At("d").ansi);
        ASSERT_EQ(SLTDLibV1::RunJob(command.c_str()), 0) << GetLast();
        std::vector<std::string> names;
        // Records hold bare names, folder first, so ["d", "a"] means self.lock was left out both
        // times.
        for (const ParsedRecord& r : ParseContainer(ReadBytes(inside), "pw").records) names.push_back(r.name);
        EXPECT_EQ(names, (std::vector<std::string>{"d", "a"}));
    }
}

TEST_F(LegacyRoundTripTest, FilesThatChangeSizeBeforeTheyAreReadKeepTheirRecordedSizeWithAWarning) {
    const std::string shrinkData = Pattern(20000, 3), growData = Pattern(50, 4);
    WriteFile(At("shrinks"), shrinkData);
    WriteFile(At("grows"), growData);
    WriteFile(At("steady"), growData);
    WriteFile(At("rewritten"), growData);
    LegacyRecorder recorder;
    recorder.during[SLTDLibV1::LegacyNotify::kItemBegin] = [&] {
        // Callback pushes the record before it runs the hook, so seen.back() is the item whose
        // reading is about to begin.
        const std::string& item = recorder.seen.back().itemPath;
        if (item == At("shrinks").ansi) WriteFile(At("shrinks"), shrinkData.substr(0, 100));
        if (item == At("grows").ansi) WriteFile(At("grows"), growData + "more");
        // Same size, other contents, and a time one hour later: only the time shows the change.
        if (item == At("rewritten").ansi) {
            // The same size, other contents and a later time.
            const auto before = std::filesystem::last_write_time(FsPath(At("rewritten")));
            WriteFile(At("rewritten"), Pattern(growData.size(), 5));
            std::filesystem::last_write_time(FsPath(At("rewritten")), before + std::chrono::hours(1));
        }
    };
    ASSERT_EQ(Encrypt({At("shrinks"), At("grows"), At("steady"), At("rewritten")}), 0) << GetLast();

    const std::vector<Seen> warnings = recorder.OfType(SLTDLibV1::LegacyNotify::kItemWarning);
    // Three warnings, in input order; steady, left untouched, gets none.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].itemPath, At("shrinks").ansi);
    EXPECT_EQ(warnings[1].itemPath, At("grows").ansi);
    EXPECT_EQ(warnings[2].itemPath, At("rewritten").ansi);
    for (const Seen& s : warnings) {
        EXPECT_EQ(s.containerPath, Container().ansi);
        EXPECT_EQ(s.warning, static_cast<uint32_t>(SLTDLibV2::ItemWarning::kChangedWhileRead));
    }
    const ParsedContainer parsed = ParseContainer(ReadBytes(Container()), "pw");
    ASSERT_EQ(parsed.records.size(), 4u);
    // The record keeps its recorded 20000 bytes: the 100 bytes still there, then 19900 zero bytes.
    EXPECT_EQ(parsed.records[0].contents, shrinkData.substr(0, 100) + std::string(shrinkData.size() - 100, '\0'));
    // The grown file keeps its recorded 50 bytes; the 4 added bytes are dropped.
    EXPECT_EQ(parsed.records[1].contents, growData);
    EXPECT_EQ(parsed.records[2].contents, growData);
    // The rewritten file keeps its size, so its new contents are stored in full.
    EXPECT_EQ(parsed.records[3].contents, Pattern(growData.size(), 5));
}

TEST_F(LegacyRoundTripTest, NotificationsCarryTheJobsProgress) {
    MakeFolder(At("d"));
    WriteFile(At("d" + kSep + "x"), Pattern(20, 1));
    WriteFile(At("y"), Pattern(33000, 2));
    // Makes the first throttled notifications due, so that at least one of type 4 and one of type
    // 5 are sent.
    ResetThrottles();
    {
        LegacyRecorder recorder(0x8001);
        ASSERT_EQ(Encrypt({At("d"), At("y")}), 0) << GetLast();
        const uint64_t containerSize = ReadFile(Container()).size();
        // Begin, one type 3 per file (the folder d gets none), then end. Throttled types 4, 5 and
        // 14 are left out because their number depends on the clock.
        EXPECT_EQ(recorder.UnthrottledTypes(), (std::vector<uint32_t>{1, 3, 3, 2}));
        for (const Seen& s : recorder.seen) {
            EXPECT_EQ(s.message, 0x8001u);
            EXPECT_EQ(s.containerPath, Container().ansi);
            // The type 2 record carries no sizes, so only the other records are checked against
            // the container's size.
            if (s.type == 2) continue;
            EXPECT_EQ(s.totalSize, containerSize);
            EXPECT_LE(s.totalDone, containerSize);
        }
        const std::vector<Seen> items = recorder.OfType(3);
        EXPECT_EQ(items[0].itemPath, At("d" + kSep + "x").ansi);
        // 32 and 33008 are the file sizes 20 and 33000 each rounded up to a multiple of 16.
        EXPECT_EQ(items[0].itemSize, 32u);
        EXPECT_EQ(items[1].itemPath, At("y").ansi);
        EXPECT_EQ(items[1].itemSize, 33008u);
        EXPECT_EQ(items[1].itemDone, 0u);
        // The first notifications 4 and 5 always go out.
        ASSERT_FALSE(recorder.OfType(4).empty());
        ASSERT_FALSE(recorder.OfType(5).empty());
        // The first type 5 notification already reports all 32 bytes of x.
        EXPECT_EQ(recorder.OfType(5)[0].itemDone, 32u);
        EXPECT_EQ(recorder.OfType(2)[0].success, 1);
    }
    ResetThrottles();
    {
        LegacyRecorder recorder;
        ASSERT_EQ(Extract("-edo0"), 0) << GetLast();
        // On extraction each of d, x and y gets a 13 and a 15; the folder d gets them too.
        EXPECT_EQ(recorder.UnthrottledTypes(), (std::vector<uint32_t>{11, 13, 15, 13, 15, 13, 15, 12}));
        const std::vector<Seen> begins = recorder.OfType(13);
        // 33020 is the sum of the stored sizes, 20 + 33000, not of the padded ones.
        EXPECT_EQ(recorder.OfType(11)[0].totalSize, 33020u);
        EXPECT_EQ(recorder.OfType(11)[0].totalDone, 0u);
        // Stored names, not paths; folders have size 0.
        EXPECT_EQ(begins[0].itemPath, "d");
        EXPECT_EQ(begins[0].itemSize, 0u);
        EXPECT_EQ(begins[1].itemPath, "x");
        EXPECT_EQ(begins[1].itemSize, 20u);
        EXPECT_EQ(begins[2].itemPath, "y");
        const std::vector<Seen> ends = recorder.OfType(15);
        EXPECT_EQ(ends.back().totalDone, 33020u);
        EXPECT_EQ(ends.back().itemDone, 33000u);
        ASSERT_FALSE(recorder.OfType(14).empty());
        EXPECT_EQ(recorder.OfType(12)[0].success, 1);
    }
}

TEST_F(LegacyRoundTripTest, OverwriteDecisions) {
    // Two stored files; both exist already with other contents. Stored ones are older or newer
    // than the existing files by the test's choice of which was written last.
    WriteFile(At("a"), "stored a");
    WriteFile(At("b"), "stored b");
    ASSERT_EQ(Encrypt({At("a"), At("b")}), 0);
    const Name outA = Out() + Ascii(kSep + "a"), outB = Out() + Ascii(kSep + "b");
    const SLTDLibV2::FileTime stored = DataOf(At("a")).lastWrite;
    // FileTime counts 100-nanosecond units, so 100 seconds adds 100 × 10000000 = 10^9 to the
    // stored time.
    const auto setExisting = [&](int64_t secondsAfterStored) {
        MakeFolder(Out());
        for (const Name& n : {outA, outB}) {
            WriteFile(n, "existing");
            MFCEx::CFileW file(n.wide, MFCEx::CFileW::modeReadWrite);
            const SLTDLibV2::FileTime t = SLTDLibV2::FileTime::FromValue(stored.Value() + secondsAfterStored * 10000000);
            file.SetFileTime(nullptr, nullptr, &t);
        }
    };
    const struct {
        std::string what;
        std::string ao;
        int64_t existingAge;        // seconds the existing files are newer than the stored ones
        std::deque<intptr_t> answers;
        size_t questions;
        bool existingFilled;        // the question carries the existing file's data
        std::string a, b;           // contents afterwards
        int32_t rc;
    } cases[] = {
        {"AO1 overwrites without asking", "-ao1", 100, {}, 0, false, "stored a", "stored b", 0},
        {"AO0 answer 1 then 3", "-ao0", 0, {1, 3}, 2, false, "stored a", "existing", 0},
        {"AO0 answer 2 covers the rest", "-ao0", 0, {2}, 1, false, "stored a", "stored b", 0},
        {"AO0 answer 4 skips the rest", "-ao0", 0, {4}, 1, false, "existing", "existing", 0},
        {"AO0 answer 0 cancels", "-ao0", 0, {0}, 1, false, "existing", "existing", 12},
        {"AO2 stored as new: no question", "-ao2", 0, {}, 0, false, "stored a", "stored b", 0},
        {"AO2 stored older: asked with the existing data", "-ao2", 100, {3, 1}, 2, true, "existing", "stored b", 0},
    };
    for (const auto& c : cases) {
        setExisting(c.existingAge);
        LegacyRecorder recorder;
        // Each question takes the next queued answer. Once the queue is empty, Callback answers 0,
        // because answers has no entry for 16.
        recorder.sequences[16] = c.answers;
        EXPECT_EQ(Extract(c.ao + " -edo0"), c.rc) << c.what << GetLast();
        const std::vector<Seen> questions = recorder.OfType(16);
        ASSERT_EQ(questions.size(), c.questions) << c.what;
        for (const Seen& q : questions) {
            ASSERT_TRUE(q.itemPath == outA.ansi || q.itemPath == outB.ansi) << q.itemPath;
            // The stored half of the question holds the source file's time and its 8-byte size.
            EXPECT_EQ(q.stored.lastWrite, DataOf(At(q.itemPath == outA.ansi ? "a" : "b")).lastWrite) << c.what;
            EXPECT_EQ(q.stored.Size(), 8u);
            EXPECT_EQ(q.existing.Size(), c.existingFilled ? 8u : 0u) << c.what;
            EXPECT_EQ(q.existing.lastWrite.Value() != 0, c.existingFilled) << c.what;
        }
        EXPECT_EQ(ReadFile(outA), c.a) << c.what;
        EXPECT_EQ(ReadFile(outB), c.b) << c.what;
        // No temporary file is left beside the restored ones.
        EXPECT_EQ(Listing(Out()), (std::vector<std::u16string>{u"a", u"b"})) << c.what;
        // Removed so that setExisting rebuilds both files for the next case.
        std::filesystem::remove_all(FsPath(Out()));
    }
}

TEST_F(LegacyRoundTripTest, AnOldFileIsReplacedOnlyByCompleteNewContents) {
    WriteFile(At("big"), Pattern(50000, 4));
    ASSERT_EQ(Encrypt({At("big")}), 0);
    MakeFolder(Out());
    const Name target = Out() + Ascii(kSep + "big");
    WriteFile(target, "the old contents");
    // Without this the first type 14 notification might be throttled away, and there would be
    // nothing to cancel at.
    ResetThrottles();
    LegacyRecorder recorder;
    // Every type 14 notification would get -1, but the first one already ends the job.
    recorder.answers[14] = -1;  // cancel at the first written piece
    EXPECT_EQ(Extract("-ao1 -edo0"), 12);
    EXPECT_EQ(GetLast(), (LastResult{1, 12, Container().ansi}));
    EXPECT_EQ(ReadFile(target), "the old contents");
    EXPECT_EQ(Listing(Out()), std::vector<std::u16string>{u"big"});
}

// A job cancelled inside the second of three files leaves the first restored and nothing,
// not even a temporary file, for the others; a later run that keeps existing files then
// restores the second one whole instead of keeping a partial one.
TEST_F(LegacyRoundTripTest, ACancelledExtractionLeavesNoPartialFileAndARerunRestoresIt) {
    WriteFile(At("a"), "");
    WriteFile(At("b"), Pattern(50000, 5));
    WriteFile(At("c"), "ccc");
    ASSERT_EQ(Encrypt({At("a"), At("b"), At("c")}), 0);
    MakeFolder(Out());
    {
        ResetThrottles();
        LegacyRecorder recorder;
        // a is empty and sends no type 14, so it is restored before the cancel inside b.
        recorder.answers[14] = -1;  // cancel at the first written piece: the empty a sends none
        EXPECT_EQ(Extract("-ao1 -edo0"), 12);
        EXPECT_EQ(Listing(Out()), std::vector<std::u16string>{u"a"}) << "no partial b, no temporary file";
    }
    LegacyRecorder recorder;
    // Skip-rest applies only to files that already exist: b and c are absent and are restored
    // without a question.
    recorder.answers[16] = 4;  // skip every existing file
    EXPECT_EQ(Extract("-ao0 -edo0"), 0);
    EXPECT_EQ(recorder.OfType(16).size(), 1u) << "only a was there";
    EXPECT_EQ(ReadFile(Out() + Ascii(kSep + "b")), Pattern(50000, 5));
    EXPECT_EQ(ReadFile(Out() + Ascii(kSep + "c")), "ccc");
    EXPECT_EQ(Listing(Out()), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

// A file that takes the target's name while the entry is written is treated as one that was
// there from the start: the policy decides, and a skipped entry leaves it as it is.
TEST_F(LegacyRoundTripTest, AFileThatAppearsDuringTheEntryGoesThroughTheOverwritePolicy) {
    WriteFile(At("big"), Pattern(50000, 6));
    ASSERT_EQ(Encrypt({At("big")}), 0);
    const Name target = Out() + Ascii(kSep + "big");
    const struct {
        const char* what;
        std::string options;
        std::deque<intptr_t> answers;
        size_t questions;
        bool replaced;
    } cases[] = {
        {"-ao1 replaces", "-ao1", {}, 0, true},
        {"answer overwrite", "-ao0", {1}, 1, true},
        {"answer skip", "-ao0", {3}, 1, false},
    };
    for (const auto& c : cases) {
        MakeFolder(Out());
        ResetThrottles();
        LegacyRecorder recorder;
        // The guard writes the file once, at the first type 14 notification after the entry has
        // started.
        recorder.during[14] = [&] {
            if (!std::filesystem::exists(FsPath(target))) WriteFile(target, "appeared");
        };
        recorder.sequences[16] = c.answers;
        EXPECT_EQ(Extract(c.options + " -edo0"), 0) << c.what;
        EXPECT_EQ(recorder.OfType(16).size(), c.questions) << c.what;
        // A skip keeps the file that appeared, and no temporary file is left beside it.
        EXPECT_EQ(ReadFile(target), c.replaced ? Pattern(50000, 6) : "appeared") << c.what;
        EXPECT_EQ(Listing(Out()), std::vector<std::u16string>{u"big"}) << c.what;
        std::filesystem::remove_all(FsPath(Out()));
    }
}

TEST_F(LegacyRoundTripTest, TheFolderFlagsChooseWhereEntriesGo) {
    const std::string s = kSep;
    MakeFolder(At("top" + s + "in"));
    WriteFile(At("top" + s + "in" + s + "f"), "f");
    WriteFile(At("single"), "s");
    const struct {
        std::string what;
        std::string containerName;
        std::vector<std::string> inputs;
        std::string edo;
        std::string expectedFile;  // relative to the output folder
    } cases[] = {
        {"folder flag off", "box.lock", {"top"}, "-edo0", "top" + s + "in" + s + "f"},
        {"subfolder without two extensions", "report.doc.lock", {"top"}, "-edo1", "report" + s + "top" + s + "in" + s + "f"},
        {"folder-plus with one top-level folder", "box.lock", {"top"}, "-edo2", "top" + s + "in" + s + "f"},
        {"folder-plus with one top-level file", "box.lock", {"single"}, "-edo2", "box" + s + "single"},
        {"folder-plus with two top-level items", "box.lock", {"top", "single"}, "-edo2", "box" + s + "single"},
        {"trailing dots and blanks go", "name. .x.lock", {"single"}, "-edo1", "name" + s + "single"},
        {"a Japanese container name", "\x95\x5C.lock", {"single"}, "-edo1", "\x95\x5C" + s + "single"},
    };
    for (const auto& c : cases) {
        const Name container = At(c.containerName);
        std::string command = "A -p\"pw\" " + Quoted(container.ansi);
        for (const std::string& input : c.inputs) command += " " + Quoted(At(input).ansi);
        ASSERT_EQ(SLTDLibV1::RunJob(command.c_str()), 0) << c.what << GetLast();
        MakeFolder(Out());
        const std::string extract = "E -p\"pw\" -ao1 " + c.edo + " -edir" + Quoted(Out().ansi) + " " + Quoted(container.ansi);
        ASSERT_EQ(SLTDLibV1::RunJob(extract.c_str()), 0) << c.what << GetLast();
        // The expected names are ASCII but for the Japanese container's subfolder.
        Name expected = Out() + Ascii(s) + Ascii(c.expectedFile);
        // For that case the expected subfolder is built from kHyou rather than from the byte
        // string of the container name.
        if (c.containerName[0] == '\x95') expected = Out() + Ascii(s) + kHyou + Ascii(s + "single");
        EXPECT_TRUE(Exists(expected)) << c.what;
        std::filesystem::remove_all(FsPath(Out()));
        // Both are removed so that each case encrypts into a fresh container and extracts into an
        // empty Out.
        std::filesystem::remove(FsPath(container));
    }
}

TEST_F(LegacyRoundTripTest, ASecondJobWhileOneRunsIsRefused) {
    WriteFile(At("f"), "x");
    LegacyRecorder recorder;
    int32_t nested = 0;
    LastResult nestedResult;
    bool runningInside = false;
    // Runs inside the first job's type 1 notification, while that job is still active.
    recorder.during[1] = [&] {
        runningInside = SLTDLibV1::IsJobRunning();
        nested = SLTDLibV1::RunJob(("A " + Quoted(At("other.lock").ansi) + " " + Quoted(At("f").ansi)).c_str());
        nestedResult = GetLast();
    };
    ASSERT_EQ(Encrypt({At("f")}), 0);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(SLTDLibV1::IsJobRunning());
    // The nested job is refused with 4 and an empty text, and it leaves no file at its container
    // path.
    EXPECT_EQ(nested, 4);
    EXPECT_EQ(nestedResult, (LastResult{1, 4, ""}));
    EXPECT_FALSE(Exists(At("other.lock")));
    // Outside any job, a command with -ekl32 is refused with code 5, and its text is empty as
    // well.
    EXPECT_EQ(SLTDLibV1::RunJob("A -ekl32 o.lock in"), 5);
    EXPECT_EQ(GetLast(), (LastResult{1, 5, ""}));
}

}  // namespace
