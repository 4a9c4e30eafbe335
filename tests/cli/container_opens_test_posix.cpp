// How often list, test and extract open the container they read: once to look at it (format,
// key slots, damage, key check) and once for the job itself. The kernel reports the opens
// (inotify), so nothing in the tool is instrumented for the test.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "cli/cli_fixture.h"

namespace CliTest {
namespace {

// Counts the opens of one file from its construction on. Closes are watched too: the kernel
// merges an event into an identical one still unread, so only alternating open and close
// events keep separate opens apart (two handles open at once still count as one).
class OpenCounter {
public:
    explicit OpenCounter(const fs::path& file) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0) m_watch = inotify_add_watch(m_fd, file.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCounter() {
        if (m_fd >= 0) close(m_fd);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    bool Watching() const { return m_fd >= 0 && m_watch >= 0; }

    // The opens reported since the last call.
    int Take() {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) != 0) ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int m_fd;
    int m_watch = -1;
};

class ContainerOpensTest : public CliFixture {};

TEST_F(ContainerOpensTest, ReadingCommandsOpenTheContainerOnceBeforeTheJob) {
    MakeTree("src", {{"a.txt", "alpha"}, {"sub/", ""}, {"sub/b.txt", std::string(70000, 'b')}});
    CreateContainer("current.lock", {"src"});
    CreateContainer("legacy.lock", {"src"}, {u"--legacy"});
    const struct {
        const char* name;
        std::vector<std::u16string> args;  // the container is added at the end
        int exitCode;
        int opens;
    } commands[] = {
        {"list", {u"list", u"-p", u"pw"}, 0, 2},
        {"test", {u"test", u"-q", u"-p", u"pw"}, 0, 2},
        {"extract", {u"extract", u"-q", u"-p", u"pw", u"-o", Arg(At("out"))}, 0, 2},
        // A wrong password is found by the first look; no job runs.
        {"list with a wrong password", {u"list", u"-p", u"wrong"}, 3, 1},
        {"extract with a wrong password", {u"extract", u"-p", u"wrong", u"-o", Arg(At("out"))}, 3, 1},
    };
    for (const char* container : {"current.lock", "legacy.lock"}) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(container) + ", " + command.name);
            fs::remove_all(At("out"));
            OpenCounter counter(At(container));
            ASSERT_TRUE(counter.Watching());
            std::vector<std::u16string> args = command.args;
            args.push_back(Arg(At(container)));
            const ProcessResult result = Vaultrix(args);
            EXPECT_EQ(result.exitCode, command.exitCode) << result.err;
            EXPECT_EQ(counter.Take(), command.opens);
        }
    }
}

}  // namespace
}  // namespace CliTest
