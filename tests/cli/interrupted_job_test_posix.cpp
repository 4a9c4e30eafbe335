// A create or extract ended by a signal while it writes: a closed terminal (SIGHUP) cancels
// the job like Ctrl-C, and even kill -9 leaves no file behind, neither under the final name
// nor under a temporary one.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "cli/cli_fixture.h"

namespace CliTest {
namespace {

// The bytes a process has written so far (all its write calls), or -1 when unknown.
long long BytesWritten(int pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") return value;
    }
    return -1;
}

// Waits until the process has written `bytes`; false when it did not within a minute.
bool WaitUntilWritten(int pid, long long bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (BytesWritten(pid) >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Every item below the folder, relative to it ("out/" for folders).
std::vector<std::string> Items(const fs::path& folder) {
    std::vector<std::string> items;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        items.push_back(fs::relative(item.path(), folder).string() + (item.is_directory() ? "/" : ""));
    }
    std::sort(items.begin(), items.end());
    return items;
}

class InterruptedJobTest : public CliFixture {
protected:
    // Runs vaultrix and sends it the signal once it has written a mebibyte.
    ProcessResult RunAndSignal(const std::vector<std::u16string>& args, int signal) {
        ProcessOptions options;
        bool written = false;
        options.whileRunning = [&](int pid) {
            written = WaitUntilWritten(pid, 1 << 20);
            kill(pid, signal);
        };
        ProcessResult result = Vaultrix(args, options);
        EXPECT_TRUE(written) << "the job wrote nothing before it was stopped";
        return result;
    }

    // A large input that costs no room: the job takes seconds over it.
    void MakeBigInput(const std::string& name, uintmax_t size) {
        std::ofstream(At(name)).close();
        fs::resize_file(At(name), size);
    }
};

struct SignalCase {
    const char* name;
    int signal;
    int exitCode;
};

const SignalCase kSignals[] = {
    {"SIGHUP", SIGHUP, 130},
    {"SIGINT", SIGINT, 130},
    {"SIGTERM", SIGTERM, 130},
    {"SIGKILL", SIGKILL, 128 + SIGKILL},
};

TEST_F(InterruptedJobTest, ASignalledCreateLeavesOnlyTheInputs) {
    MakeBigInput("big.bin", uintmax_t{4} << 30);
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        ProcessResult result = RunAndSignal({u"create", u"-q", u"-p", u"pw", Arg(At("c.lock")), Arg(At("big.bin"))}, c.signal);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(Items(Root()), std::vector<std::string>{"big.bin"});
    }
}

// The job notices a cancellation at its next (throttled) progress notification, which may
// come only after the last piece of big.bin: the file is then complete, which is allowed.
// What must never be seen is big.bin shorter than its contents, or a temporary file.
TEST_F(InterruptedJobTest, ASignalledExtractLeavesNoPartialFileInTheOutputFolder) {
    constexpr uintmax_t kBig = uintmax_t{1} << 30;
    WriteFile("small.txt", "small");
    MakeBigInput("big.bin", kBig);
    CreateContainer("c.lock", {"small.txt", "big.bin"}, {u"--compress"});
    fs::remove(At("big.bin"));
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        fs::create_directory(At("out"));
        ProcessResult result =
            RunAndSignal({u"extract", u"-q", u"-p", u"pw", u"-o", Arg(At("out")), u"--into-output", Arg(At("c.lock"))}, c.signal);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        const std::vector<std::string> items = Items(At("out"));
        if (items.size() == 2) {
            EXPECT_EQ(items, (std::vector<std::string>{"big.bin", "small.txt"}));
            EXPECT_EQ(fs::file_size(At("out/big.bin")), kBig) << "big.bin appeared before it was complete";
        } else {
            EXPECT_EQ(items, std::vector<std::string>{"small.txt"});
        }
        if (c.signal == SIGKILL) {
            // A second run keeps what is there and restores what is missing, whole.
            ProcessResult again = Vaultrix({u"extract", u"-p", u"pw", u"-o", Arg(At("out")), u"--into-output", Arg(At("c.lock"))});
            EXPECT_EQ(again.exitCode, 0) << again.err;
            EXPECT_EQ(fs::file_size(At("out/big.bin")), kBig);
            EXPECT_EQ(Items(At("out")), (std::vector<std::string>{"big.bin", "small.txt"}));
        }
        fs::remove_all(At("out"));
    }
}

}  // namespace
}  // namespace CliTest
