// create -> info -> list -> test -> extract with each cipher, key size, compression and
// comment; the restored tree must equal the original.
#include "cli/cli_fixture.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

// Each byte is bits 16 to 23 of a 32-bit seed advanced by multiply-and-add with unsigned
// wraparound. The same seed always yields the same bytes, so the tree is identical on every run.
std::string PseudoRandomBytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// A count of zero or less gives an empty string; the tree's "docs/a.txt" is 11 bytes × 600 = 6600
// bytes.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Joins with the separator the tool prints on this platform.
std::string Native(const std::string& generic) {
    // Turns "docs/sub/a" into "docs\sub\a" on Windows and leaves it as is on POSIX; a folder's
    // trailing slash is converted too.
    std::string path = generic;
    for (char& c : path) {
        if (c == '/') c = static_cast<char>(fs::path::preferred_separator);
    }
    return path;
}

// `options` are the extra create switches, and `compressed` is what info must report for the
// container.
struct CipherCase {
    const char* name;
    std::vector<std::u16string> options;
    const char* infoSlot;  // the key slot line info prints
    bool compressed;
    std::u16string comment;
};

class RoundTripTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        // Keys ending in "/" are folders with empty content. The 70001-byte file is not a multiple
        // of any block size, and the name with spaces and non-ASCII text exercises path handling.
        original = {
            {"docs/", ""},
            {"docs/a.txt", Repeat("alpha line\n", 600)},
            {"docs/sub/", ""},
            {"docs/sub/empty.bin", ""},
            {"docs/sub/random.bin", PseudoRandomBytes(70001, 7)},
            {"docs/名前 with space.txt", "名前"},
        };
        MakeTree("src", original);
        // top.txt is passed to create as its own source, so it comes back at the root beside
        // docs/. That is why its key is "top.txt" and not "src/top.txt".
        WriteFile("src/top.txt", "top");
        original["top.txt"] = "top";
    }

    Tree original;
};

TEST_F(RoundTripTest, EveryCipherCompressionAndCommentRestoresTheTree) {
    // Rows mix short and long switches, upper- and lower-case algorithm names and an attached
    // "-k256", so each spelling reaches the same settings.
    const CipherCase cases[] = {
        {"aes-128", {}, "1: password  AES-128 CBC, 16-byte blocks", false, u""},
        {"aes-256 compressed", {u"-k", u"256", u"-z"}, "1: password  AES-256 CBC, 16-byte blocks", true, u""},
        {"blowfish-128", {u"-a", u"blowfish"}, "1: password  Blowfish-128 CBC, 8-byte blocks", false, u"plain comment"},
        {"blowfish-448 compressed", {u"--algorithm=blowfish", u"--key-size=448", u"--compress"},
         "1: password  Blowfish-448 CBC, 8-byte blocks", true, u""},
        {"camellia-128 compressed", {u"-a", u"CAMELLIA", u"-z"}, "1: password  Camellia-128 CBC, 16-byte blocks", true, u""},
        {"camellia-256", {u"-a", u"camellia", u"-k256"}, "1: password  Camellia-256 CBC, 16-byte blocks", false,
         u"a \"quoted\" comment, 日本語"},
    };
    // The quotes and spaces make the password test how arguments are quoted on the command line.
    const std::u16string password = u"pa\"ss word \"";
    // Without terminals only the first two rows run.
    const size_t rows = TerminalsSupported() ? std::size(cases) : 2;  // a subset under Wine
    for (size_t row = 0; row < rows; ++row) {
        const CipherCase& c = cases[row];
        SCOPED_TRACE(c.name);
        // Case names contain spaces, so container paths do too, e.g. "c-aes-256 compressed.lock".
        fs::path container = At(std::string("c-") + c.name + ".lock");
        std::vector<std::u16string> create = {u"create", u"-q", u"--password", password};
        create.insert(create.end(), c.options.begin(), c.options.end());
        if (!c.comment.empty()) create.insert(create.end(), {u"--comment", c.comment});
        create.insert(create.end(), {Arg(container), Arg(At("src/docs")), Arg(At("src/top.txt"))});
        ProcessResult made = Vaultrix(create);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(made.out, "");

        ProcessResult info = Vaultrix({u"info", Arg(container)});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        EXPECT_NE(info.out.find("format:      version 2\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find(std::string("compressed:  ") + (c.compressed ? "yes\n" : "no\n")), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("key slots:   1\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find(c.infoSlot), std::string::npos) << info.out;
        std::string comment = c.comment.empty() ? "(none)" : Platform::ToUtf8(c.comment);
        EXPECT_NE(info.out.find("comment:     " + comment + "\n"), std::string::npos) << info.out;

        ProcessResult list = Vaultrix({u"list", u"--password", password, Arg(container)});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        for (const auto& [name, content] : original) {
            // A folder line is two spaces and the name, e.g. "  docs/\n" on POSIX. A file line
            // starts with its size, e.g. "6600  docs/a.txt\n".
            std::string line = name.ends_with('/') ? "  " + Native(name) + "\n"
                                                   : std::to_string(content.size()) + "  " + Native(name) + "\n";
            EXPECT_NE(list.out.find(line), std::string::npos) << name << "\n" << list.out;
        }
        EXPECT_NE(list.out.find("D----  "), std::string::npos) << list.out;
        size_t bytes = 0;
        // The total is 6600 + 0 + 70001 + 6 (two 3-byte UTF-8 characters) + 3 = 76610 bytes, over
        // 5 files and 2 folders.
        for (const auto& [name, content] : original) bytes += content.size();
        EXPECT_NE(list.out.find("5 files, 2 folders, " + std::to_string(bytes) + " bytes\n"), std::string::npos) << list.out;

        ProcessResult test = Vaultrix({u"test", u"--password", password, Arg(container)});
        EXPECT_EQ(test.exitCode, 0) << test.err;
        EXPECT_NE(test.out.find(".lock: OK\n"), std::string::npos) << test.out;
        // Only compressed contents can be checked, so only an uncompressed container gets the note.
        EXPECT_EQ(test.err.find(kContentsUncheckedNote) != std::string::npos, !c.compressed) << test.err;
        ProcessResult quietTest = Vaultrix({u"test", u"-q", u"--password", password, Arg(container)});
        EXPECT_EQ(quietTest.exitCode, 0) << quietTest.err;
        // With -q a successful test prints nothing on either stream.
        EXPECT_EQ(quietTest.out + quietTest.err, "");

        fs::path out = At(std::string("out-") + c.name);
        // With --into-output the restored entries sit directly in `out`, so ReadTree's keys match
        // `original` exactly.
        ProcessResult extract = Vaultrix({u"extract", u"-q", u"--password", password, u"-o", Arg(out), u"--into-output", Arg(container)});
        ASSERT_EQ(extract.exitCode, 0) << extract.err;
        EXPECT_EQ(ReadTree(out), original);
    }
}

// Each way of giving the password opens the same container.
TEST_F(RoundTripTest, EveryPasswordSourceGivesTheSamePassword) {
    const std::u16string password = u"correct horse \"battery\"";
    // The file starts with a UTF-8 byte order mark and ends its first line with CR LF. The
    // password must still match, so both are dropped and only the first line counts.
    WriteFile("pw.txt", "\xEF\xBB\xBF" + Platform::ToUtf8(password) + "\r\nsecond line is ignored\n");
    // The variable stays set in this test process and is inherited by every child started after
    // this line.
    SetEnvironment(u"VAULTRIX_TEST_PW", password);
    fs::path container = At("c.lock");
    ProcessResult made = Vaultrix({u"create", u"--password-env", u"VAULTRIX_TEST_PW", Arg(container), Arg(At("src/top.txt"))});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    struct SourceCase {
        const char* name;
        std::vector<std::u16string> options;
        std::string input;
    };
    const SourceCase cases[] = {
        {"text", {u"--password", password}, ""},
        {"file", {u"--password-file", Arg(At("pw.txt"))}, ""},
        {"standard input", {u"--password-file", u"-"}, Platform::ToUtf8(password) + "\n"},
        {"environment", {u"--password-env", u"VAULTRIX_TEST_PW"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> args = {u"list"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(Arg(container));
        ProcessOptions options;
        options.input = c.input;
        ProcessResult list = Vaultrix(args, options);
        EXPECT_EQ(list.exitCode, 0) << list.err;
        EXPECT_NE(list.out.find("  top.txt\n"), std::string::npos) << list.out;
    }
}

TEST_F(RoundTripTest, SeveralContainersAreExtractedInTurn) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    CreateContainer("first.lock", {"src/top.txt"});
    CreateContainer("second.lock", {"src/docs"});
    ProcessResult extract = Vaultrix({u"extract", u"-p", u"pw", u"-o", Arg(At("out")), Arg(At("first.lock")), Arg(At("second.lock"))});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    Tree restored = ReadTree(At("out"));
    // A single file goes into a folder named after its container; a single folder does not.
    EXPECT_EQ(restored.at("first/top.txt"), "top");
    EXPECT_EQ(restored.at("docs/a.txt"), original.at("docs/a.txt"));
}

TEST_F(RoundTripTest, ExistingContainerIsReplacedOnlyWithForce) {
    CreateContainer("c.lock", {"src/top.txt"});
    std::string before = ReadFile(At("c.lock"));
    ProcessResult refused = Vaultrix({u"create", u"-p", u"pw", Arg(At("c.lock")), Arg(At("src/docs"))});
    // The refused create exits with 6 and must leave the old container byte for byte.
    EXPECT_EQ(refused.exitCode, 6);
    EXPECT_NE(refused.err.find("c.lock: The file exists.\nvaultrix: hint: use --force"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFile(At("c.lock")), before);

    ProcessResult forced = Vaultrix({u"create", u"-f", u"-p", u"pw2", Arg(At("c.lock")), Arg(At("src/docs"))});
    ASSERT_EQ(forced.exitCode, 0) << forced.err;
    ProcessResult list = Vaultrix({u"list", u"-p", u"pw2", Arg(At("c.lock"))});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find(Native("docs/a.txt")), std::string::npos) << list.out;
    // The forced create replaces the container rather than adding to it, so top.txt from the first
    // one is gone.
    EXPECT_EQ(list.out.find("top.txt"), std::string::npos) << list.out;
    // Nothing but the container and the sources remains in the folder (no working copies).
    for (const auto& item : fs::directory_iterator(Root())) {
        std::string name = item.path().filename().string();
        EXPECT_TRUE(name == "c.lock" || name == "src") << name;
    }
}

TEST_F(RoundTripTest, RawRunsTheJobCommandAsGiven) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    std::u16string container = Arg(At("raw.lock"));
    // The whole job command is one argument with its own embedded quotes around the password and
    // both paths.
    std::u16string command = u"a -etAES -ekl16 -ebl16 -p\"pw\" \"" + container + u"\" \"" + Arg(At("src/top.txt")) + u"\"";
    ProcessResult made = Vaultrix({u"raw", u"-q", command});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "result: 0 0\ntext: \n");
    ProcessResult list = Vaultrix({u"list", u"-p", u"pw", container});
    EXPECT_EQ(list.exitCode, 0) << list.err;

    // The extract job names no output folder; the tool still exits 1 and reports the engine's
    // result codes "1 5".
    ProcessResult rejected = Vaultrix({u"raw", u"e -pX \"" + container + u"\""});  // no output folder
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_EQ(rejected.out, "result: 1 5 (the engine rejected the job command)\ntext: \n");
}

}  // namespace
}  // namespace CliTest
