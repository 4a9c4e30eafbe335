// Inputs that are no regular file or folder: the job never opens them, leaves them out with a
// warning naming each, and stores everything else; links count as what they lead to.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/encrypt_test_support.h"

namespace {

using namespace EncryptTest;
using SLTDLibV2::ItemWarning;
namespace fs = std::filesystem;

// Runs the job on a helper thread; a job still running after a minute is a hang, which ends
// the whole test program (a thread blocked in the kernel cannot be stopped otherwise).
JobOutcome RunWithin(JobRunner& runner, const JobPlan& plan) {
    // The lambda captures runner and plan by reference. They stay alive because this function does
    // not return until the job has finished or the process has ended.
    auto job = std::async(std::launch::async, [&] { return runner.Run(plan); });
    if (job.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::fprintf(stderr, "the job hangs on an input it should have left out\n");
        // Returning here would run the future's destructor, which blocks until the stuck thread
        // finishes. _Exit ends the process without destructors or exit handlers.
        std::_Exit(1);
    }
    return job.get();
}

// A socket file at path, kept bound until the test ends.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : m_fd(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zero-filled and at most one byte short of sun_path is copied, so the path
        // stays null-terminated. A longer path is cut off.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        // bound stays false if either socket or bind failed. The test asserts it before relying on
        // the socket file.
        bound = m_fd >= 0 && bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~BoundSocket() {
        if (m_fd >= 0) close(m_fd);
    }
    bool bound = false;

private:
    int m_fd;
};

// Every record's path inside the container, built from the parent ids.
std::set<std::u16string> StoredPaths(const Container& c) {
    std::set<std::u16string> paths;
    for (const Record& r : c.records) {
        std::u16string path = r.name;
        // Record ids are one-based positions in records, and parent id 0 marks a top-level record.
        // Each step prepends the parent's name; at throws on an id outside the list.
        for (uint64_t parent = r.parentId; parent != 0; parent = c.records.at(parent - 1).parentId) {
            path = c.records.at(parent - 1).name + u"/" + path;
        }
        paths.insert(path);
    }
    return paths;
}

std::vector<std::pair<std::u16string, uint32_t>> Warnings(const JobOutcome& outcome) {
    // Notes are kept in their order, so a test can compare the sequence and spot an item reported
    // twice.
    std::vector<std::pair<std::u16string, uint32_t>> warnings;
    for (const Note& n : outcome.notes) {
        if (n.type == SLTDLibV2::Notify::kItemWarning) warnings.emplace_back(n.itemPath, n.warning);
    }
    return warnings;
}

class InputKindsTest : public ::testing::Test {
protected:
    // At gives the full UTF-16 path under the temporary folder for the job. Native gives the same
    // path as a narrow string for POSIX calls.
    std::u16string At(const std::string& relative) { return temp.Join(fs::path(relative).u16string()); }
    std::string Native(const std::string& relative) { return fs::path(At(relative)).string(); }

    TempFolder temp;
    JobRunner runner;
};

TEST_F(InputKindsTest, NonRegularItemsAreLeftOutWithAWarningAndLinksStoreWhatTheyLeadTo) {
    fs::create_directories(fs::path(At("src/sub")));
    WriteFile(At("src/a.txt"), Pattern(3000, 1));
    WriteFile(At("src/sub/b.txt"), Pattern(70, 2));
    ASSERT_EQ(mkfifo(Native("src/fifo").c_str(), 0600), 0);
    BoundSocket socket(Native("src/socket"));
    ASSERT_TRUE(socket.bound);
    fs::create_symlink("nowhere", fs::path(At("src/dangling")));
    fs::create_symlink("ring", fs::path(At("src/ring")));  // a link to itself: never resolves
    fs::create_symlink("..", fs::path(At("src/up")));       // the folder that holds src
    fs::create_symlink(".", fs::path(At("src/sub/here")));  // the folder it is in
    fs::create_symlink("../..", fs::path(At("src/sub/top")));
    // The file link and folder link resolve, so each is stored as what it leads to: a copy of
    // a.txt's data, and a folder holding b.txt.
    fs::create_symlink("a.txt", fs::path(At("src/file link")));
    fs::create_symlink("sub", fs::path(At("src/folder link")));

    struct Skipped {
        const char* path;
        ItemWarning warning;
    } const skipped[] = {
        {"src/fifo", ItemWarning::kFifo},
        {"src/socket", ItemWarning::kSocket},
        {"src/dangling", ItemWarning::kDanglingLink},
        {"src/ring", ItemWarning::kDanglingLink},
        {"src/up", ItemWarning::kLinkLoop},
        {"src/sub/here", ItemWarning::kLinkLoop},
        {"src/sub/top", ItemWarning::kLinkLoop},
        // Through the folder link, its own links are met once more.
        {"src/folder link/here", ItemWarning::kLinkLoop},
        {"src/folder link/top", ItemWarning::kLinkLoop},
    };
    // The same walk runs once plain and once compressed, each into its own container, and both
    // runs must give the same warnings and stored paths.
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        JobPlan plan;
        plan.container = At(compress ? "z.lock" : "p.lock");
        plan.inputs = {At("src")};
        plan.compress = compress;
        const JobOutcome outcome = RunWithin(runner, plan);
        EXPECT_EQ(outcome.returned, 0) << fs::path(outcome.text).string();
        EXPECT_EQ(outcome.kind, 0);

        std::set<std::pair<std::u16string, uint32_t>> expected;
        for (const Skipped& s : skipped) expected.emplace(At(s.path), static_cast<uint32_t>(s.warning));
        const auto warnings = Warnings(outcome);
        // Comparing as sets ignores order. The size check that follows catches an item reported
        // twice, which the set would hide.
        EXPECT_EQ(std::set(warnings.begin(), warnings.end()), expected);
        EXPECT_EQ(warnings.size(), expected.size()) << "each item is named once";
        for (const Note& n : outcome.notes) {
            if (n.type == SLTDLibV2::Notify::kItemWarning) {
                // Each warning also names the container the job was writing.
                EXPECT_EQ(n.containerPath, plan.container);
            }
        }

        const Container c = InspectWithPassword(plan.container, plan.password);
        ExpectSoundLayout(c);
        // src/sub/here and src/sub/top are absent because they loop. Through folder link only
        // b.txt appears, since that folder's own links loop again.
        EXPECT_EQ(StoredPaths(c), (std::set<std::u16string>{u"src", u"src/a.txt", u"src/sub", u"src/sub/b.txt",
                                                             u"src/file link", u"src/folder link",
                                                             u"src/folder link/b.txt"}));
        EXPECT_EQ(Contents(c, c.Named(u"file link")), Pattern(3000, 1));
        EXPECT_TRUE(c.Named(u"folder link").attributes & SLTDLibV2::Attr::kDirectory);
    }
}

// An input path that is left out gives its warning and the job still succeeds with the rest. The
// warnings are compared as a list, so they must follow the input order.
TEST_F(InputKindsTest, AnInputPathThatIsNoRegularFileIsLeftOutAndTheOthersStored) {
    WriteFile(At("plain.txt"), Pattern(10, 3));
    ASSERT_EQ(mkfifo(Native("pipe").c_str(), 0600), 0);
    fs::create_symlink(".", fs::path(At("self")));
    JobPlan plan;
    plan.container = At("c.lock");
    plan.inputs = {At("pipe"), At("plain.txt"), At("self")};
    const JobOutcome outcome = RunWithin(runner, plan);
    EXPECT_EQ(outcome.returned, 0);
    EXPECT_EQ(Warnings(outcome), (std::vector<std::pair<std::u16string, uint32_t>>{
                                     {At("pipe"), static_cast<uint32_t>(ItemWarning::kFifo)},
                                     {At("self"), static_cast<uint32_t>(ItemWarning::kLinkLoop)}}));
    const Container c = InspectWithPassword(plan.container, plan.password);
    // A top-level input is stored under its leaf name only, not its full path.
    EXPECT_EQ(StoredPaths(c), (std::set<std::u16string>{u"plain.txt"}));
}

TEST_F(InputKindsTest, AFileThatCannotBeReadStillFailsTheJobNamingIt) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root, so no file is unreadable";
    fs::create_directories(fs::path(At("src")));
    WriteFile(At("src/secret.txt"), Pattern(10, 4));
    // Mode 0 removes every permission, so opening the file for reading fails for a user other than
    // root.
    ASSERT_EQ(chmod(Native("src/secret.txt").c_str(), 0), 0);
    JobPlan plan;
    plan.container = At("c.lock");
    plan.inputs = {At("src")};
    const JobOutcome outcome = RunWithin(runner, plan);
    EXPECT_EQ(outcome.returned, -1);
    EXPECT_EQ(outcome.kind, 2);
    EXPECT_EQ(outcome.code, 5) << "access denied";
    // On this failure, text carries the path of the item that could not be read.
    EXPECT_EQ(outcome.text, At("src/secret.txt"));
    // A failed job leaves no container file behind.
    EXPECT_FALSE(Exists(plan.container));
}

TEST_F(InputKindsTest, KernelFileSystemsAreLeftOutWhereTheWalkEntersThem) {
    if (!fs::exists("/proc/self")) GTEST_SKIP() << "no /proc on this system";
    JobPlan plan;
    plan.container = At("c.lock");
    WriteFile(At("plain.txt"), Pattern(10, 5));
    // /proc/self is given directly as an input, beside an ordinary file that must still be stored.
    plan.inputs = {At("plain.txt"), u"/proc/self"};
    const JobOutcome outcome = RunWithin(runner, plan);
    EXPECT_EQ(outcome.returned, 0);
    EXPECT_EQ(Warnings(outcome), (std::vector<std::pair<std::u16string, uint32_t>>{
                                     {u"/proc/self", static_cast<uint32_t>(ItemWarning::kKernelFileSystem)}}));
    EXPECT_EQ(StoredPaths(InspectWithPassword(plan.container, plan.password)), (std::set<std::u16string>{u"plain.txt"}));
}

}  // namespace
