// Containers with some damaged entries: extraction names each one; --keep-going restores
// every other entry; no damaged entry's file is left behind.
#include <random>

#include "cli/cli_fixture.h"
#include "engine/container_builder.h"
#include "platform/path_separator.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

using ContainerBuild::File;
using ContainerBuild::Folder;
using ContainerBuild::TestEntry;

std::string RandomBytes(size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// A file whose compressed stream is changed near its end, so that most of it inflates (and
// is written) before the damage shows.
TestEntry DamagedStream(uint64_t id, std::u16string name) {
    TestEntry entry = File(id, 0, std::move(name), RandomBytes(600 * 1024));
    std::string stream = ContainerBuild::Deflate(entry.contents);
    stream[stream.size() - 100] ^= 0x55;
    entry.stream = stream;
    return entry;
}

// A compressed container with password "pw".
std::string CompressedContainer(std::vector<TestEntry> entries) {
    ContainerBuild::ContainerPlan plan;
    plan.password = u"pw";
    plan.compressed = true;
    plan.entries = std::move(entries);
    const ContainerBuild::Bytes bytes = ContainerBuild::BuildContainer(plan);
    return std::string(bytes.begin(), bytes.end());
}

std::string InContainer(std::string_view path) {
    std::string text(path);
    for (char& c : text) {
        if (c == '/') c = static_cast<char>(Platform::kPathSeparator);
    }
    return text;
}

struct DamagedCase {
    const char* name;
    std::vector<std::u16string> options;
    Tree restored;                       // everything below out/ afterwards
    std::vector<std::string> messages;  // each on standard error
};

class DamagedEntriesTest : public CliFixture {};

TEST_F(DamagedEntriesTest, DamagedEntriesAreNamedAndKeepGoingRestoresTheRest) {
    // d/e.txt is stored outside the data area.
    TestEntry outside = File(4, 3, u"e.txt", "echo");
    outside.recordedOffset = 0;
    WriteFile("c.lock", CompressedContainer({File(1, 0, u"a.txt", "alpha"), DamagedStream(2, u"b.bin"), Folder(3, 0, u"d"),
                                             outside, File(5, 0, u"f.txt", "foxtrot")}));
    const std::string container = At("c.lock").string();
    const std::string leftOut = ": this entry is damaged or truncated; it was left out\n";
    const DamagedCase cases[] = {
        // Entries stored outside the data area are found before anything is restored.
        {"stop at the first",
         {},
         {},
         {container + ": " + InContainer("d/e.txt") + ": this entry is damaged or truncated; extraction stopped here\n",
          "hint: use --keep-going"}},
        {"keep going",
         {u"--keep-going"},
         {{"a.txt", "alpha"}, {"d/", ""}, {"f.txt", "foxtrot"}},
         {container + ": " + InContainer("d/e.txt") + leftOut, container + ": b.bin" + leftOut}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> args = {u"extract", u"-p", u"pw", u"--into-output", u"-o", Arg(At("out"))};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(Arg(At("c.lock")));
        ProcessResult result = Vaultrix(args);
        EXPECT_EQ(result.exitCode, 5) << result.err;
        for (const std::string& message : c.messages) EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        EXPECT_EQ(ReadTree(At("out")), c.restored);
        fs::remove_all(At("out"));
    }
}

TEST_F(DamagedEntriesTest, AnEntryFoundDamagedWhileRestoringLeavesNoFileAndStopsThere) {
    WriteFile("c.lock", CompressedContainer({File(1, 0, u"a.txt", "alpha"), DamagedStream(2, u"b.bin"),
                                             File(3, 0, u"c.txt", "charlie")}));

    ProcessResult result = Vaultrix({u"extract", u"-p", u"pw", u"--into-output", u"-o", Arg(At("out")), Arg(At("c.lock"))});
    EXPECT_EQ(result.exitCode, 5) << result.err;
    EXPECT_NE(result.err.find(At("c.lock").string() + ": b.bin: this entry is damaged or truncated; extraction stopped here\n"),
              std::string::npos)
        << result.err;
    // What came before stays; the damaged file is not left behind, partial or whole.
    EXPECT_EQ(ReadTree(At("out")), (Tree{{"a.txt", "alpha"}}));
}

}  // namespace
}  // namespace CliTest
