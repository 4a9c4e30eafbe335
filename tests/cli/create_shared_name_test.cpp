// create with inputs that share a name: both are stored, and a warning names the later input
// with the earlier one, since extraction cannot put them side by side; the status stays 0.
#include "cli/cli_fixture.h"
#include "platform/path_separator.h"

namespace CliTest {
namespace {

// Runs create on a table of input lists drawn from three small trees, compares standard error with
// the exact warnings the table predicts, and counts in the listing how many top-level entries
// carry each input's name. A second test puts a file where the container should go and expects
// create to fail with no shared-name warning printed.
class CreateSharedNameTest : public CliFixture {};

TEST_F(CreateSharedNameTest, InputsWithTheSameNameAreStoredAndWarnedAbout) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    MakeTree("a", {{"x.txt", "a's x"}, {"d/", ""}, {"y.txt", "a's y"}});
    MakeTree("b", {{"x.txt", "b's x"}, {"d/", ""}, {"z.txt", "b's z"}});
    // c holds a folder named x.txt, so a file and a folder can share a name.
    MakeTree("c", {{"x.txt/", ""}});
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        std::vector<std::pair<std::string, std::string>> warned;  // later input, earlier input
        std::vector<std::u16string> extra;
    } cases[] = {
        {"two files", {"a/x.txt", "b/x.txt"}, {{"b/x.txt", "a/x.txt"}}, {}},
        {"different names", {"a/x.txt", "b/z.txt", "a/y.txt"}, {}, {}},
        {"two folders", {"a/d", "b/d"}, {{"b/d", "a/d"}}, {}},
        {"a file and a folder", {"a/x.txt", "c/x.txt"}, {{"c/x.txt", "a/x.txt"}}, {}},
        {"three alike", {"a/x.txt", "b/x.txt", "c/x.txt"}, {{"b/x.txt", "a/x.txt"}, {"c/x.txt", "a/x.txt"}}, {}},
        {"one input twice", {"a/y.txt", "a/y.txt"}, {{"a/y.txt", "a/y.txt"}}, {}},
        {"legacy format", {"a/x.txt", "b/x.txt"}, {{"b/x.txt", "a/x.txt"}}, {u"--legacy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(At("c.lock"));
        std::vector<std::u16string> args = {u"create", u"-q", u"-p", u"pw"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back(Arg(At("c.lock")));
        for (const auto& input : c.inputs) args.push_back(Arg(At(input)));
        const ProcessResult created = Vaultrix(args);
        EXPECT_EQ(created.exitCode, 0) << created.err;
        std::string expected;
        // Warnings are expected in input order, each later input paired with the first input of
        // that name: in "three alike" c/x.txt is paired with a/x.txt, not b/x.txt. Cases without a
        // shared name expect an empty standard error.
        for (const auto& [later, earlier] : c.warned) {
            expected += "vaultrix: warning: " + At(later).string() + ": shares its name with '" + At(earlier).string() +
                        "': both are stored, but this one cannot be restored beside it\n";
        }
        // Standard error must match exactly, so no other message may appear alongside the
        // warnings.
        EXPECT_EQ(created.err, expected);

        const ProcessResult listed = Vaultrix({u"list", u"-p", u"pw", Arg(At("c.lock"))});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        // Every input is a top-level entry: as many entries show its name as inputs have it.
        const auto shownName = [&](const std::string& input) {
            // A folder is listed with one trailing platform separator, so "a/d" shows as "  d/" on
            // POSIX; a file gets no mark.
            const std::string folderMark(fs::is_directory(At(input)) ? 1 : 0, static_cast<char>(Platform::kPathSeparator));
            return "  " + At(input).filename().string() + folderMark + "\n";
        };
        for (const auto& input : c.inputs) {
            const std::string shown = shownName(input);
            size_t stored = 0;
            // Counts occurrences of the shown line; each search resumes one byte after the
            // previous hit.
            for (size_t at = listed.out.find(shown); at != std::string::npos; at = listed.out.find(shown, at + 1)) ++stored;
            size_t given = 0;
            // given counts inputs with the same shown line, so in "one input twice" "  y.txt" must
            // appear twice, while in "a file and a folder" the lines "  x.txt" and "  x.txt/" are
            // counted apart, once each.
            for (const auto& other : c.inputs) given += shownName(other) == shown ? 1 : 0;
            EXPECT_EQ(stored, given) << shown << "\n" << listed.out;
        }
    }
}

// A create that fails says nothing about names: nothing was stored.
TEST_F(CreateSharedNameTest, NoWarningWhenNothingIsWritten) {
    MakeTree("a", {{"x.txt", "a's x"}});
    MakeTree("b", {{"x.txt", "b's x"}});
    // The existing file makes create fail with status 6; the file must keep its bytes and no
    // shared-name warning may be printed.
    WriteFile("c.lock", "already here");
    const ProcessResult created = Vaultrix({u"create", u"-q", u"-p", u"pw", Arg(At("c.lock")), Arg(At("a/x.txt")), Arg(At("b/x.txt"))});
    EXPECT_EQ(created.exitCode, 6) << created.err;
    EXPECT_EQ(created.err.find("shares its name"), std::string::npos) << created.err;
    EXPECT_EQ(ReadFile(At("c.lock")), "already here");
}

}  // namespace
}  // namespace CliTest
