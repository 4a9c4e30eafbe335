// create over a folder holding items that are no regular file or folder: each is named in a
// warning, the status says "completed with warnings", and the container holds the rest.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "cli/cli_fixture.h"

namespace CliTest {
namespace {

// Builds a source tree holding a FIFO, a bound Unix socket and four symbolic links, runs create on
// it in both formats, checks each warning on standard error against a table, then reads the stored
// paths back through Listed and runs test on the container. A second test makes one file
// unreadable and expects the job to fail instead. Listed must be called only after a create has
// finished writing the container it names. Status 8 is what these tests expect from create when it
// warned but still wrote the container.
constexpr int kCompletedWithWarnings = 8;

class CreateInputKindsTest : public CliFixture {
protected:
    // The listed entry paths (the last column of each line of `list`; folders end in '/').
    std::set<std::string> Listed(const std::string& container) {
        // The password is fixed at "pw", so only containers created with that password can be
        // listed; a non-zero status is reported, but the parse below still runs on whatever was
        // printed.
        const ProcessResult listed = Vaultrix({u"list", u"-p", u"pw", Arg(At(container))});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        std::set<std::string> paths;
        std::istringstream lines(listed.out);
        for (std::string line; std::getline(lines, line);) {
            // Each line is cut at its first "src", so a line ending in "src/a.txt" yields
            // "src/a.txt"; lines without "src" are dropped, and since a set is returned, repeated
            // paths collapse into one.
            const size_t src = line.find("src");
            if (src != std::string::npos) paths.insert(line.substr(src));
        }
        return paths;
    }
};

TEST_F(CreateInputKindsTest, ItemsThatAreNoFileOrFolderAreSkippedByNameAndTheRestIsStored) {
    MakeTree("src", {{"a.txt", "alpha"}, {"sub/", ""}, {"sub/b.txt", "beta"}});
    // Opening a FIFO for reading blocks until a writer appears, so create has to recognise it and
    // skip it rather than read it.
    ASSERT_EQ(mkfifo(At("src/fifo").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy writes no terminating zero; the value-initialised address already holds one after the
    // copied path.
    At("src/socket").string().copy(address.sun_path, sizeof(address.sun_path) - 1);
    // bind creates the socket file in src; the listener stays open through both create runs and is
    // closed only after the loop.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // "dangling" points nowhere and "up" points to src's parent, so following it would loop; the
    // two links after it resolve and are expected to be stored under their own names.
    fs::create_symlink("gone", At("src/dangling"));
    fs::create_symlink("..", At("src/up"));
    fs::create_symlink("a.txt", At("src/file link"));
    fs::create_symlink("sub", At("src/folder link"));

    const struct {
        const char* item;
        const char* cause;
    } skipped[] = {
        {"fifo", "skipped: a FIFO (named pipe), not a regular file"},
        {"socket", "skipped: a socket, not a regular file"},
        {"dangling", "skipped: a symbolic link whose target cannot be found"},
        {"up", "skipped: a link to a folder that contains it (the walk would never end)"},
    };
    // One pass without and one with --legacy; the old container is removed first because create
    // onto an existing file fails.
    for (const std::vector<std::u16string>& extra : {std::vector<std::u16string>{}, std::vector<std::u16string>{u"--legacy"}}) {
        SCOPED_TRACE(extra.empty() ? "current" : "legacy");
        fs::remove(At("c.lock"));
        std::vector<std::u16string> args = {u"create", u"-q", u"-p", u"pw"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {Arg(At("c.lock")), Arg(At("src"))});
        // The runner's watchdog ends a child that hangs (on the FIFO, say) and fails here.
        const ProcessResult created = Vaultrix(args);
        EXPECT_EQ(created.exitCode, kCompletedWithWarnings) << created.err;
        for (const auto& s : skipped) {
            // Each warning must appear as a whole line: prefix, the absolute item path, then the
            // cause, e.g. ".../src/fifo: skipped: a FIFO (named pipe), not a regular file"; their
            // order is not checked.
            const std::string warning = "vaultrix: warning: " + At("src").string() + "/" + s.item + ": " + s.cause + "\n";
            EXPECT_NE(created.err.find(warning), std::string::npos) << s.item << "\n" << created.err;
        }
        // Links are followed: "file link" is stored as a file and "folder link/" holds its own
        // copy of b.txt, while none of the four skipped names appears.
        EXPECT_EQ(Listed("c.lock"), (std::set<std::string>{"src/", "src/a.txt", "src/sub/", "src/sub/b.txt", "src/file link",
                                                           "src/folder link/", "src/folder link/b.txt"}));
        const ProcessResult tested = Vaultrix({u"test", u"-q", u"-p", u"pw", Arg(At("c.lock"))});
        EXPECT_EQ(tested.exitCode, 0) << tested.err;
    }
    close(listener);

    // Without such items the same tree stores with success.
    for (const char* item : {"fifo", "socket", "dangling", "up"}) fs::remove(At("src") / item);
    fs::remove(At("c.lock"));
    const ProcessResult clean = Vaultrix({u"create", u"-q", u"-p", u"pw", Arg(At("c.lock")), Arg(At("src"))});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
}

TEST_F(CreateInputKindsTest, AnUnreadableFileStillFailsTheJobNamingIt) {
    // Root is not bound by mode bits, so chmod 0 would not stop the read and the job could not
    // fail.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root, so no file is unreadable";
    MakeTree("src", {{"secret.txt", "hidden"}});
    ASSERT_EQ(chmod(At("src/secret.txt").c_str(), 0), 0);
    for (const char* legacy : {"", "--legacy"}) {
        SCOPED_TRACE(legacy);
        std::vector<std::u16string> args = {u"create", u"-q", u"-p", u"pw"};
        if (*legacy != 0) args.push_back(u"--legacy");
        args.insert(args.end(), {Arg(At("c.lock")), Arg(At("src"))});
        const ProcessResult created = Vaultrix(args);
        // Unlike the skipped kinds, an unreadable input fails the whole create with status 6,
        // names the file, and leaves no container behind.
        EXPECT_EQ(created.exitCode, 6) << created.err;
        EXPECT_NE(created.err.find(At("src/secret.txt").string()), std::string::npos) << created.err;
        EXPECT_FALSE(fs::exists(At("c.lock")));
    }
}

}  // namespace
}  // namespace CliTest
