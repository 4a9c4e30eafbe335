// Extraction rules: output folder layout, existing files, wrong keys, damaged containers and
// identity-bound containers.
#include <chrono>

#include "cli/cli_fixture.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

// Each test builds containers with the fixture's CreateContainer or with the tool itself, runs a
// command through Vaultrix, and checks the exit status, standard error and what lands on disk.
// Table-driven tests loop over a case array, name each case with SCOPED_TRACE, and clear out/ at
// the end of each pass so the next case starts empty. For the damage test, EntryChunkPayload walks
// the container's chunks to find a byte to flip, and a lambda counts from the fixture's
// DataAreaOffset.
class ExtractRulesTest : public CliFixture {};

struct FolderCase {
    const char* name;
    std::vector<std::string> inputs;
    std::vector<std::u16string> options;
    std::vector<std::string> expected;  // files that must exist below out/
};

TEST_F(ExtractRulesTest, FolderRulesPlaceTheEntries) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    MakeTree("src", {{"docs/", ""}, {"docs/a.txt", "a"}, {"one.txt", "1"}, {"two.txt", "2"}});
    CreateContainer("single.lock", {"src/docs"});
    CreateContainer("bundle.lock", {"src/one.txt", "src/two.txt"});
    // A lone top folder goes straight into out/ by default, while several entries are wrapped in a
    // folder named after the container; --subfolder always wraps, and --into-output never does.
    const FolderCase cases[] = {
        {"single folder, default", {"single.lock"}, {}, {"docs/a.txt"}},
        {"single folder, unless-single", {"single.lock"}, {u"--subfolder-unless-single-folder"}, {"docs/a.txt"}},
        {"single folder, subfolder", {"single.lock"}, {u"--subfolder"}, {"single/docs/a.txt"}},
        {"single folder, into output", {"single.lock"}, {u"--into-output"}, {"docs/a.txt"}},
        {"two files, default", {"bundle.lock"}, {}, {"bundle/one.txt", "bundle/two.txt"}},
        {"two files, subfolder", {"bundle.lock"}, {u"--subfolder"}, {"bundle/one.txt", "bundle/two.txt"}},
        {"two files, into output", {"bundle.lock"}, {u"--into-output"}, {"one.txt", "two.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path out = At("out");
        std::vector<std::u16string> args = {u"extract", u"-p", u"pw", u"-o", Arg(out)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        for (const auto& input : c.inputs) args.push_back(Arg(At(input)));
        ProcessResult result = Vaultrix(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Tree restored = ReadTree(out);
        size_t files = 0;
        // Only files are counted, since folder entries end in '/'; "docs/" is ignored, and the
        // count must equal the expected list, so no extra file may appear.
        for (const auto& [name, content] : restored) files += name.ends_with('/') ? 0 : 1;
        EXPECT_EQ(files, c.expected.size());
        for (const auto& file : c.expected) EXPECT_EQ(restored.count(file), 1u) << file;
        fs::remove_all(out);
    }
}

TEST_F(ExtractRulesTest, DefaultOutputIsTheCurrentFolder) {
    MakeTree("src", {{"one.txt", "1"}, {"two.txt", "2"}});
    CreateContainer("bundle.lock", {"src/one.txt", "src/two.txt"});
    fs::create_directory(At("here"));
    ProcessOptions options;
    // No -o is given, so the working folder is the output and the two files land in here/bundle/.
    options.workingFolder = Arg(At("here"));
    ProcessResult result = Vaultrix({u"extract", u"-p", u"pw", Arg(At("bundle.lock"))}, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(At("here/bundle/one.txt")), "1");
}

struct ExistingCase {
    const char* name;
    std::vector<std::u16string> options;
    int existingAgeHours;  // the existing file's last-write time relative to the stored one
    bool replaced;
    bool keptNote;
};

TEST_F(ExtractRulesTest, ExistingFilesFollowThePolicy) {
    WriteFile("src/f.txt", "stored");
    CreateContainer("c.lock", {"src/f.txt"});
    // The source file's time serves as the stored time; each case moves the existing file that
    // many hours away from it.
    auto storedTime = fs::last_write_time(At("src/f.txt"));
    // Not a terminal: questions are answered "no".
    const ExistingCase cases[] = {
        {"default asks, answered no", {}, -48, false, true},
        {"overwrite", {u"--overwrite"}, 48, true, false},
        {"existing=overwrite", {u"--existing=overwrite"}, -48, true, false},
        {"skip existing", {u"-n"}, -48, false, true},
        {"ask-if-older, stored is older: asked", {u"--existing=ask-if-older"}, 48, false, true},
        {"ask-if-older, stored is newer: replaced", {u"--existing=ask-if-older"}, -48, true, false},
        {"ask-if-older, same time: replaced", {u"--existing", u"ask-if-older"}, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("out/f.txt", "existing");
        // Positive hours make the existing file newer: with ask-if-older and +48 a question is
        // asked and answered no, so the file is kept, while -48 and 0 replace it without asking.
        fs::last_write_time(At("out/f.txt"), storedTime + std::chrono::hours(c.existingAgeHours));
        std::vector<std::u16string> args = {u"extract", u"-p", u"pw", u"-o", Arg(At("out")), u"--into-output"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(Arg(At("c.lock")));
        ProcessResult result = Vaultrix(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadFile(At("out/f.txt")), c.replaced ? "stored" : "existing");
        // The kept note must appear exactly when the file survived, whether through a "no" answer
        // or through -n.
        EXPECT_EQ(result.err.find("vaultrix: kept 1 existing file") != std::string::npos, c.keptNote) << result.err;
        fs::remove_all(At("out"));
    }
}

TEST_F(ExtractRulesTest, WrongPasswordIsReportedBeforeAnythingIsWritten) {
    WriteFile("src/f.txt", "stored");
    CreateContainer("c.lock", {"src/f.txt"});
    for (const char* command : {"extract", "list", "test"}) {
        SCOPED_TRACE(command);
        // "PW" differs from "pw" only in case, so the key check must be case-sensitive.
        std::vector<std::u16string> args = {Platform::ToUtf16(command), u"-p", u"PW"};
        if (std::string(command) == "extract") args.insert(args.end(), {u"-o", Arg(At("out"))});
        args.push_back(Arg(At("c.lock")));
        ProcessResult result = Vaultrix(args);
        EXPECT_EQ(result.exitCode, 3) << result.err;
        EXPECT_NE(result.err.find("c.lock: wrong password\n"), std::string::npos) << result.err;
        // Nothing goes to standard output, and out/ is never created, even by extract, so the key
        // is checked before the output folder is made.
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(At("out")));
    }
}

struct DamageCase {
    const char* name;
    // Offset of the byte to flip, from the container's bytes.
    uint64_t (*offset)(const std::string& bytes);
};

// Walks chunks from offset 20. Each chunk starts with a 4-byte little-endian size that covers the
// whole chunk, followed by a 2-byte little-endian type. The function returns the offset two bytes
// into the payload of the first chunk whose type is 0x12 or 0x14. For example, the bytes 10 00 00
// 00 at offset 20 give a size of 16, so the next chunk is read at 36. bytes.at throws if the walk
// runs past the end.
uint64_t EntryChunkPayload(const std::string& bytes) {
    uint64_t at = 20;
    for (;;) {
        uint32_t size = 0;
        // The bytes are read from at+3 down to at, each shifted in below the previous ones, which
        // yields a little-endian value.
        for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(bytes.at(at + i));
        uint16_t type = static_cast<uint16_t>(static_cast<unsigned char>(bytes.at(at + 4)) |
                                              static_cast<unsigned char>(bytes.at(at + 5)) << 8);
        if (type == 0x12 || type == 0x14) return at + 6 + 2;
        at += size;
    }
}

TEST_F(ExtractRulesTest, DamagedContainerIsReportedAsDamaged) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    MakeTree("src", {{"docs/", ""}, {"docs/a.txt", "alpha"}, {"docs/b.txt", "beta"}});
    const DamageCase cases[] = {
        {"entry descriptor", &EntryChunkPayload},
        // The second block of the index: ids and parent ids of the first record.
        {"index", [](const std::string& bytes) { return DataAreaOffset(bytes) + 16 + 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The container is rebuilt for each case, so each case damages a fresh copy with exactly
        // one changed byte.
        CreateContainer("c.lock", {"src/docs"});
        std::string bytes = ReadFile(At("c.lock"));
        uint64_t offset = c.offset(bytes);
        ASSERT_LT(offset, bytes.size());
        // XOR with 0x5A changes four bits of one byte and leaves the length unchanged.
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5A);
        WriteFile("c.lock", bytes);
        for (const char* command : {"extract", "list", "test"}) {
            SCOPED_TRACE(command);
            std::vector<std::u16string> args = {Platform::ToUtf16(command), u"-p", u"pw"};
            if (std::string(command) == "extract") args.insert(args.end(), {u"-o", Arg(At("out"))});
            args.push_back(Arg(At("c.lock")));
            ProcessResult result = Vaultrix(args);
            // Every command must fail with status 5 and say "damaged" after the container's name;
            // for extract, a.txt must not have been written.
            EXPECT_EQ(result.exitCode, 5) << result.err;
            EXPECT_NE(result.err.find("c.lock: "), std::string::npos) << result.err;
            EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
        }
        EXPECT_FALSE(fs::exists(At("out/docs/a.txt")));
        fs::remove_all(At("out"));
        fs::remove(At("c.lock"));
    }
}

TEST_F(ExtractRulesTest, IdentityBoundContainerOpensOnlyWithThisMachinesIdentity) {
    WriteFile("src/f.txt", "for this machine");
    ProcessResult identity = Vaultrix({u"identity"});
    ASSERT_EQ(identity.exitCode, 0);
    // The first 32 characters of the identity output are used as this machine's code; other has
    // the same length and differs only in its first character.
    std::u16string code = Platform::ToUtf16(identity.out.substr(0, 32));
    std::u16string other = code;
    other[0] = other[0] == u'0' ? u'1' : u'0';

    ProcessResult mine = Vaultrix({u"create", u"-q", u"-U", code, Arg(At("mine.lock")), Arg(At("src/f.txt"))});
    ASSERT_EQ(mine.exitCode, 0) << mine.err;
    ProcessResult info = Vaultrix({u"info", Arg(At("mine.lock"))});
    // info must report exactly one key slot of kind identity; the match includes the two-space
    // indent and the cipher column.
    EXPECT_NE(info.out.find("key slots:   1\n  1: identity  AES-128 CBC"), std::string::npos) << info.out;

    // --identity takes the place of -p; the default layout puts the lone file under out/mine/,
    // named after the container.
    ProcessResult extract = Vaultrix({u"extract", u"--identity", u"-o", Arg(At("out")), Arg(At("mine.lock"))});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_EQ(ReadFile(At("out/mine/f.txt")), "for this machine");
    ProcessResult list = Vaultrix({u"list", u"--identity", Arg(At("mine.lock"))});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("  f.txt\n"), std::string::npos) << list.out;

    // No password slot: a password cannot open it.
    ProcessResult withPassword = Vaultrix({u"extract", u"-p", u"pw", u"-o", Arg(At("out2")), Arg(At("mine.lock"))});
    // Status 3 is the same one a wrong password gives; only the message tells the cases apart.
    EXPECT_EQ(withPassword.exitCode, 3) << withPassword.err;
    EXPECT_NE(withPassword.err.find("cannot be opened with a password"), std::string::npos) << withPassword.err;

    // Bound to another machine's code: this machine's identity does not open it.
    ProcessResult theirs = Vaultrix({u"create", u"-q", u"-U", other, Arg(At("theirs.lock")), Arg(At("src/f.txt"))});
    ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
    // The code differs in one character, which is enough to refuse the key with status 3, and
    // nothing is written to out3.
    ProcessResult refused = Vaultrix({u"extract", u"--identity", u"-o", Arg(At("out3")), Arg(At("theirs.lock"))});
    EXPECT_EQ(refused.exitCode, 3) << refused.err;
    EXPECT_FALSE(fs::exists(At("out3/theirs/f.txt")));

    // A password-only container has no identity slot at all.
    CreateContainer("plain.lock", {"src/f.txt"});
    ProcessResult noSlot = Vaultrix({u"extract", u"--identity", u"-o", Arg(At("out4")), Arg(At("plain.lock"))});
    // Status 3 again, this time with a message naming the missing slot rather than a wrong key.
    EXPECT_EQ(noSlot.exitCode, 3) << noSlot.err;
    EXPECT_NE(noSlot.err.find("no machine identity key slot"), std::string::npos) << noSlot.err;
}

}  // namespace
}  // namespace CliTest
