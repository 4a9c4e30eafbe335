/*
 * Inspects a path once and checks a reading command's key against what that inspection found.
 * InspectContainer refuses anything but a regular file, describes the file with the current engine
 * and maps the header version to a format, reporting unreadable files and unreachable legacy
 * containers itself. ContainerKey::Unlock reads that format, outcome and description, so
 * inspection must come first. An identity key needs an identity slot, and a password is tried
 * against the first password slot of a current container or the last one of a legacy container.
 * CheckPasswordWith obtains the password lazily, keeps it for later containers and asks again only
 * for prompted passwords.
 */
#include "cli/container_access.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/console.h"
#include "cli/legacy_text.h"
#include "cli/report.h"
#include "engine/container_format.h"
#include "legacy/legacy_container_listing.h"

namespace Cli {
namespace {

namespace Format = SLTDLibV2::ContainerFormat;
using SLTDLibV2::ContainerKeySlot;

// Tries in all, the first included; a wrong password on the third prompt is reported instead of
// asking again.
constexpr int kPasswordAttempts = 3;

constexpr std::string_view kMoveLegacyHint = "move or rename it to a path of code page 932 characters";

// Reports an engine code the engine did not return itself, as if the engine had refused a read of
// the path.
ExitStatus Refuse(int32_t engineCode, const std::u16string& path) {
    return ReportOutcome(EngineOutcome::Refusal(engineCode), path, Activity::kRead);
}

bool IsPasswordSlot(const ContainerKeySlot& slot) { return slot.chunkType == Format::ChunkType::kCipher; }

// Maps the header version: 2 to current, 1 to legacy only when the path converts to the code page
// (otherwise reported here as unreachable), anything else to kOtherVersion.
ContainerFormat FormatOfVersion(uint32_t version, const std::u16string& path) {
    switch (version) {
        case Format::kCurrentVersion: return ContainerFormat::kCurrent;
        case Format::kLegacyVersion:
            // The legacy engine opens files by 8-bit paths only.
            if (ToLegacyText(path)) return ContainerFormat::kLegacy;
            ReportNotLegacyText(path, "the path of this legacy container", kMoveLegacyHint);
            return ContainerFormat::kUnreachableLegacy;
        default: return ContainerFormat::kOtherVersion;
    }
}

}  // namespace

std::optional<ExitStatus> RefuseWhatIsNoFile(const std::u16string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(path), ec);
    // A failed status check, a regular file and a missing path all return nothing, leaving the
    // engine to open the path and report what it finds.
    if (ec || status.type() == std::filesystem::file_type::regular) return std::nullopt;
    switch (status.type()) {
        case std::filesystem::file_type::directory:
            ReportError(path, "a folder, not a container file");
            ReportHint("give the container file; to pack this folder use 'vaultrix create'");
            break;
        case std::filesystem::file_type::fifo:
            ReportError(path, "a pipe, not a regular file: a container cannot be read from a pipe");
            ReportHint("save the container to a file first and give that file");
            break;
        case std::filesystem::file_type::not_found: return std::nullopt;
        default: ReportError(path, "a device or socket, not a regular file: a container must be a file"); break;
    }
    return ExitStatus::kNotContainer;
}

InspectedContainer InspectContainer(const std::u16string& path) {
    InspectedContainer inspected;
    inspected.path = path;
    // The refusal is already reported, and the description is skipped.
    if (RefuseWhatIsNoFile(path)) {
        inspected.format = ContainerFormat::kNoFile;
        return inspected;
    }
    SLTDLibV2::DescribeContainer(path.c_str(), inspected.description);
    inspected.outcome = LastEngineOutcome();
    const EngineOutcome& outcome = inspected.outcome;
    // Not reported here: the refusal stays in outcome for the caller to report.
    if (outcome.Is(EngineCode::kNotContainer)) {
        inspected.format = ContainerFormat::kNotContainer;
    } else if (outcome.Succeeded() || outcome.Is(EngineCode::kJobFailed)) {
        // The header had the magic, so the version is known even when the directory after
        // it turned out damaged; the damage is reported when the key is checked.
        inspected.format = FormatOfVersion(inspected.description.version, path);
    } else {
        // Any other failure is reported here and marked kUnreadable.
        ReportOutcome(outcome, path, Activity::kRead);
        inspected.format = ContainerFormat::kUnreadable;
    }
    return inspected;
}

ExitStatus ReportOtherVersion(const std::u16string& path) {
    ReportError(path, "a container of another format version; this build reads version 2 and legacy (version 1) containers");
    ReportHint("'vaultrix info' shows the container's format version");
    return ExitStatus::kNotContainer;
}

ContainerKey::ContainerKey(PasswordSource source, SecretText inlineText, bool useMachineIdentity)
    : m_source(std::move(source)), m_inline(std::move(inlineText)), m_identity(useMachineIdentity) {}

ExitStatus ContainerKey::Unlock(const InspectedContainer& container) {
    return container.format == ContainerFormat::kLegacy ? UnlockLegacy(container) : UnlockCurrent(container);
}

ExitStatus ContainerKey::UnlockCurrent(const InspectedContainer& container) {
    const std::u16string& path = container.path;
    // A directory found damaged during inspection (kJobFailed) is not Described, so its damage is
    // reported here, when the key is checked.
    if (!container.Described()) return ReportOutcome(container.outcome, path, Activity::kRead);
    const std::vector<ContainerKeySlot>& slots = container.description.keySlots;
    // The first key slot's cipher is the one this engine must be able to use.
    if (slots.empty() || !slots.front().usable) return Refuse(EngineCode::kBadVersion, path);
    if (m_identity) {
        // A container without identity slots can never open this way; say so instead of the
        // engine's general "damaged or no key" failure.
        const auto isIdentitySlot = [](const ContainerKeySlot& slot) { return slot.chunkType == Format::ChunkType::kIdentityCipher; };
        // Identity is accepted as soon as any identity slot exists; this tests only the slot
        // kinds, not that this machine's identity opens one.
        if (std::ranges::any_of(slots, isIdentitySlot)) return ExitStatus::kOk;
        ReportError(path, "the container has no machine identity key slot");
        ReportHint("open it with its password instead of --identity");
        return ExitStatus::kWrongKey;
    }
    // The first password slot is the one a password must open.
    const auto passwordSlot = std::ranges::find_if(slots, IsPasswordSlot);
    // Without any password slot no password can open the container, which is reported as a missing
    // cipher chunk.
    if (passwordSlot == slots.end()) return Refuse(EngineCode::kNoCipherChunk, path);
    return CheckPasswordWith(path, [&](const SecretText& password) -> std::optional<EngineOutcome> {
        if (SLTDLibV2::PasswordOpensKeySlot(*passwordSlot, password.c_str())) return std::nullopt;
        return EngineOutcome::Refusal(EngineCode::kWrongPassword);
    });
}

ExitStatus ContainerKey::UnlockLegacy(const InspectedContainer& container) {
    const std::u16string& path = container.path;
    // Checked before Described, so --identity on a damaged legacy container reports the missing
    // identity slot rather than the damage.
    if (m_identity) {
        ReportError(path, "a legacy container has no machine identity key slot");
        ReportHint("open it with its password instead of --identity");
        return ExitStatus::kWrongKey;
    }
    if (!container.Described()) return ReportOutcome(container.outcome, path, Activity::kRead);
    // The legacy engine reads the last password slot of the directory.
    const std::vector<ContainerKeySlot>& slots = container.description.keySlots;
    // Searches from the end: with slots [password A, identity, password B] it picks B.
    const auto lastPasswordSlot = std::ranges::find_if(slots.rbegin(), slots.rend(), IsPasswordSlot);
    if (lastPasswordSlot == slots.rend() || !SLTDLibV1::IsLegacyCipherSlot(*lastPasswordSlot)) {
        return Refuse(EngineCode::kBadVersion, path);
    }
    return CheckPasswordWith(path, [&](const SecretText& password) -> std::optional<EngineOutcome> {
        std::optional<std::string> ansi = ToLegacyText(password.view());
        // A password the code page cannot hold cannot be a legacy container's.
        if (!ansi) return EngineOutcome::Refusal(EngineCode::kWrongPassword);
        const bool right = SLTDLibV1::LegacyPasswordOpensKeySlot(*lastPasswordSlot, ansi->c_str());
        WipeString(*ansi);
        if (right) return std::nullopt;
        return EngineOutcome::Refusal(EngineCode::kWrongPassword);
    });
}

ExitStatus ContainerKey::CheckPasswordWith(
    const std::u16string& path, const std::function<std::optional<EngineOutcome>(const SecretText&)>& refusal) {
    // Only a kPrompt source may be asked again; any other source gets a single try.
    bool mayAskAgain = m_source.kind == PasswordSource::Kind::kPrompt;
    for (int attempt = 1;; ++attempt) {
        // The password is kept between calls, so it is obtained once and tried on every container;
        // a wrong one is cleared below, so the next try obtains a new one.
        if (!m_havePassword) {
            if (ExitStatus status = ObtainPassword(m_source, m_inline, PasswordUse::kOpenContainer, m_password);
                status != ExitStatus::kOk) {
                return status;
            }
            m_havePassword = true;
        }
        std::optional<EngineOutcome> outcome = refusal(m_password);
        if (!outcome) return ExitStatus::kOk;
        // Ends on any refusal other than a wrong password, a source that is not a prompt, the last
        // attempt or a cancel; for example a prompt answered wrongly three times reports the wrong
        // password after attempt 3.
        if (!outcome->Is(EngineCode::kWrongPassword) || !mayAskAgain || attempt == kPasswordAttempts || CancelRequested()) {
            return ReportOutcome(*outcome, path, Activity::kRead);
        }
        ReportNote("wrong password, try again");
        // Clearing both makes the next pass ask again instead of retrying the same password.
        m_password.Clear();
        m_havePassword = false;
    }
}

}  // namespace Cli
