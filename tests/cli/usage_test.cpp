// Command-line errors, help and version: exit statuses and messages of the built tool.
#include "cli/cli_fixture.h"

namespace CliTest {
namespace {

// A command line and what it must give: the exit status, plus a text that standard output and
// standard error must each contain. An empty text means that stream must be empty.
struct UsageCase {
    const char* name;
    std::vector<std::u16string> args;
    int exitCode;
    const char* expectedOut;  // text that standard output contains ("" when it must be empty)
    const char* expectedErr;  // text that standard error contains ("" when it must be empty)
};

class UsageTest : public CliFixture {};

// Each row runs the tool once with no terminal. The create rows use new.lock as the container path
// and in.txt as their input.
TEST_F(UsageTest, ExitStatusAndMessagePerCommandLine) {
    WriteFile("in.txt", "data");
    const std::u16string input = Arg(At("in.txt"));
    // No row may create this file, not even a row whose error only comes after the command has
    // started working.
    const std::u16string container = Arg(At("new.lock"));
    const UsageCase cases[] = {
        {"no arguments", {}, 2, "", "Usage:"},
        {"help", Args({u"--help"}), 0, "Exit status:", ""},
        {"help word", Args({u"help"}), 0, "Examples:", ""},
        {"help on what test checks", Args({u"--help"}), 0, "stores no checksum of its contents, so a changed byte in a file passes", ""},
        {"help on the identity code", Args({u"--help"}), 0, "The identity code ('vaultrix identity', -U) unlocks the identity slots", ""},
        {"help on guarding the code", Args({u"--help"}), 0, "so handle it like a password.", ""},
        {"command help", Args({u"extract", u"--help"}), 0, "--subfolder-unless-single-folder", ""},
        {"help in a cluster", Args({u"list", u"-qh", u"c.lock"}), 0, "Exit status:", ""},
        // "-h" here is the password; the command goes on and meets its missing inputs.
        {"help text as a value", {u"create", u"-p", u"-h", container}, 2, "", "at least one file or folder"},
        {"version", Args({u"--version"}), 0, "engine version 200, legacy engine version 100\n", ""},
        {"unknown command", Args({u"frobnicate"}), 2, "", "vaultrix: error: unknown command 'frobnicate'\nvaultrix: hint: "},
        {"help on an unknown command", Args({u"help", u"frobnicate"}), 2, "", "vaultrix: error: unknown command 'frobnicate'"},
        {"help on two commands", Args({u"help", u"list", u"test"}), 2, "", "help: give one command"},
        {"create without operands", Args({u"create"}), 2, "", "vaultrix: error: create: give the container"},
        {"create without inputs", {u"create", u"-p", u"pw", container}, 2, "", "at least one file or folder"},
        {"unknown algorithm", {u"create", u"-p", u"pw", u"-a", u"des", container, input}, 2, "", "unknown algorithm 'des'"},
        {"aes key size", {u"create", u"-p", u"pw", u"-k", u"192", container, input}, 2, "", "key size '192' is not offered for aes"},
        {"blowfish key size", {u"create", u"-p", u"pw", u"-a", u"Blowfish", u"--key-size=512", container, input}, 2, "", "(choose 128, 256, 448 bits)"},
        {"camellia 448", {u"create", u"-p", u"pw", u"-a", u"camellia", u"-k448", container, input}, 2, "", "not offered for camellia"},
        {"identity code not hex", {u"create", u"-U", u"0123456789abcdef0123456789abcdeg", container, input}, 2, "", "is not 32, 48 or 64 hexadecimal digits"},
        {"identity code short", {u"create", u"-U", u"0123", container, input}, 2, "", "identity code '0123'"},
        {"two password sources", {u"create", u"-p", u"pw", u"--password-env", u"X", container, input}, 2, "", "at most one of"},
        {"option without value", {u"create", container, input, u"--comment"}, 2, "", "option '--comment' needs a value"},
        {"flag with value", {u"create", u"--force=yes", container, input}, 2, "", "option '--force' takes no value"},
        {"unknown long option", Args({u"list", u"--bogus", u"c.lock"}), 2, "", "unknown option '--bogus'"},
        {"misspelt option", Args({u"extract", u"--overwirte", u"c.lock"}), 2, "", "unknown option '--overwirte'; did you mean --overwrite?\nvaultrix: hint: run 'vaultrix extract --help' for the usage"},
        {"option of another command", Args({u"list", u"--key-size", u"c.lock"}), 2, "", "unknown option '--key-size'\nvaultrix: hint:"},
        {"shortened option", Args({u"create", u"--compr", container, input}), 2, "", "unknown option '--compr'; did you mean --compress?"},
        {"unknown short option", Args({u"list", u"-x", u"c.lock"}), 2, "", "unknown option '-x'"},
        {"extract without containers", Args({u"extract", u"-p", u"pw"}), 2, "", "give at least one container"},
        {"bad existing policy", Args({u"extract", u"--existing=sometimes", u"c.lock"}), 2, "", "--existing takes ask, overwrite or ask-if-older"},
        {"two folder rules", Args({u"extract", u"--into-output", u"--subfolder", u"c.lock"}), 2, "", "only one of --into-output"},
        {"two overwrite options", Args({u"extract", u"--overwrite", u"-n", u"c.lock"}), 2, "", "only one of --existing"},
        {"identity and password", Args({u"test", u"--identity", u"-p", u"x", u"c.lock"}), 2, "", "--identity replaces the password"},
        {"raw without command", Args({u"raw"}), 2, "", "give the whole job command"},
        {"raw with two commands", Args({u"raw", u"e", u"f"}), 2, "", "give the whole job command"},
        {"identity with operand", Args({u"identity", u"x"}), 2, "", "takes no arguments"},
        {"info without containers", Args({u"info"}), 2, "", "give at least one container"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessResult result = Vaultrix(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // An expected text whose first character is the terminator is the empty string. Here it
        // demands an empty stream, rather than matching anything as find("") would.
        if (*c.expectedOut == 0) {
            EXPECT_EQ(result.out, "");
        } else {
            EXPECT_NE(result.out.find(c.expectedOut), std::string::npos) << result.out;
        }
        // The same rule applies to standard error. Help rows thus require silence on standard
        // error, and error rows require silence on standard output.
        if (*c.expectedErr == 0) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_NE(result.err.find(c.expectedErr), std::string::npos) << result.err;
        }
        // Checked after every row, so a create that got past its argument checks and wrote the
        // container would show here.
        EXPECT_FALSE(fs::exists(At("new.lock")));
    }
}

// A command's help is its part of the whole text: its usage and options, the key options
// where they apply, and the exit statuses; other commands' usage lines and options stay out.
TEST_F(UsageTest, CommandHelpShowsThatCommandsPart) {
    // Each row lists texts that must appear in the command's help and texts from other commands'
    // parts that must not. Help is asked for by --help, by -h or by the help command.
    const struct {
        const char* name;
        std::vector<std::u16string> args;
        std::vector<const char*> shown;
        std::vector<const char*> left;
    } cases[] = {
        {"create", Args({u"create", u"--help"}),
         {"vaultrix create [options] CONTAINER", "-k, --key-size BITS", "--password-file FILE", "Exit status:", "vaultrix create -a camellia"},
         {"vaultrix extract [options]", "--subfolder", "--file FILE", "vaultrix list --password-env"}},
        {"extract", Args({u"extract", u"-h"}),
         {"vaultrix extract [options] CONTAINER", "--subfolder-unless-single-folder", "--identity ", "130  cancelled"},
         {"--key-size", "vaultrix create [options]", "Settings options:"}},
        {"list", Args({u"list", u"--help"}),
         {"vaultrix list [options] CONTAINER", "--container-order", "sorted by path", "--identity "},
         {"Create options:", "--subfolder", "vaultrix test [options]"}},
        {"test", Args({u"test", u"--help"}),
         {"vaultrix test [options] CONTAINER", "stores no checksum of its contents", "-p, --password TEXT", "-q, --quiet"},
         {"Create options:", "Extract options:", "List options:", "vaultrix list [options]"}},
        {"info", Args({u"help", u"info"}),
         {"vaultrix info CONTAINER", "cipher parameters", "Exit status:"},
         {"Key options", "vaultrix test [options]", "Examples:"}},
        {"identity", Args({u"help", u"identity"}),
         {"vaultrix identity\n", "handle it like a password.", "vaultrix create -U \"$(vaultrix identity)\""},
         {"Create options:", "vaultrix info CONTAINER"}},
        {"settings", Args({u"settings", u"--help", u"show"}),
         {"vaultrix settings [--file FILE] set KEY=VALUE", "EncodeVertion 0-2", "vaultrix settings set EncodeVertion=1"},
         {"Key options", "vaultrix raw"}},
        {"raw", Args({u"raw", u"-h"}), {"vaultrix raw [-q] [-n] [--legacy] COMMAND", "result pair"}, {"Key options", "--output DIR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessResult result = Vaultrix(c.args);
        // Help for a single command succeeds with nothing on standard error.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        for (const char* part : c.shown) EXPECT_NE(result.out.find(part), std::string::npos) << part << "\n" << result.out;
        // The left texts catch any usage line or option group of another command that leaks into
        // this command's part.
        for (const char* part : c.left) EXPECT_EQ(result.out.find(part), std::string::npos) << part << "\n" << result.out;
    }
    // The whole help text, by contrast, must hold every command's option group, the raw usage line
    // and the closing words.
    ProcessResult whole = Vaultrix(Args({u"--help"}));
    for (const char* part : {"Create options:", "Extract options:", "Settings options:", "vaultrix raw [-q]", "containers alike."}) {
        EXPECT_NE(whole.out.find(part), std::string::npos) << part;
    }
}

// Without a password option and without a terminal, there is no way to ask: usage error.
TEST_F(UsageTest, PasswordMissingOrUnusable) {
    // empty.txt gives a password file with no content, which must count as an empty password.
    WriteFile("in.txt", "data");
    WriteFile("empty.txt", "");
    const std::u16string input = Arg(At("in.txt"));
    const std::u16string container = Arg(At("new.lock"));
    // Exit status 2 marks a command line that cannot be run. Exit status 6 marks a file that
    // cannot be opened, the missing password file and the missing input alike.
    const UsageCase cases[] = {
        {"no source", {u"create", container, input}, 2, "", "no password given and there is no terminal to ask it on"},
        {"empty file", {u"create", u"--password-file", Arg(At("empty.txt")), container, input}, 2, "", "the password is empty"},
        {"missing file", {u"create", u"--password-file", Arg(At("nope.txt")), container, input}, 6, "", "The system cannot find the file specified."},
        {"empty text", {u"create", u"--password=", container, input}, 2, "", "the password is empty"},
        {"unset variable", {u"create", u"--password-env", u"VAULTRIX_TEST_UNSET_VARIABLE", container, input}, 2, "", "VAULTRIX_TEST_UNSET_VARIABLE is not set"},
        {"missing input", {u"create", u"-p", u"pw", container, Arg(At("nothing.txt"))}, 6, "", "nothing.txt: The system cannot find the file specified."},
        {"container is an input", {u"create", u"-p", u"pw", input, input}, 2, "", "is also one of the inputs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessResult result = Vaultrix(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // Only standard error is matched here, and standard output must stay empty in every row.
        EXPECT_NE(result.err.find(c.expectedErr), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        // No row gets as far as writing the container.
        EXPECT_FALSE(fs::exists(At("new.lock")));
    }
    // The row that names in.txt as both container and input must be refused before in.txt is
    // touched.
    EXPECT_EQ(ReadFile(At("in.txt")), "data");
}

// The identity code is printed as 32 lowercase hexadecimal digits and a newline, and two separate
// runs must print the same code.
TEST_F(UsageTest, IdentityCodeIsStableHex) {
    ProcessResult first = Vaultrix(Args({u"identity"}));
    ProcessResult second = Vaultrix(Args({u"identity"}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // 32 digits plus the newline make 33 characters.
    ASSERT_EQ(first.out.size(), 33u) << first.out;
    EXPECT_EQ(first.out.back(), '\n');
    // The first character outside the digit set must sit at index 32, the newline, so all 32
    // characters before it are lowercase hex digits.
    EXPECT_EQ(first.out.find_first_not_of("0123456789abcdef"), 32u);
    EXPECT_EQ(first.out, second.out);
}

}  // namespace
}  // namespace CliTest
