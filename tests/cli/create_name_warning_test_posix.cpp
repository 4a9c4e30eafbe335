// create on a system whose names Windows cannot all hold: every such item is named in a
// warning, and the container is still written, listed, tested and restored as usual.
#include "cli/cli_fixture.h"

namespace CliTest {
namespace {

// Builds one folder whose file names come from a table, creates a container from it in both
// formats, and checks for each name that a warning appears exactly when the table gives a reason.
// It then lists, tests and extracts that container and compares the restored tree with the source.
class CreateNameWarningTest : public CliFixture {};

TEST_F(CreateNameWarningTest, NamesWindowsCannotRestoreAreWarnedAboutAndStillStored) {
    const struct {
        std::string name;
        std::string shown;   // as the warning shows it
        std::string reason;  // what the warning says is wrong; empty: no warning
    } cases[] = {
        {"plain.txt", "plain.txt", ""},
        {"blank inside", "blank inside", ""},
        {".hidden", ".hidden", ""},
        {"aux.c", "aux.c", "Windows reserves it for a device"},
        {"a:b", "a:b", "':' is not allowed in Windows file names"},
        {"x.", "x.", "Windows drops a dot or blank at the end of a name"},
        {"trailing ", "trailing ", "Windows drops a dot or blank at the end of a name"},
        {"tab\tname", "tab\\x09name", "it has a control character (\\x09)"},
        {"back\\slash", "back\\slash", "'\\' separates folders on Windows"},
        {"star*", "star*", "'*' is not allowed in Windows file names"},
        {"\"quoted\"", "\"quoted\"", "'\"' is not allowed in Windows file names"},
    };
    Tree tree;
    // The table doubles as the source tree; each file gets distinct contents, so a mix-up between
    // files shows in the final comparison.
    for (const auto& c : cases) tree[c.name] = "contents of " + c.name;
    MakeTree("src", tree);

    for (const std::vector<std::u16string>& extra : {std::vector<std::u16string>{}, std::vector<std::u16string>{u"--legacy"}}) {
        SCOPED_TRACE(extra.empty() ? "current" : "legacy");
        fs::remove(At("c.lock"));
        // Both the container and the output are cleared so the legacy pass cannot pass on the
        // first pass's files.
        fs::remove_all(At("out"));
        std::vector<std::u16string> args = {u"create", u"-q", u"-p", u"pw"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {Arg(At("c.lock")), Arg(At("src"))});
        const ProcessResult created = Vaultrix(args);
        EXPECT_EQ(created.exitCode, 0) << created.err;
        for (const auto& c : cases) {
            // The warning is built from the shown form, so a control character is matched escaped:
            // the tab in "tab\tname" appears as "tab\x09name".
            const std::string warning = "vaultrix: warning: " + At("src").string() + "/" + c.shown +
                                        ": this name cannot be restored on Windows";
            const size_t at = created.err.find(warning);
            // Presence must match the table: names with an empty reason, such as ".hidden" or
            // "blank inside", must draw no warning.
            EXPECT_EQ(at != std::string::npos, !c.reason.empty()) << c.shown << "\n" << created.err;
            if (at != std::string::npos) {
                // The reason and newline must follow the very occurrence found above, tying the
                // reason to this name rather than to a later warning.
                EXPECT_EQ(created.err.find(warning + ": " + c.reason + "\n"), at) << created.err;
            }
        }

        const ProcessResult listed = Vaultrix({u"list", u"-p", u"pw", Arg(At("c.lock"))});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        // list shows the same escaped form, with the line ending right after the name.
        for (const auto& c : cases) EXPECT_NE(listed.out.find("src/" + c.shown + "\n"), std::string::npos) << listed.out;
        const ProcessResult tested = Vaultrix({u"test", u"-q", u"-p", u"pw", Arg(At("c.lock"))});
        EXPECT_EQ(tested.exitCode, 0) << tested.err;
        const ProcessResult extracted = Vaultrix({u"extract", u"-q", u"-p", u"pw", u"-o", Arg(At("out")), Arg(At("c.lock"))});
        EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
        // The restored tree must equal the source, so every name, including those Windows cannot
        // hold, comes back here with its contents.
        EXPECT_EQ(ReadTree(At("out/src")), tree);
    }
}

}  // namespace
}  // namespace CliTest
