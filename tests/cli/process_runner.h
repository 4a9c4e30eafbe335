#pragma once
// Runs a program as a child process with arguments, standard input and (POSIX only) a
// pseudo-terminal, and collects its exit code, standard output and standard error.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace CliTest {

struct ProcessResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error (with a terminal: everything the terminal showed)
};

struct ProcessOptions {
    std::u16string workingFolder;  // empty: the test's own
    std::string input;             // written to standard input, which is then closed
    // With a terminal: standard input and standard error are a pseudo-terminal and the
    // child leads its own session. For each step the runner waits until the terminal has
    // shown `first`, then types `second`.
    bool terminal = false;
    // With a terminal: standard input is a pipe carrying `input` instead, and the terminal is
    // only the child's controlling terminal and standard error.
    bool pipedInput = false;
    std::vector<std::pair<std::string, std::string>> dialogue;
    // Called with the step's index once its prompt has appeared, before its answer is typed:
    // lets a test change files while the child waits.
    std::function<void(size_t)> beforeAnswer;
    // POSIX only: called with the child's process id once it runs (its input written),
    // before its output is read: lets a test watch the child and send it signals.
    std::function<void(int)> whileRunning;
};

ProcessResult RunProcess(const std::u16string& program, const std::vector<std::u16string>& args,
                         const ProcessOptions& options = {});

// True when pseudo-terminals are available to RunProcess (not on Windows).
bool TerminalsSupported();

// Sets an environment variable of this process, inherited by the children it starts.
void SetEnvironment(const std::u16string& name, const std::u16string& value);

}  // namespace CliTest
