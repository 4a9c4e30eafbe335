/*
 * Builds engine job command lines inside SecretText, so the password is only ever written into a
 * SecretText. Each option is followed directly by its value, options are separated by single
 * spaces, and texts and paths are quoted by AppendQuoted. The container path comes last, and for
 * creation the input paths follow it.
 */
#include "cli/job_composer.h"

#include "platform/utf.h"

namespace Cli {
namespace {

// Appends a double quote, the text with every double quote doubled, and a closing quote.
void AppendQuoted(SecretText& command, std::u16string_view text) {
    // Doubling a quote keeps the value in one piece. The text a"b becomes "a""b".
    command.Append(u'"');
    for (char16_t c : text) {
        command.Append(c);
        if (c == u'"') command.Append(u'"');
    }
    command.Append(u'"');
}

void AppendNumberOption(SecretText& command, std::u16string_view option, int value) {
    command.Append(option);
    // The number is written in decimal straight after the option, for example " -ekl16".
    command.Append(Platform::ToUtf16(std::to_string(value)));
}
}  // namespace

SecretText ComposeCreateCommand(const CreateJob& job) {
    // With the default cipher the command starts "a -etAES -ekl16 -ebl16".
    SecretText command(u"a -et");
    command.Append(job.cipher.name);
    AppendNumberOption(command, u" -ekl", job.cipher.keyBytes);
    AppendNumberOption(command, u" -ebl", job.cipher.blockBytes);
    if (job.compress) command.Append(u" -eComp");
    // A password that is null or empty writes no -p, so the container gets no password slot.
    if (job.password != nullptr && !job.password->empty()) {
        command.Append(u" -p");
        AppendQuoted(command, job.password->view());
    }
    if (!job.comment.empty()) {
        command.Append(u" -c");
        AppendQuoted(command, job.comment);
    }
    // Each identity code gets its own -U, written without quotes.
    for (const auto& code : job.identityCodes) {
        command.Append(u" -U");
        command.Append(code);
    }
    command.Append(u' ');
    AppendQuoted(command, job.containerPath);
    for (const auto& input : job.inputPaths) {
        command.Append(u' ');
        AppendQuoted(command, input);
    }
    return command;
}

SecretText ComposeExtractCommand(const ExtractJob& job) {
    SecretText command(u"e");
    if (job.password != nullptr && !job.password->empty()) {
        command.Append(u" -p");
        AppendQuoted(command, job.password->view());
    }
    if (job.useMachineIdentity) command.Append(u" -U");
    command.Append(u" -edir");
    AppendQuoted(command, job.outputFolder);
    // The enum values are the engine's numbers: kAsk writes " -ao0" and kOverwrite writes " -ao1".
    AppendNumberOption(command, u" -ao", static_cast<int>(job.overwrite));
    // The default kSubfolderUnlessSingleFolder writes " -edo2".
    AppendNumberOption(command, u" -edo", static_cast<int>(job.folders));
    command.Append(u' ');
    AppendQuoted(command, job.containerPath);
    return command;
}

}  // namespace Cli
