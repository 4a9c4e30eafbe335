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

// Waits until the descriptor has data; false once an interrupt was requested.
bool WaitForInput(int fd) {
    for (;;) {
        if (CancelRequested()) return false;
        pollfd fds[2] = {{fd, POLLIN, 0}, {g_interruptPipe[0], POLLIN, 0}};
        int ready = poll(fds, g_interruptPipe[0] >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (CancelRequested()) return false;
        return ready > 0;
    }
}

// Reads bytes up to a line feed straight from the descriptor; an interrupt ends the wait.
bool ReadRawLine(int fd, std::string& line) {
    line.clear();
    line.reserve(4096);  // a password line then never reallocates and leaves no stray copy
    for (;;) {
        if (!WaitForInput(fd)) return false;
        char c = 0;
        ssize_t got = read(fd, &c, 1);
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

// The terminal a password prompt uses: standard input (prompting on standard error) when it
// is a terminal, otherwise the process's controlling terminal, opened for both.
class PromptTerminal {
public:
    PromptTerminal() {
        if (isatty(STDIN_FILENO) == 1) {
            m_in = STDIN_FILENO;
            m_out = STDERR_FILENO;
            return;
        }
        m_in = m_out = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        m_owned = m_in >= 0;
    }
    ~PromptTerminal() {
        if (m_owned) close(m_in);
    }
    PromptTerminal(const PromptTerminal&) = delete;
    PromptTerminal& operator=(const PromptTerminal&) = delete;

    bool Available() const { return m_in >= 0; }
    int In() const { return m_in; }

    void Show(std::string_view text) const {
        if (m_out == STDERR_FILENO) return WriteText(Stream::kErr, text);
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = write(m_out, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

private:
    int m_in = -1;
    int m_out = -1;
    bool m_owned = false;
};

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

bool CanPromptForSecrets() { return PromptTerminal().Available(); }

SecretPrompt ReadSecretLine(std::string_view prompt, SecretText& line) {
    line.Clear();
    PromptTerminal terminal;
    if (!terminal.Available()) return SecretPrompt::kEndOfInput;
    // Echo goes off before the prompt appears, so nothing typed in answer to it is shown;
    // what was typed before the prompt is discarded.
    termios saved{};
    bool restore = tcgetattr(terminal.In(), &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(terminal.In(), TCSAFLUSH, &quiet);
    }
    terminal.Show(prompt);
    std::string bytes;
    const bool ok = ReadRawLine(terminal.In(), bytes);
    if (restore) tcsetattr(terminal.In(), TCSAFLUSH, &saved);
    // What was typed before an interrupt or end of input is wiped as well.
    std::optional<std::u16string> wide = ok ? Platform::Utf8ToUtf16(bytes) : std::nullopt;
    WipeString(bytes);
    if (!ok) {
        terminal.Show("\n");
        return CancelRequested() ? SecretPrompt::kInterrupted : SecretPrompt::kEndOfInput;
    }
    if (!wide) return SecretPrompt::kNotText;
    line.Append(*wide);
    WipeString(*wide);
    return SecretPrompt::kAnswered;
}

bool ReadLine(std::string& line) { return ReadRawLine(STDIN_FILENO, line); }

bool ReadFirstInputLine(std::string& line) { return ReadRawLine(STDIN_FILENO, line); }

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
