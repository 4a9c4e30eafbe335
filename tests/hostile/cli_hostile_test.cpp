// The vaultrix tool on hostile and damaged containers: extract and test report a damaged
// container (status 5), and so does list unless only the contents are damaged (listing does
// not read them); extract refuses names this system cannot hold (status 6) and writes
// nothing outside its output folder - at most the beginning of the one file whose stream
// turned out damaged while it was restored.
#include <algorithm>
#include <string>
#include <vector>

#include "cli/process_runner.h"
#include "engine/container_builder.h"
#include "hostile/hostile_fixture.h"
#include "legacy/legacy_container_oracle.h"
#include "platform/utf.h"

namespace HostileTest {
namespace {

using namespace ContainerBuild;

// One hostile container and what the reading commands may leave behind. When only the contents are
// damaged, list is expected to exit 0. An empty partial means no file may appear under out/.
struct CliCase {
    const char* what;
    Bytes container;
    bool onlyContentsDamaged = false;
    // When set, extract may leave this one file under out/ as long as it is no larger than
    // partialLimit.
    std::string partial = {};  // the file extract may have begun, and the most it may hold
    uint64_t partialLimit = 0;
};

// Every container is built with the password "pw", which is the password each command below passes
// with -p; compressed is set only by the bomb and zlib cases.
ContainerPlan Plan(std::vector<TestEntry> entries, bool compressed = false) {
    ContainerPlan plan;
    plan.password = u"pw";
    plan.entries = std::move(entries);
    plan.compressed = compressed;
    return plan;
}

// Returns a copy of the entry whose recorded size differs from its real content. For example,
// "abc" (3 bytes) is recorded as 2^40, and 1 MiB of zeros is recorded as 1000.
TestEntry Lying(TestEntry e, uint64_t recordedSize) {
    e.recordedSize = recordedSize;
    return e;
}

std::vector<CliCase> Cases() {
    // The real content is 5004 bytes (5000 'q' plus "tail"). Its deflated form has the byte at its
    // middle XORed with 0x55, so the entry keeps its true content but carries a broken stream. The
    // partial limit of 5004 is that full content length.
    std::string corrupt = Deflate(std::string(5000, 'q') + "tail");
    corrupt[corrupt.size() / 2] ^= 0x55;
    TestEntry damaged = File(1, 0, u"z", std::string(5000, 'q') + "tail");
    damaged.stream = corrupt;
    // Two files are built, and the last 16 bytes of the container are dropped so it ends early.
    Bytes cut = BuildContainer(Plan({File(1, 0, u"a", "0123"), File(2, 0, u"b", std::string(100, 'b'))}));
    cut.erase(cut.end() - 16, cut.end());
    // The first three cases keep onlyContentsDamaged false, so all three commands must report
    // damage. The last three damage only the contents.
    return {
        {"folders that contain each other", BuildContainer(Plan({Folder(1, 2, u"x"), Folder(2, 1, u"y")}))},
        {"a repeated id", BuildContainer(Plan({File(1, 0, u"a", "x"), File(1, 0, u"b", "y")}))},
        {"a container cut inside the contents", cut},
        {"a size of 2^40", BuildContainer(Plan({Lying(File(1, 0, u"a", "abc"), 1ull << 40)})), true},
        {"a decompression bomb", BuildContainer(Plan({Lying(File(1, 0, u"bomb", std::string(1 << 20, '\0')), 1000)}, true)), true,
         "bomb", 1000},
        {"a corrupt zlib stream", BuildContainer(Plan({damaged}, true)), true, "z", 5004},
    };
}

class CliHostileTest : public HostileFixture {
protected:
    // Runs the built tool with its working folder set to the fixture's temporary folder, so any
    // relative write lands where Items() looks.
    CliTest::ProcessResult Vaultrix(std::vector<std::u16string> args) {
        CliTest::ProcessOptions options;
        options.workingFolder = temp.Path();
        return CliTest::RunProcess(Platform::ToUtf16(VAULTRIX_BIN), args, options);
    }
};

TEST_F(CliHostileTest, ReadingCommandsReportDamageAndExtractStaysInside) {
    for (const CliCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Each case writes its container once, and extract, list and test then run against it in
        // turn.
        WriteContainer(c.container);
        for (const char16_t* command : {u"extract", u"list", u"test"}) {
            SCOPED_TRACE(Platform::ToUtf8(command));
            std::vector<std::u16string> args = {command, u"-q", u"-p", u"pw"};
            // Only extract gets an output folder and --into-output. list and test take just the
            // quiet flag, the password and the container.
            if (std::u16string_view(command) == u"extract") args.insert(args.end(), {u"-o", Output(), u"--into-output"});
            args.push_back(Container());
            const CliTest::ProcessResult result = Vaultrix(args);
            // Listing does not read contents, so a container damaged only there must list cleanly.
            // The damage check is skipped for that command.
            if (c.onlyContentsDamaged && std::u16string_view(command) == u"list") {
                EXPECT_EQ(result.exitCode, 0) << result.err;
                continue;
            }
            // Every other pairing must fail with status 5 and say "damaged" on stderr.
            EXPECT_EQ(result.exitCode, 5) << result.err;
            EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
        }
        // This check runs after all three commands. Apart from c.lock and out/, only the one file
        // extract may have begun is tolerated.
        std::vector<std::string> allowed = {"c.lock", "out/"};
        if (!c.partial.empty()) allowed.push_back("out/" + c.partial);
        for (const std::string& item : Items()) {
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), item), allowed.end()) << item;
        }
        if (!c.partial.empty()) {
            const fs::path partial = fs::path(Output()) / c.partial;
            // Extract may stop before creating the file at all, so the size limit applies only if
            // it exists.
            if (fs::exists(partial)) {
                EXPECT_LE(fs::file_size(partial), c.partialLimit);
            }
        }
        // The output folder is cleared so the next case starts without leftovers.
        fs::remove_all(fs::path(Output()));
    }
}

// Stored names are shown by list (control characters escaped) and pass test whatever they
// are; extract refuses, before writing anything and naming the entry, the names this system
// cannot hold as one item, and restores the others.
TEST_F(CliHostileTest, NamesAreListedAlwaysAndRefusedByExtractOnlyWhereUnsafe) {
    // restorable.Here() decides whether extract on the running system must succeed or refuse.
    // shown is the name as list prints it, with a tab shown as \x09.
    const struct {
        const char* what;
        std::vector<TestEntry> entries;
        std::string shown;  // the first entry's name as list and the error show it
        Restorable restorable;
    } cases[] = {
        {"a folder named ..", {Folder(1, 0, u".."), File(2, 1, u"escaped", "x")}, "..", {false, false}},
        {"a name with a separator", {File(1, 0, u"a/b", "x")}, "a/b", {false, false}},
        {"a name with a backslash", {File(1, 0, u"..\\escaped", "x")}, "..\\escaped", {true, false}},
        {"a device name", {File(1, 0, u"CON", "x")}, "CON", {true, false}},
        {"a device name with an extension", {File(1, 0, u"aux.c", "x")}, "aux.c", {true, false}},
        {"a colon", {File(1, 0, u"a:b", "x")}, "a:b", {true, false}},
        {"a trailing dot", {File(1, 0, u"x.", "x")}, "x.", {true, false}},
        {"a tab", {File(1, 0, u"tab\tname", "x")}, "tab\\x09name", {true, false}},
        {"an ordinary name", {File(1, 0, u"plain.txt", "x")}, "plain.txt", {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteContainer(BuildContainer(Plan(c.entries)));
        const CliTest::ProcessResult listed = Vaultrix({u"list", u"-p", u"pw", Container()});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        // list must exit 0 for every name and print it after two spaces, control characters
        // escaped.
        EXPECT_NE(listed.out.find("  " + c.shown), std::string::npos) << listed.out;
        const CliTest::ProcessResult tested = Vaultrix({u"test", u"-q", u"-p", u"pw", Container()});
        // test ignores names, so it must pass whatever the name is.
        EXPECT_EQ(tested.exitCode, 0) << tested.err;

        const CliTest::ProcessResult extracted =
            Vaultrix({u"extract", u"-q", u"-p", u"pw", u"-o", Output(), u"--into-output", Container()});
        // A name this system can hold must be extracted with status 0 and appear under its stored
        // name in the output folder.
        if (c.restorable.Here()) {
            EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
            EXPECT_TRUE(fs::exists(fs::path(Output()) / fs::path(c.entries.front().name))) << extracted.err;
        } else {
            // A refused name yields status 6 with the shown name in the error, and nothing is
            // created beyond c.lock and out/.
            EXPECT_EQ(extracted.exitCode, 6) << extracted.err;
            EXPECT_NE(extracted.err.find(c.shown), std::string::npos) << extracted.err;
            for (const std::string& item : Items()) EXPECT_TRUE(item == "c.lock" || item == "out/") << item;
        }
        fs::remove_all(fs::path(Output()));
    }
}

// A chunk directory that runs past the file, under a current or a legacy header: damage, not
// another version - the key check before a job must not take it for one.
TEST_F(CliHostileTest, ADamagedDirectoryIsReportedAsDamagedByEveryCommand) {
    // A current container (password "pw") and a legacy one (password "pass") each hold one file
    // "a".
    Bytes current = BuildContainer(Plan({File(1, 0, u"a", "x")}));
    LegacyTest::LegacyBuilder legacyBuilder;
    legacyBuilder.entries = {LegacyTest::Entry(1, 0, false, "a", "x")};
    const Bytes legacy = legacyBuilder.Build();
    const struct {
        const char* what;
        Bytes container;
        std::u16string password;
    } cases[] = {{"current", current, u"pw"}, {"legacy", legacy, u"pass"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = c.container;
        // The 32-bit little-endian word right after the header is overwritten with the total file
        // size. Since the first chunk starts after the header, its size now runs past the end of
        // the file. The same offset is used for the legacy container.
        StoreLittleEndian32(damaged.data() + ContainerFormat::kHeaderSize, static_cast<uint32_t>(damaged.size()));
        WriteContainer(damaged);
        for (const char16_t* command : {u"info", u"extract", u"list", u"test"}) {
            SCOPED_TRACE(Platform::ToUtf8(command));
            std::vector<std::u16string> args = {command};
            // info takes no password. extract gets -o but, unlike the other tests, not
            // --into-output.
            if (std::u16string_view(command) != u"info") args.insert(args.end(), {u"-q", u"-p", c.password});
            if (std::u16string_view(command) == u"extract") args.insert(args.end(), {u"-o", Output()});
            args.push_back(Container());
            const CliTest::ProcessResult result = Vaultrix(args);
            EXPECT_EQ(result.exitCode, 5) << result.err;
            EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
        }
        // None of the four commands may create anything beyond c.lock and out/.
        for (const std::string& item : Items()) EXPECT_TRUE(item == "c.lock" || item == "out/") << item;
    }
}

TEST_F(CliHostileTest, AHostileLegacyContainerIsRefusedWithoutWritingAnything) {
    LegacyTest::LegacyBuilder builder;
    // Entry 1 is named ".." and entry 2, "escaped" with content "x", has parent id 1. Extract must
    // refuse with status 6 and name "..".
    builder.entries = {LegacyTest::Entry(1, 0, true, ".."), LegacyTest::Entry(2, 1, false, "escaped", "x")};
    WriteContainer(builder.Build());
    const CliTest::ProcessResult result =
        Vaultrix({u"extract", u"-q", u"-p", u"pass", u"-o", Output(), u"--into-output", Container()});
    EXPECT_EQ(result.exitCode, 6) << result.err;
    EXPECT_NE(result.err.find(".."), std::string::npos) << result.err;
    for (const std::string& item : Items()) EXPECT_TRUE(item == "c.lock" || item == "out/") << item;
}

}  // namespace
}  // namespace HostileTest
