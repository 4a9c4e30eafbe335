/*
 * Turns a reading command's arguments into parsed options plus a ContainerKey, then walks the
 * container operands. Each operand is inspected once; a current or legacy container is unlocked
 * with the shared key and handed to the command's callback. ParseReadingCommand must run first,
 * since ForEachUnlockedContainer uses the key it makes.
 */
#include "cli/reading_command.h"

#include "cli/console.h"
#include "cli/engine_outcome.h"

namespace Cli {

std::optional<ExitStatus> ParseReadingCommand(std::string_view command, std::span<const std::u16string> args,
                                              std::span<const OptionDefinition> definitions, ParsedArguments& parsed,
                                              std::unique_ptr<ContainerKey>& key) {
    // A returned status (help shown or a parse error) ends the command before any password is
    // looked at.
    if (auto stop = ParseCommandLine(command, args, definitions, parsed)) return stop;
    if (parsed.operands.empty()) return UsageError(std::string(command) + ": give at least one container");
    PasswordSource source;
    SecretText inlineText;
    std::string error;
    // TakePasswordSource wipes the inline password from the parsed arguments; from here on only
    // inlineText holds it.
    if (!TakePasswordSource(parsed, source, inlineText, error)) return UsageError(std::string(command) + ": " + error);
    bool identity = parsed.Has(ReadingOption::kIdentity);
    if (identity && source.Given()) {
        return UsageError(std::string(command) + ": --identity replaces the password; give one or the other");
    }
    // The key takes ownership of the source and of the inline text; no password is read at this
    // point.
    key = std::make_unique<ContainerKey>(std::move(source), std::move(inlineText), identity);
    return std::nullopt;
}

ExitStatus ForEachUnlockedContainer(const ParsedArguments& parsed, ContainerKey& key,
                                    const std::function<ExitStatus(const InspectedContainer& container)>& each) {
    ExitStatus overall = ExitStatus::kOk;
    for (const auto& given : parsed.operands) {
        std::u16string path = AbsolutePath(given);
        ExitStatus status = ExitStatus::kOk;
        const InspectedContainer container = InspectContainer(path);
        switch (container.format) {
            case ContainerFormat::kCurrent:
            case ContainerFormat::kLegacy:
                status = key.Unlock(container);
                if (status == ExitStatus::kOk) status = each(container);
                break;
            case ContainerFormat::kOtherVersion: status = ReportOtherVersion(path); break;
            case ContainerFormat::kNotContainer: status = ReportOutcome(container.outcome, given, Activity::kRead); break;
            case ContainerFormat::kUnreadable: status = ExitStatus::kFileSystem; break;
            case ContainerFormat::kNoFile: status = ExitStatus::kNotContainer; break;
            case ContainerFormat::kUnreachableLegacy: status = ExitStatus::kUnrepresentable; break;
        }
        // FirstFailure keeps the earliest failure, so after one failure the later operands are
        // still processed and reported.
        overall = FirstFailure(overall, status);
        // Either a cancelled status from this container or a Ctrl-C noticed meanwhile ends the
        // walk and skips the remaining operands.
        if (status == ExitStatus::kCancelled || CancelRequested()) return ExitStatus::kCancelled;
    }
    return overall;
}

}  // namespace Cli
