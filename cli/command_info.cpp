// vaultrix info: what a container's header and directory say, without a password.
#include <optional>
#include <vector>

#include "cipher/create_crypter.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/container_access.h"
#include "cli/engine_outcome.h"
#include "cli/legacy_text.h"
#include "cli/report.h"
#include "cli/text_format.h"
#include "engine/container_format.h"
#include "engine/container_listing.h"
#include "legacy/legacy_container_listing.h"
#include "legacy/legacy_engine_api.h"

namespace Cli {
namespace {

// No password options are taken, since the header and directory are read without one.
constexpr OptionDefinition kOptions[] = {kQuietOption, kHelpOption};

std::string AlgorithmName(int32_t id) {
    switch (id) {
        case CipherId::kAes: return "AES";
        case CipherId::kBlowfish: return "Blowfish";
        case CipherId::kCamellia: return "Camellia";
        // Unknown ids are shown by number; 7 gives "algorithm 7".
        default: return "algorithm " + std::to_string(id);
    }
}

std::string ModeName(int32_t id) {
    switch (id) {
        case CipherId::kEcb: return "ECB";
        case CipherId::kCbc: return "CBC";
        default: return "mode " + std::to_string(id);
    }
}

// The number is 1-based. keyLength is in bytes, so 32 gives "AES-256". The trailing space in
// "unknown " pads it to the eight letters of "password" and "identity".
std::string SlotLine(size_t number, const SLTDLibV2::ContainerKeySlot& slot) {
    namespace ChunkType = SLTDLibV2::ContainerFormat::ChunkType;
    std::string kind = slot.chunkType == ChunkType::kCipher           ? "password"
                       : slot.chunkType == ChunkType::kIdentityCipher ? "identity"
                                                                      : "unknown ";
    std::string line = "  " + std::to_string(number) + ": " + kind + "  " + AlgorithmName(slot.algorithmId) + "-" +
                       std::to_string(slot.keyLength * 8) + " " + ModeName(slot.modeId) + ", " +
                       std::to_string(slot.blockLength) + "-byte blocks";
    if (!slot.usable) line += " (parameters this version cannot use)";
    return line + "\n";
}

// A legacy container's comment is code page 932 text, read through the legacy engine.
std::string LegacyComment(const std::u16string& path) {
    // The legacy engine opens only code page 932 paths.
    std::optional<std::string> ansiPath = ToLegacyText(path);
    if (!ansiPath) return "(not shown: the path has characters outside code page 932)";
    SLTDLibV1::LegacyContainerHandle handle = SLTDLibV1::OpenContainer(ansiPath->c_str());
    if (handle == nullptr) return "(not readable)";
    // The first call, with no buffer, gives the size to allocate; the second call fills that
    // buffer. A size of zero skips the second call.
    std::vector<char> buffer(SLTDLibV1::GetContainerComment(handle, nullptr, 0), '\0');
    if (!buffer.empty()) SLTDLibV1::GetContainerComment(handle, buffer.data(), static_cast<uint32_t>(buffer.size()));
    SLTDLibV1::CloseContainer(handle);
    // An empty buffer, or one starting with a nul, means no comment.
    if (buffer.empty() || buffer.front() == '\0') return "(none)";
    return PrintableText(FromLegacyText(buffer.data()));
}

// True when the container's data area cannot be whole: it ends part-way through a cipher
// block of the first key slot's cipher (the one the engines use), so the file was cut short
// (or has bytes appended). A cut at a block boundary shows only when the key opens the index.
bool DataAreaIsCut(const SLTDLibV2::ContainerDescription& description) {
    // With no key slot, or a block length of zero or less, nothing can be judged, so the data is
    // not called cut.
    if (description.keySlots.empty() || description.keySlots.front().blockLength <= 0) return false;
    // With 1000 bytes after the directory and 16-byte blocks, 1000 % 16 = 8, so the data is cut.
    return description.bytesAfterDirectory % static_cast<uint64_t>(description.keySlots.front().blockLength) != 0;
}

ExitStatus DescribeOne(const std::u16string& given) {
    std::u16string path = AbsolutePath(given);
    if (std::optional<ExitStatus> refused = RefuseWhatIsNoFile(path)) return *refused;
    SLTDLibV2::ContainerDescription description;
    // A nonzero result is a failure, described by LastEngineOutcome.
    if (SLTDLibV2::DescribeContainer(path.c_str(), description) != 0) {
        EngineOutcome outcome = LastEngineOutcome();
        // When the file is not a container, it is named as the user gave it; other failures name
        // the absolute path.
        return ReportOutcome(outcome, outcome.Is(EngineCode::kNotContainer) ? given : path, Activity::kRead);
    }
    const bool legacy = description.version == SLTDLibV2::ContainerFormat::kLegacyVersion;
    std::string comment = description.comment.empty() ? std::string("(none)") : PrintableText(description.comment);
    if (legacy) {
        // For legacy containers, the comment comes from the legacy engine in place of the
        // described one.
        comment = LegacyComment(path);
        // The legacy engine opens AES with a 16-byte key and block only.
        for (auto& slot : description.keySlots) slot.usable = SLTDLibV1::IsLegacyCipherSlot(slot);
    }
    std::string text = "container:   " + PrintableText(path) + "\n";
    text += "format:      version " + std::to_string(description.version) + (legacy ? " (legacy)" : "") + "\n";
    text += std::string("compressed:  ") + (description.compressed ? "yes" : "no") + "\n";
    text += "comment:     " + comment + "\n";
    text += "key slots:   " + std::to_string(description.keySlots.size()) + "\n";
    for (size_t i = 0; i < description.keySlots.size(); ++i) text += SlotLine(i + 1, description.keySlots[i]);
    WriteText(Stream::kOut, text);
    // The description is printed first; the cut check then adds kDamaged after it.
    if (DataAreaIsCut(description)) {
        ReportError(path, "the container is truncated: its data ends part-way through a cipher block");
        return ExitStatus::kDamaged;
    }
    return ExitStatus::kOk;
}

}  // namespace

ExitStatus RunInfoCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    if (auto stop = ParseCommandLine("info", args, kOptions, parsed)) return *stop;
    if (parsed.operands.empty()) return UsageError("info: give at least one container");
    ExitStatus overall = ExitStatus::kOk;
    // Containers are separated by a blank line, and each one is described even after an earlier
    // failure.
    for (size_t i = 0; i < parsed.operands.size(); ++i) {
        if (i > 0) WriteText(Stream::kOut, "\n");
        overall = FirstFailure(overall, DescribeOne(parsed.operands[i]));
    }
    return overall;
}

}  // namespace Cli
