#pragma once
// Runs a shell command and returns what it wrote to standard output, or nothing when it
// could not be started or failed. Used to compare against reference tools when present.
#include <optional>
#include <string>

std::optional<std::string> CommandOutput(const std::string& command);
