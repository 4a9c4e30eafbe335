// Behaviour on a terminal (POSIX pseudo-terminal): password prompts without echo, overwrite
// questions, and Ctrl-C.
#include <algorithm>

#include "cli/cli_fixture.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

class TerminalTest : public CliFixture {
protected:
    void SetUp() override {
        // Skipping before CliFixture::SetUp leaves the fixture's setup undone on a system without
        // pseudo-terminals, and GTEST_SKIP here also keeps the test body from running.
        if (!TerminalsSupported()) GTEST_SKIP() << "no pseudo-terminals here";
        CliFixture::SetUp();
    }

    // Runs the tool on a pseudo-terminal. As the tests use it, each dialogue pair names text to
    // wait for on the terminal and what to type once it appears; an empty reply types nothing.
    ProcessResult OnTerminal(const std::vector<std::u16string>& args,
                             std::vector<std::pair<std::string, std::string>> dialogue) {
        ProcessOptions options;
        options.terminal = true;
        options.dialogue = std::move(dialogue);
        return Vaultrix(args, options);
    }

    // Counts matches that may overlap, because each search restarts one character past the last
    // match. For example, "aaa" holds "aa" twice.
    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
};

// The container's path is checked before the password is asked; another writer creates it
// while the prompt waits. Without --force that file stays and create fails as for a file
// that was there from the start; with --force it is replaced as before.
TEST_F(TerminalTest, AContainerThatAppearsWhileCreateRunsIsReplacedOnlyWithForce) {
    WriteFile("src/f.txt", "x");
    const struct {
        const char* name;
        bool force;
        int exitCode;
    } cases[] = {
        {"without --force", false, 6},
        {"with --force", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own container name, so both files are still there for the listing
        // at the end.
        const fs::path container = At(std::string(c.force ? "forced" : "kept") + ".lock");
        std::vector<std::u16string> args = {u"create", Arg(container), Arg(At("src/f.txt"))};
        // -f goes right after the command name.
        if (c.force) args.insert(args.begin() + 1, u"-f");
        ProcessOptions options;
        options.terminal = true;
        options.dialogue = {{"Password: ", "pw\n"}, {"Repeat password: ", "pw\n"}};
        // Step 0 is the first answer, so the file is written after the tool has checked the
        // container's path and while the first password prompt waits. WriteFile takes a name
        // relative to the root, hence the filename only.
        options.beforeAnswer = [&](size_t step) {
            if (step == 0) WriteFile(container.filename().string(), "appeared");
        };
        ProcessResult made = Vaultrix(args, options);
        EXPECT_EQ(made.exitCode, c.exitCode) << made.err;
        if (c.force) {
            ProcessResult list = Vaultrix({u"list", u"-p", u"pw", Arg(container)});
            EXPECT_EQ(list.exitCode, 0) << list.err;
        } else {
            // Without --force, the file another writer made is left as it was, and create fails
            // with exit status 6, saying the file exists.
            EXPECT_EQ(ReadFile(container), "appeared");
            EXPECT_NE(made.err.find("The file exists."), std::string::npos) << made.err;
            EXPECT_NE(made.err.find("use --force to replace it"), std::string::npos) << made.err;
        }
    }
    // The root must hold just the two containers and src. The sorted listing shows that neither
    // run left a temporary file behind.
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(Root())) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"forced.lock", "kept.lock", "src"})) << "no temporary file left";
}

TEST_F(TerminalTest, PasswordIsAskedTwiceWithoutEcho) {
    WriteFile("src/f.txt", "x");
    ProcessResult made = OnTerminal({u"create", Arg(At("c.lock")), Arg(At("src/f.txt"))},
                                    {{"Password: ", "s3cret-typed\n"}, {"Repeat password: ", "s3cret-typed\n"}});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Standard error carries what the terminal showed, so if the typed password is absent there,
    // it was not echoed.
    EXPECT_EQ(made.err.find("s3cret-typed"), std::string::npos) << made.err;
    // Listing with the same password given by -p proves the answer typed at the prompt was the one
    // used.
    ProcessResult list = Vaultrix({u"list", u"-p", u"s3cret-typed", Arg(At("c.lock"))});
    EXPECT_EQ(list.exitCode, 0) << list.err;

    ProcessResult mismatch = OnTerminal({u"create", Arg(At("d.lock")), Arg(At("src/f.txt"))},
                                        {{"Password: ", "one\n"}, {"Repeat password: ", "two\n"}});
    // Passwords that differ are a usage error, exit status 2, and no container is made.
    EXPECT_EQ(mismatch.exitCode, 2);
    EXPECT_NE(mismatch.err.find("the passwords do not match"), std::string::npos) << mismatch.err;
    EXPECT_FALSE(fs::exists(At("d.lock")));
}

TEST_F(TerminalTest, WrongPasswordIsAskedAgain) {
    WriteFile("src/f.txt", "x");
    CreateContainer("c.lock", {"src/f.txt"});
    ProcessResult list = OnTerminal({u"list", Arg(At("c.lock"))},
                                    {{"Password: ", "nope\n"}, {"wrong password, try again", ""}, {"Password: ", "pw\n"}});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("  f.txt\n"), std::string::npos) << list.out;
}

// One reply to the overwrite question. The row gives the exit status, how many times the question
// must be asked, and whether each of the two files ends up with the stored text.
struct QuestionCase {
    const char* name;
    const char* reply;
    int exitCode;
    size_t questions;
    bool firstReplaced;
    bool secondReplaced;
};

// The same questions and answers for both formats: each engine's question reaches the user.
TEST_F(TerminalTest, OverwriteQuestionsAreAnsweredByTheUser) {
    MakeTree("src", {{"a.txt", "stored a"}, {"b.txt", "stored b"}});
    CreateContainer("c.lock", {"src/a.txt", "src/b.txt"});
    // Both containers hold the same two files, one of them in the legacy format, so every case
    // runs against both engines.
    CreateContainer("legacy.lock", {"src/a.txt", "src/b.txt"}, {u"--legacy"});
    for (const char* container : {"c.lock", "legacy.lock"}) {
        SCOPED_TRACE(container);
        const QuestionCase cases[] = {
            {"yes", "y\n", 0, 2, true, true},
            {"no", "no\n", 0, 2, false, false},
            {"all", "a\n", 0, 1, true, true},
            {"none", "o\n", 0, 1, false, false},
            {"nonsense, then yes", "maybe\n", 0, 2, true, true},
            {"cancel", "c\n", 130, 1, false, false},
            {"Ctrl-C", "\x03", 130, 1, false, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Both files exist before every case. "existing a" is 10 bytes, the size the question
            // must show.
            WriteFile("out/a.txt", "existing a");
            WriteFile("out/b.txt", "existing b");
            std::vector<std::pair<std::string, std::string>> dialogue = {{"Replace it?", c.reply}};
            if (std::string(c.name) == "nonsense, then yes") dialogue.push_back({"Replace it?", "y\n"});
            // The last reply is repeated until the dialogue holds as many questions as the case
            // expects. "yes" types "y\n" twice, and the nonsense case becomes "maybe", "y", "y".
            for (size_t i = 1; i < c.questions; ++i) dialogue.push_back({"Replace it?", dialogue.back().second});
            ProcessResult result = OnTerminal({u"extract", u"-p", u"pw", u"--into-output", u"-o", Arg(At("out")), Arg(At(container))},
                                              dialogue);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
            size_t asked = Count(result.err, "Replace it?");
            // The nonsense reply makes the tool ask once more, so three questions are counted;
            // less one, that matches the case's two.
            if (std::string(c.name) == "nonsense, then yes") asked -= 1;
            EXPECT_EQ(asked, c.questions) << result.err;
            // Lines written to the pseudo-terminal end in \r\n, hence that pair inside the
            // expected text.
            EXPECT_NE(result.err.find("out/a.txt' already exists.\r\n  existing: 10 B"), std::string::npos) << result.err;
            EXPECT_EQ(ReadFile(At("out/a.txt")), c.firstReplaced ? "stored a" : "existing a");
            EXPECT_EQ(ReadFile(At("out/b.txt")), c.secondReplaced ? "stored b" : "existing b");
            // Cancelling, whether by reply or by Ctrl-C, gives exit status 130 and names the
            // container that was cancelled.
            if (c.exitCode == 130) {
                EXPECT_NE(result.err.find(std::string(container) + ": cancelled"), std::string::npos) << result.err;
            }
            fs::remove_all(At("out"));
        }
    }
}

// Ctrl-C and Ctrl-D (end of input) at either prompt cancel the command, and say so, whether
// standard input is the terminal or a pipe (the prompt then uses the terminal itself).
TEST_F(TerminalTest, CtrlCOrEndOfInputAtThePasswordPromptCancels) {
    WriteFile("src/f.txt", "x");
    CreateContainer("c.lock", {"src/f.txt"});
    const struct {
        const char* name;
        const char* command;
        std::vector<std::pair<std::string, std::string>> dialogue;
        const char* message;
    } cases[] = {
        {"Ctrl-C", "create", {{"Password: ", "\x03"}}, "cancelled at the password prompt\r\n"},
        {"Ctrl-D", "create", {{"Password: ", "\x04"}}, "cancelled at the password prompt (end of input)"},
        {"Ctrl-D at the repeat", "create", {{"Password: ", "pw\n"}, {"Repeat password: ", "\x04"}}, "(end of input)"},
        {"Ctrl-D when opening", "list", {{"Password: ", "\x04"}}, "cancelled at the password prompt (end of input)"},
    };
    // Every case runs twice: once with standard input as the terminal, and once with it as a pipe
    // of text that must never be taken as a password.
    for (bool pipedInput : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pipedInput ? ", input piped" : ""));
            ProcessOptions options;
            options.terminal = true;
            options.pipedInput = pipedInput;
            options.input = "piped text, not a password\n";
            options.dialogue = c.dialogue;
            // create writes new.lock, which no case may leave behind; list opens the existing
            // c.lock.
            const bool create = std::string(c.command) == "create";
            ProcessResult result = Vaultrix({Platform::ToUtf16(c.command), Arg(At(create ? "new.lock" : "c.lock")),
                                             Arg(At("src/f.txt"))}, options);
            EXPECT_EQ(result.exitCode, 130) << result.err;
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            EXPECT_FALSE(fs::exists(At("new.lock")));
        }
    }
}

// With standard input a pipe (a list of names, say), the password is still asked on the
// terminal, without echo, and the piped text is left alone.
TEST_F(TerminalTest, PasswordIsAskedOnTheTerminalWhenInputIsPiped) {
    WriteFile("src/f.txt", "x");
    ProcessOptions options;
    options.terminal = true;
    options.pipedInput = true;
    options.input = "not the password\n";
    options.dialogue = {{"Password: ", "typed-pw\n"}, {"Repeat password: ", "typed-pw\n"}};
    ProcessResult made = Vaultrix({u"create", Arg(At("c.lock")), Arg(At("src/f.txt"))}, options);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.err.find("typed-pw"), std::string::npos) << made.err;

    // The list run reuses the options but is asked for the password only once, since opening needs
    // no repeat.
    options.dialogue = {{"Password: ", "typed-pw\n"}};
    ProcessResult list = Vaultrix({u"list", Arg(At("c.lock"))}, options);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("  f.txt\n"), std::string::npos) << list.out;
}

}  // namespace
}  // namespace CliTest
