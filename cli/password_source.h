#pragma once
// Where the password comes from: a no-echo prompt on the terminal (the default), the first
// line of a file (or of standard input with "-"), an environment variable, or the command
// line itself.
#include <string>

#include "cli/argument_parser.h"
#include "cli/exit_status.h"
#include "cli/secret_text.h"

namespace Cli {

// Option ids shared by every command that takes a password.
namespace PasswordOption {
inline constexpr int kText = 100;
inline constexpr int kFile = 101;
inline constexpr int kEnv = 102;
}  // namespace PasswordOption

struct PasswordSource {
    enum class Kind { kPrompt, kText, kFile, kEnvironment } kind = Kind::kPrompt;
    std::u16string argument;  // the file, the variable's name

    bool Given() const { return kind != Kind::kPrompt; }
};

// The source chosen by the options; takes the --password text into `inline` and wipes it in
// the parsed arguments. Fails (usage) when more than one source is named.
bool TakePasswordSource(ParsedArguments& args, PasswordSource& source, SecretText& inlineText, std::string& error);

enum class PasswordUse { kNewContainer, kOpenContainer };

// Fills the password from the source. A prompt needs a terminal (standard input or the
// process's own) and ends with kCancelled at Ctrl-C or end of input; a new container's
// password is asked twice. Prints the error itself and returns its status.
ExitStatus ObtainPassword(const PasswordSource& source, SecretText& inlineText, PasswordUse use, SecretText& password);

}  // namespace Cli
