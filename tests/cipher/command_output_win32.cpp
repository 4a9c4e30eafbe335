/*
 * Runs a command through _popen in binary mode with standard error sent to NUL, and returns its
 * collected output unless it cannot start or _pclose returns nonzero.
 */
#include <stdio.h>

#include "command_output.h"

std::optional<std::string> CommandOutput(const std::string& command) {
    FILE* pipe = _popen((command + " 2>NUL").c_str(), "rb");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    if (_pclose(pipe) != 0) return std::nullopt;
    return output;
}
