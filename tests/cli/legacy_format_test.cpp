// The legacy format through the tool: create --legacy -> info -> list -> test -> extract with
// Japanese names (code page 932, including characters whose second byte is a backslash),
// names the code page cannot hold, wrong passwords, refused options and raw legacy jobs.
#include <algorithm>

#include "cli/cli_fixture.h"
#include "legacy/legacy_container_listing.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

// Joins with the separator the tool prints on this platform.
std::string Native(const std::string& generic) {
    // Only '/' is replaced, so on POSIX the string is unchanged and on Windows a 0x5C byte that is
    // already in a name stays as it is.
    std::string path = generic;
    std::replace(path.begin(), path.end(), '/', static_cast<char>(fs::path::preferred_separator));
    return path;
}

// "表" (0x95 0x5C) and "ソ" (0x83 0x5C) end in the byte of a backslash in code page 932.
const char* const kHyou = "\xE8\xA1\xA8";
// Both constants are the UTF-8 forms that the tree and the command line use; the tool has to
// convert them to code page 932 for the legacy engine, where a byte scan for '\\' would split
// these names.
const char* const kSo = "\xE3\x82\xBD";

class LegacyFormatTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        const std::string hyou = kHyou, so = kSo;
        // Paths are relative to src and end in '/' for folders: two folders and three files, one
        // of them empty and one of 40003 bytes.
        original = {
            {"docs/", ""},
            {"docs/" + hyou + "/", ""},
            {"docs/" + hyou + "/" + so + " memo.txt", "so memo"},
            {"docs/" + hyou + "/empty.bin", ""},
            {"docs/\xE6\x9A\x97\xE5\x8F\xB7.bin", std::string(40000, 'x') + "end"},  // 暗号.bin
        };
        // The inputs are given as src/docs, so docs/ is the container's single top-level folder.
        MakeTree("src", original);
    }

    // Creates a legacy container from src/docs with the password "pw"; fails the test unless it works.
    void CreateLegacy(const std::string& container) {
        // An ASSERT here returns only from this helper, so the calling test goes on after a failed
        // create.
        ProcessResult made = Vaultrix({u"create", u"-q", u"--legacy", u"-p", u"pw", Arg(At(container)), Arg(At("src/docs"))});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    // The names in the test's folder, so a failed job can be seen to leave nothing behind.
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        // Names are converted to UTF-8 so that non-ASCII names compare in the form the test writes
        // them.
        for (const auto& item : fs::directory_iterator(Root())) names.push_back(Platform::ToUtf8(item.path().filename().u16string()));
        std::sort(names.begin(), names.end());
        return names;
    }

    Tree original;
};

TEST_F(LegacyFormatTest, JapaneseNamesMakeTheWholeRoundTrip) {
    // The password must survive both the quoting in the job command and the conversion to code
    // page 932.
    const std::u16string password = u"\u8868 \"pw\"";  // 表 "pw": a double-byte character and quotes
    const std::u16string comment = u"\u65E5\u672C\u8A9E \u30BD comment";  // 日本語 ソ comment
    const fs::path container = At("old.lock");
    ProcessResult made = Vaultrix({u"create", u"-q", u"--legacy", u"--password", password, u"--comment", comment,
                                   Arg(container), Arg(At("src/docs"))});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "");
    const std::string bytes = ReadFile(container);
    ASSERT_GE(bytes.size(), 20u);
    // The explicit length of 20 is needed because the literal holds zero bytes: the 16-byte magic
    // followed by version 1 as a little-endian 32-bit value.
    EXPECT_EQ(bytes.substr(0, 20), std::string("Ormaz Vaultrix  \x01\0\0\0", 20));

    ProcessResult info = Vaultrix({u"info", Arg(container)});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // Each expected line is searched for as a substring, so their order and any other lines are
    // not fixed.
    for (const std::string& line : {std::string("format:      version 1 (legacy)\n"), std::string("compressed:  no\n"),
                                   "comment:     " + Platform::ToUtf8(comment) + "\n", std::string("key slots:   1\n"),
                                   std::string("1: password  AES-128 CBC, 16-byte blocks\n")}) {
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
    }
    // The legacy key slot must not be flagged as one whose cipher this version cannot use.
    EXPECT_EQ(info.out.find("cannot use"), std::string::npos) << info.out;

    ProcessResult list = Vaultrix({u"list", u"--password", password, Arg(container)});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    size_t bytesStored = 0;
    for (const auto& [name, content] : original) {
        // Folders show "D----", a dash and size 0; files show their size, two blanks and the path,
        // for example "40003  " followed by the native path of the large file.
        std::string line = name.ends_with('/') ? "D----  -               0  " + Native(name) + "\n"
                                               : std::to_string(content.size()) + "  " + Native(name) + "\n";
        EXPECT_NE(list.out.find(line), std::string::npos) << name << "\n" << list.out;
        // Folders add zero, so the total is 7 + 0 + 40003 = 40010 bytes over 3 files and 2
        // folders.
        bytesStored += content.size();
    }
    EXPECT_NE(list.out.find("3 files, 2 folders, " + std::to_string(bytesStored) + " bytes\n"), std::string::npos) << list.out;

    ProcessResult test = Vaultrix({u"test", u"--password", password, Arg(container)});
    EXPECT_EQ(test.exitCode, 0) << test.err;
    EXPECT_EQ(test.out, Platform::ToUtf8(Arg(container)) + ": OK\n");
    // The test still prints OK with status 0, while the note appears on stderr.
    EXPECT_NE(test.err.find(kContentsUncheckedNote), std::string::npos) << test.err;  // never compressed

    ProcessResult extract = Vaultrix({u"extract", u"-q", u"--password", password, u"-o", Arg(At("out")), Arg(container)});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_EQ(ReadTree(At("out")), original);  // a single folder is restored without a subfolder

    // The names are stored as code page 932 bytes: "表" is 0x95 0x5C. (The temporary folder's
    // path is ASCII, so its UTF-8 form is its code page form.)
    std::vector<SLTDLibV1::LegacyListedEntry> entries;
    // The legacy library takes narrow strings, so it gets the same password in the code page form
    // the tool converted it to.
    const std::string ansiPassword = "\x95\x5C \"pw\"";
    // A return of 0 means the listing worked; entries then holds the stored paths.
    ASSERT_EQ(SLTDLibV1::ListContainer(Platform::ToUtf8(Arg(container)).c_str(), ansiPassword.c_str(), entries), 0);
    // One entry for each item of the tree, folders included.
    ASSERT_EQ(entries.size(), original.size());
    std::vector<std::string> stored;
    for (const auto& entry : entries) stored.push_back(entry.path);
    // Only the three names that hold non-ASCII characters are checked, each in its stored byte
    // form with native separators.
    for (const char* name : {"docs/\x95\x5C", "docs/\x95\x5C/\x83\x5C memo.txt", "docs/\x88\xC3\x8D\x86.bin"}) {
        EXPECT_NE(std::find(stored.begin(), stored.end(), Native(name)), stored.end()) << name;
    }
}

TEST_F(LegacyFormatTest, WhatTheCodePageCannotHoldIsRefusedAndNothingIsWritten) {
    // SetUp runs again for each test, so this extra name affects only this test.
    WriteFile("src/docs/caf\xC3\xA9.txt", "e acute");  // café.txt inside an input folder
    WriteFile("plain/smile-\xF0\x9F\x98\x80.txt", "emoji");  // an input given by name
    WriteFile("plain/ok.txt", "ok");
    const std::u16string docs = Arg(At("src/docs"));
    const std::u16string ok = Arg(At("plain/ok.txt"));
    const struct {
        const char* name;
        std::vector<std::u16string> args;  // after "create --legacy"
        const char* message;
    } cases[] = {
        {"a name inside a folder", {u"-p", u"pw", Arg(At("new.lock")), docs},
         "new.lock: a file or folder name cannot be stored in the legacy format"},
        {"an input path", {u"-p", u"pw", Arg(At("new.lock")), ok, Arg(At("plain/smile-\xF0\x9F\x98\x80.txt"))},
         ".txt: this path has characters outside code page 932"},
        {"the container path", {u"-p", u"pw", Arg(At("caf\xC3\xA9.lock")), ok}, "caf\xC3\xA9.lock: the container's path has"},
        {"the password", {u"-p", u"p\u00E4ss", Arg(At("new.lock")), ok}, "error: the password has characters outside"},
        {"the comment", {u"-p", u"pw", u"-c", u"\U0001F600", Arg(At("new.lock")), ok}, "error: the comment has characters outside"},
    };
    // The names at the test root before any run, so each refused create is shown to leave neither
    // a container nor a temporary file.
    const std::vector<std::string> before = RootNames();
    // The first two rows are the ones that run under Wine.
    const size_t rows = TerminalsSupported() ? std::size(cases) : 2;  // a subset under Wine
    for (size_t row = 0; row < rows; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> args = {u"create", u"--legacy"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult result = Vaultrix(args);
        // Every refusal, whether it comes from a name, a path, the password or the comment, ends
        // with status 7 and a hint line.
        EXPECT_EQ(result.exitCode, 7) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("vaultrix: hint: "), std::string::npos) << result.err;
        EXPECT_EQ(RootNames(), before);
    }
}

TEST_F(LegacyFormatTest, AWrongPasswordIsStatusThreeForEveryReadingCommand) {
    CreateLegacy("old.lock");
    const std::u16string container = Arg(At("old.lock"));
    const struct {
        const char* name;
        std::vector<std::u16string> args;
        const char* message;
    } cases[] = {
        {"extract", {u"extract", u"-p", u"PW", u"-o", Arg(At("out")), container}, "old.lock: wrong password"},
        {"list", {u"list", u"-p", u"wrong", container}, "old.lock: wrong password"},
        {"test", {u"test", u"-p", u"pw ", container}, "old.lock: wrong password"},
        {"a password outside the code page", {u"list", u"-p", u"p\u00E9", container}, "old.lock: wrong password"},
        {"identity", {u"extract", u"--identity", u"-o", Arg(At("out")), container}, "no machine identity key slot"},
    };
    // Without terminals, only the extract row runs.
    const size_t rows = TerminalsSupported() ? std::size(cases) : 1;
    for (size_t row = 0; row < rows; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.name);
        ProcessResult result = Vaultrix(c.args);
        // Even a password that cannot be converted to the code page reads as a wrong password
        // (status 3), while on create such a password is refused with status 7.
        EXPECT_EQ(result.exitCode, 3) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        // No output folder may appear, not even for the extract rows.
        EXPECT_FALSE(fs::exists(At("out")));
    }
}

TEST_F(LegacyFormatTest, OptionsTheFormatCannotHoldAreUsageErrors) {
    const std::u16string docs = Arg(At("src/docs"));
    const std::u16string container = Arg(At("new.lock"));
    const struct {
        const char* name;
        std::vector<std::u16string> options;
        const char* message;
    } cases[] = {
        {"compression", {u"-z"}, "--legacy cannot be combined with -z"},
        {"identity code", {u"-p", u"pw", u"--identity-code", u"0123456789abcdef0123456789abcdef"},
         "--legacy cannot be combined with --identity-code"},
        {"another algorithm", {u"-a", u"camellia"}, "--legacy writes AES with a 128-bit key only"},
        {"a longer key", {u"-k", u"256"}, "--legacy writes AES with a 128-bit key only"},
    };
    const size_t rows = TerminalsSupported() ? std::size(cases) : 1;
    for (size_t row = 0; row < rows; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> args = {u"create", u"--legacy"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The conflicting options come first, then the password and paths; in the identity code
        // row -p pw therefore appears twice.
        args.insert(args.end(), {u"-p", u"pw", container, docs});
        ProcessResult result = Vaultrix(args);
        // Status 2 marks a usage error, and the container is never created.
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(At("new.lock")));
    }
}

// The rows run in order: the create makes raw.lock, which the next two rows read, and the extract
// fills out, which is checked after the loop.
TEST_F(LegacyFormatTest, RawLegacyJobsPrintTheirResultPair) {
    const std::u16string container = Arg(At("raw.lock"));
    const std::u16string out = Arg(At("out"));
    fs::create_directories(At("out"));
    WriteFile("bad/\xF0\x9F\x98\x80.txt", "emoji");
    const struct {
        const char* name;
        std::u16string command;
        int exitCode;
        std::string out;
    } cases[] = {
        {"create", u"A -p\"x\" -c\"memo\" \"" + container + u"\" \"" + Arg(At("src/docs")) + u"\"", 0, "result: 0 0\ntext: \n"},
        {"wrong password", u"E -p\"y\" -edir\"" + out + u"\" -ao1 -edo0 \"" + container + u"\"", 3,
         "result: 1 6 (wrong password)\ntext: " + Platform::ToUtf8(container) + "\n"},
        {"extract", u"e -p\"x\" -edir\"" + out + u"\" -ao1 -edo0 \"" + container + u"\"", 0, "result: 0 0\ntext: \n"},
        {"a name outside the code page", u"A -p\"x\" \"" + Arg(At("bad.lock")) + u"\" \"" + Arg(At("bad")) + u"\"", 7,
         "result: 1 3 (a file or folder name cannot be stored in the legacy format"},
        {"a key length the format lacks", u"A -p\"x\" -ekl32 \"" + Arg(At("k.lock")) + u"\" \"" + Arg(At("src")) + u"\"", 1,
         "result: 1 5 (the engine rejected the job command)\ntext: \n"},
    };
    // The three rows that run under Wine are enough for the checks after the loop.
    const size_t rows = TerminalsSupported() ? std::size(cases) : 3;
    for (size_t row = 0; row < rows; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.name);
        ProcessResult result = Vaultrix({u"raw", u"-q", u"--legacy", c.command});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // Only a prefix of stdout is compared, so the end of the name-refusal message is not fixed
        // here.
        EXPECT_EQ(result.out.substr(0, c.out.size()), c.out);
    }
    // out holds exactly the tree, so the run with the wrong password left nothing behind.
    EXPECT_EQ(ReadTree(At("out")), original);
    EXPECT_FALSE(fs::exists(At("bad.lock")));
    EXPECT_FALSE(fs::exists(At("k.lock")));
    ProcessResult info = Vaultrix({u"info", container});
    // The -c"memo" of the raw create is stored as the container's comment.
    EXPECT_NE(info.out.find("comment:     memo\n"), std::string::npos) << info.out;
}

TEST_F(LegacyFormatTest, AnOutputFolderOutsideTheCodePageIsRefusedBeforeAnythingIsMade) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    CreateLegacy("old.lock");
    const fs::path out = At("out-\xF0\x9F\x98\x80");
    ProcessResult result = Vaultrix({u"extract", u"-p", u"pw", u"-o", Arg(out), Arg(At("old.lock"))});
    EXPECT_EQ(result.exitCode, 7) << result.err;
    EXPECT_NE(result.err.find("the output folder's path has characters outside code page 932"), std::string::npos) << result.err;
    // The refusal comes before the output folder is created.
    EXPECT_FALSE(fs::exists(out));
}

// Legacy and current containers side by side: each is read by its own engine.
TEST_F(LegacyFormatTest, ContainersOfBothFormatsAreExtractedInTurn) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    CreateLegacy("old.lock");
    CreateContainer("new.lock", {"src/docs"});
    // With --subfolder, each container's contents go into their own folder, old/ and new/ as the
    // lookups below expect.
    ProcessResult result = Vaultrix({u"extract", u"-q", u"-p", u"pw", u"--subfolder", u"-o", Arg(At("out")),
                                     Arg(At("old.lock")), Arg(At("new.lock"))});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Tree restored = ReadTree(At("out"));
    for (const auto& [name, content] : original) {
        // at() throws when a name is missing, which also fails the test.
        EXPECT_EQ(restored.at("old/" + name), content) << name;
        EXPECT_EQ(restored.at("new/" + name), content) << name;
    }
}

}  // namespace
}  // namespace CliTest
