// Common mistakes and mishaps, each told as what happened in the tool's terms: one row per
// situation with the message fragment and the exit status it must give.
#include <sys/stat.h>

#include <functional>

#include "cli/cli_fixture.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

// The program that runs the tool with a read-only file system mounted on a folder, in a
// user and mount namespace of its own; empty where the system has none.
std::u16string ReadOnlyMountRunner() {
    // Each known location is tried in turn. A trial run of unshare -r -m true must exit 0, because
    // the program can exist while the system refuses unprivileged user namespaces; in that case
    // the read-only row cannot run.
    for (const char* candidate : {"/usr/bin/unshare", "/bin/unshare"}) {
        if (!fs::exists(candidate)) continue;
        const std::u16string program = Platform::ToUtf16(candidate);
        if (RunProcess(program, {u"-r", u"-m", u"true"}).exitCode == 0) return program;
    }
    return {};
}

// One row of the table. prepare runs just before the command, and the row passes when the exit
// status equals exitCode and standard error contains fragment anywhere.
struct Situation {
    const char* name;
    // Prepares the files and gives the tool's arguments.
    std::function<std::vector<std::u16string>()> prepare;
    std::string fragment;  // of standard error
    int exitCode;
    std::string input = {};        // standard input (a pipe)
    bool readOnlyOutput = false;   // a read-only file system is mounted on out/ for the run
};

class SituationMessagesTest : public CliFixture {};

TEST_F(SituationMessagesTest, EachSituationIsToldAsWhatHappened) {
    // The source tree holds a file and a folder with a file in it. The container therefore
    // restores both kinds of item, and each "in the way" row can put the other kind at the same
    // name.
    MakeTree("src", {{"a.txt", "alpha"}, {"d/", ""}, {"d/b.txt", "beta"}});
    CreateContainer("c.lock", {"src/a.txt", "src/d"});
    // The container's bytes are kept so they can be fed through a pipe and used to make the
    // damaged and cut copies.
    const std::string container = ReadFile(At("c.lock"));
    const std::u16string lock = Arg(At("c.lock"));
    const std::u16string out = Arg(At("out"));
    // Every extraction built here restores straight into the given folder and passes --overwrite.
    // The row that keeps existing items drops --overwrite, and its expected message also says the
    // item was not restored.
    const auto extractInto = [&](const std::u16string& folder) {
        return std::vector<std::u16string>{u"extract", u"-p", u"pw", u"--into-output", u"--overwrite", u"-o", folder, lock};
    };
    const Situation situations[] = {
        {"the container path is a folder", [&] { return Args({u"extract", u"-p", u"pw", u"-o", out, Arg(At("src"))}); },
         "src: a folder, not a container file", 4},
        {"info on a folder", [&] { return Args({u"info", Arg(At("src"))}); }, "src: a folder, not a container file", 4},
        {"-o names a file", [&] { return extractInto(Arg(At("src/a.txt"))); },
         "a.txt: a file, not a folder: -o must name the folder to restore into", 6},
        {"-o leads through a file", [&] { return extractInto(Arg(At("src/a.txt/x"))); },
         "a.txt: a file, where the output folder's path needs a folder", 6},
        {"a file where a folder must go",
         [&] {
             // The container has a folder d, so a plain file named d under out/ blocks it.
             WriteFile("out/d", "in the way");
             return extractInto(out);
         },
         "d: a file is in the way: the container has a folder to restore here", 6},
        {"a folder where a file must go",
         [&] {
             fs::create_directories(At("out/a.txt"));
             return extractInto(out);
         },
         "a.txt: a folder is in the way: the container has a file to restore here", 6},
        {"a folder where a file must go, existing items kept",
         [&] {
             fs::create_directories(At("out/a.txt"));
             return Args({u"extract", u"-p", u"pw", u"--into-output", u"-o", out, lock});
         },
         "a.txt: a folder is in the way: the container has a file to restore here; it was not restored\n", 6},
        {"read-only file system", [&] { return extractInto(out); }, "The file system is read-only", 6, {}, true},
        {"container from a pipe", [&] { return Args({u"list", u"-p", u"pw", u"/dev/stdin"}); },
         "/dev/stdin: a pipe, not a regular file: a container cannot be read from a pipe", 4, container},
        {"container is a FIFO without a writer",
         [&] {
             // A FIFO with no writer: opening it to read would wait for a writer. The expected
             // message shows the tool tells it apart by its type instead of waiting.
             EXPECT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
             return Args({u"extract", u"-p", u"pw", u"-o", out, Arg(At("fifo"))});
         },
         "fifo: a pipe, not a regular file", 4},
        {"damaged container, right password",
         [&] {
             std::string bytes = container;
             // One byte a fixed distance past the start of the data area is changed while the
             // password stays right. The failure must then be reported as damage, exit status 5,
             // and not as a wrong password.
             bytes[DataAreaOffset(bytes) + 16 + 3] ^= 0x5A;  // inside the index
             WriteFile("damaged.lock", bytes);
             return Args({u"extract", u"-p", u"pw", u"-o", out, Arg(At("damaged.lock"))});
         },
         "damaged.lock: the container is damaged or truncated\n", 5},
        {"legacy name with a colon",
         [&] {
             // A colon is allowed in POSIX names. The legacy create still succeeds with exit
             // status 0 and only warns.
             WriteFile("x:y.txt", "colon");
             return Args({u"create", u"--legacy", u"-p", u"pw", Arg(At("legacy.lock")), Arg(At("x:y.txt"))});
         },
         "x:y.txt: this name cannot be restored on Windows: ':' is not allowed in Windows file names", 0},
        {"info on a truncated container",
         [&] {
             // Dropping the last 5 bytes leaves a container that info must report as truncated,
             // exit status 5.
             WriteFile("cut.lock", container.substr(0, container.size() - 5));
             return Args({u"info", Arg(At("cut.lock"))});
         },
         "cut.lock: the container is truncated", 5},
    };
    // Probed once before the loop, because the answer is the same for every row.
    const std::u16string mountRunner = ReadOnlyMountRunner();
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        // All rows share one root folder, so files made here stay for the rows after this one.
        // Only out/ is removed at the end of each row.
        std::vector<std::u16string> args = s.prepare();
        ProcessOptions options;
        options.input = s.input;
        ProcessResult result;
        if (s.readOnlyOutput) {
            if (mountRunner.empty()) {
                std::printf("skipped '%s': no user and mount namespaces here\n", s.name);
                continue;
            }
            // The mount point must exist before anything can be mounted on it.
            fs::create_directories(At("out"));
            // Inside the new namespaces sh runs with $0 as the out folder and "$@" as the tool and
            // its own arguments. It mounts a read-only tmpfs over out/, and exec then replaces the
            // shell with the tool.
            args.insert(args.begin(), {u"-r", u"-m", u"sh", u"-c", u"mount -t tmpfs -o ro tmpfs \"$0\" && exec \"$@\"", out,
                                       Platform::ToUtf16(VAULTRIX_BIN)});
            options.workingFolder = Arg(Root());
            result = RunProcess(mountRunner, args, options);
        } else {
            result = Vaultrix(args, options);
        }
        EXPECT_EQ(result.exitCode, s.exitCode) << result.err;
        EXPECT_NE(result.err.find(s.fragment), std::string::npos) << result.err;
        // Removing out/ gives every row the same start. The read-only mount lived only in the
        // namespace of the process that has ended, so here out/ is a plain empty folder again.
        fs::remove_all(At("out"));
    }
}

}  // namespace
}  // namespace CliTest
