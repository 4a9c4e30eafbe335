#pragma once
// The terminal and process services the tool needs, with a POSIX and a Win32 backend:
// arguments and environment as wide text, terminal detection, prompts with and without echo,
// text output, and the interrupt (Ctrl-C) hook. Text passed in and out is UTF-8 except where
// a wide string is named.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/secret_text.h"

namespace Cli {

enum class Stream { kIn, kOut, kErr };

// The command-line arguments after the program name, as UTF-16. Fails (nullopt) when an
// argument cannot be decoded (POSIX: not UTF-8).
std::optional<std::vector<std::u16string>> CommandLineArguments(int argc, char** argv);

// An environment variable's value as UTF-16; nullopt when it is not set.
std::optional<std::u16string> EnvironmentVariable(std::u16string_view name);

bool IsTerminal(Stream stream);

// Columns of the terminal on standard error (80 when unknown).
int TerminalWidth();

// Writes UTF-8 text to standard output or standard error (consoles get wide text on Windows).
void WriteText(Stream stream, std::string_view utf8);

// Whether there is a terminal to ask a password on: standard input, or else the terminal the
// process belongs to (/dev/tty, the console), so that input piped in does not stop a prompt.
bool CanPromptForSecrets();

enum class SecretPrompt { kAnswered, kEndOfInput, kInterrupted, kNotText };

// Shows the prompt and reads one line with echo off from that terminal (the prompt goes to
// standard error when standard input is the terminal, to the terminal itself otherwise); the
// line end is not kept. Says why when no line was read: end of input (Ctrl-D; Ctrl-Z on
// Windows), an interrupt, or bytes that are not UTF-8 text.
SecretPrompt ReadSecretLine(std::string_view prompt, SecretText& line);

// Reads one line (echoed) from standard input; false at end of input or when interrupted.
bool ReadLine(std::string& line);

// Reads the first line of standard input as bytes (for passwords piped in), without its line end.
bool ReadFirstInputLine(std::string& line);

// Routes Ctrl-C (SIGINT/SIGTERM/SIGHUP, or the console control handler) to the cancel flag below. A
// second interrupt after a cancel ends the process at once.
void InstallInterruptHandler();
bool CancelRequested();
void RequestCancel();

}  // namespace Cli
