// vaultrix identity: this machine's identity code, for -U when creating a container.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cipher/secure_buffer.h"
#include "engine/identity_key.h"

namespace Cli {

namespace {
// Only quiet and help are accepted; this command needs no password.
constexpr OptionDefinition kOptions[] = {kQuietOption, kHelpOption};
}  // namespace

ExitStatus RunIdentityCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    if (auto stop = ParseCommandLine("identity", args, kOptions, parsed)) return *stop;
    if (!parsed.operands.empty()) return UsageError("identity: takes no arguments");
    SLTDLibV2::IdentityKey key = SLTDLibV2::ComputeIdentityKey();
    // Each key byte becomes two lowercase hex digits, high nibble first; 0x3A becomes "3a".
    static constexpr char kHex[] = "0123456789abcdef";
    std::string code;
    for (uint8_t b : key) {
        code += kHex[b >> 4];
        code += kHex[b & 15];
    }
    code += '\n';
    WriteText(Stream::kOut, code);
    // The key bytes are wiped once the code has been written.
    SecureWipe(key.data(), key.size());
    return ExitStatus::kOk;
}

}  // namespace Cli
