// POSIX process runner: fork and exec with pipes, or with a pseudo-terminal for standard
// input and standard error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/process_runner.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

// Silence this long means the child is stuck (typically waiting for input it never gets).
constexpr int kWatchdogMs = 60000;

void WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        done += static_cast<size_t>(n);
    }
}

// Reads whatever is ready on the descriptor; false at its end.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<size_t>(n));
        return true;
    }
    return n < 0 && errno == EINTR;
}

}  // namespace

bool TerminalsSupported() { return true; }

void SetEnvironment(const std::u16string& name, const std::u16string& value) {
    setenv(Platform::ToUtf8(name).c_str(), Platform::ToUtf8(value).c_str(), 1);
}

ProcessResult RunProcess(const std::u16string& program, const std::vector<std::u16string>& args,
                         const ProcessOptions& options) {
    std::vector<std::string> argv8{Platform::ToUtf8(program)};
    for (const auto& arg : args) argv8.push_back(Platform::ToUtf8(arg));
    std::vector<char*> argv;
    for (auto& arg : argv8) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string folder = Platform::ToUtf8(options.workingFolder);

    int outPipe[2], errPipe[2], inPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0) return {};
    int master = -1;
    std::string slaveName;
    if (options.terminal) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {};
        slaveName = ptsname(master);
    }

    pid_t pid = fork();
    if (pid == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        dup2(outPipe[1], STDOUT_FILENO);
        // A session of its own: without a terminal the child has no controlling terminal
        // at all (it never reaches the one the tests were started from).
        setsid();
        if (options.terminal) {
            int slave = open(slaveName.c_str(), O_RDWR);
            if (slave < 0) _exit(127);
            ioctl(slave, TIOCSCTTY, 0);
            dup2(options.pipedInput ? inPipe[0] : slave, STDIN_FILENO);
            dup2(slave, STDERR_FILENO);
            close(slave);
            close(master);
        } else {
            dup2(inPipe[0], STDIN_FILENO);
            dup2(errPipe[1], STDERR_FILENO);
        }
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1]}) close(fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    close(inPipe[0]);
    ProcessResult result;
    if (pid < 0) return result;

    signal(SIGPIPE, SIG_IGN);
    if (options.terminal) close(errPipe[0]);
    if (!options.terminal || options.pipedInput) WriteAll(inPipe[1], options.input);
    close(inPipe[1]);
    if (options.whileRunning) options.whileRunning(static_cast<int>(pid));

    // Read both outputs until they end; with a terminal, type each answer once its prompt
    // has appeared (the runner waits for text, never for time).
    int errFd = options.terminal ? master : errPipe[0];
    bool outOpen = true, errOpen = true;
    size_t step = 0, seen = 0;
    while (outOpen || errOpen) {
        pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0}, {errOpen ? errFd : -1, POLLIN, 0}};
        int ready = poll(fds, 2, kWatchdogMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            // A child that waits for an answer the dialogue never gives would hang the tests.
            kill(pid, SIGKILL);
            break;
        }
        if (fds[0].revents != 0) outOpen = Drain(outPipe[0], result.out);
        if (fds[1].revents != 0) errOpen = Drain(errFd, result.err);
        while (options.terminal && step < options.dialogue.size()) {
            size_t at = result.err.find(options.dialogue[step].first, seen);
            if (at == std::string::npos) break;
            seen = at + options.dialogue[step].first.size();
            if (options.beforeAnswer) options.beforeAnswer(step);
            WriteAll(master, options.dialogue[step].second);
            ++step;
        }
    }
    close(outPipe[0]);
    if (options.terminal) {
        close(master);
    } else {
        close(errPipe[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace CliTest
