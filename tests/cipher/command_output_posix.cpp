/*
 * Runs a command through popen with standard error discarded, reads its output in 4096-byte
 * chunks, and returns it only when the command exited normally with status 0.
 */
#include <stdio.h>
#include <sys/wait.h>

#include "command_output.h"

std::optional<std::string> CommandOutput(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}
