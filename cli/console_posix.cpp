// POSIX backend of the console services.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cli/console.h"
#include "platform/utf.h"

namespace Cli {
namespace {

int Descriptor(Stream stream) {
    switch (stream) {
        case Stream::kIn: return STDIN_FILENO;
        case Stream::kOut: return STDOUT_FILENO;
        case Stream::kErr: return STDERR_FILENO;
    }
    return STDERR_FILENO;
}

// Written to by the interrupt handler so that a prompt waiting in poll() wakes up even when
// the interrupt arrived just before the wait began.
int g_interruptPipe[2] = {-1, -1};

void OnInterrupt(int) {
    RequestCancel();
    if (g_interruptPipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t ignored = write(g_interruptPipe[1], &byte, 1);
    }
}

// Waits until standard input has data; false once an interrupt was requested.
bool WaitForInput() {
    for (;;) {
        if (CancelRequested()) return false;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_interruptPipe[0], POLLIN, 0}};
        int ready = poll(fds, g_interruptPipe[0] >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (CancelRequested()) return false;
        return ready > 0;
    }
}

// Reads bytes up to a line feed straight from the descriptor; an interrupt ends the wait.
bool ReadRawLine(std::string& line) {
    line.clear();
    line.reserve(4096);  // a password line then never reallocates and leaves no stray copy
    for (;;) {
        if (!WaitForInput()) return false;
        char c = 0;
        ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0) {
            if (errno == EINTR && !CancelRequested()) continue;
            return false;
        }
        if (got == 0) return !line.empty();
        if (c == '\n') break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

std::optional<std::vector<std::u16string>> CommandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) {
        auto wide = Platform::Utf8ToUtf16(argv[i]);
        if (!wide) return std::nullopt;
        args.push_back(std::move(*wide));
    }
    return args;
}

std::optional<std::u16string> EnvironmentVariable(std::u16string_view name) {
    const char* value = std::getenv(Platform::ToUtf8(name).c_str());
    if (value == nullptr) return std::nullopt;
    return Platform::Utf8ToUtf16(value);
}

bool IsTerminal(Stream stream) { return isatty(Descriptor(stream)) == 1; }

int TerminalWidth() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void WriteText(Stream stream, std::string_view utf8) {
    FILE* file = stream == Stream::kOut ? stdout : stderr;
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    std::fflush(file);
}

bool ReadSecretLine(std::string_view prompt, SecretText& line) {
    // Echo goes off before the prompt appears, so nothing typed in answer to it is shown;
    // what was typed before the prompt is discarded.
    termios saved{};
    bool restore = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    WriteText(Stream::kErr, prompt);
    std::string bytes;
    bool ok = ReadRawLine(bytes);
    if (restore) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    if (!ok) WriteText(Stream::kErr, "\n");
    line.Clear();
    if (ok) {
        auto wide = Platform::Utf8ToUtf16(bytes);
        ok = wide.has_value();
        if (ok) line.Append(*wide);
        if (wide) WipeString(*wide);
    }
    WipeString(bytes);
    return ok;
}

bool ReadLine(std::string& line) { return ReadRawLine(line); }

bool ReadFirstInputLine(std::string& line) { return ReadRawLine(line); }

void InstallInterruptHandler() {
    if (pipe(g_interruptPipe) == 0) {
        for (int fd : g_interruptPipe) fcntl(fd, F_SETFD, FD_CLOEXEC);
        fcntl(g_interruptPipe[1], F_SETFL, O_NONBLOCK);
    }
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a pending prompt returns at once. SA_RESETHAND: a second Ctrl-C ends
    // the process the ordinary way if the engine does not come back to us.
    action.sa_flags = SA_RESETHAND;
    // A closed terminal (SIGHUP) ends the job as Ctrl-C does, so it cleans up after itself.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace Cli
