#include "cli/container_access.h"

#include "cli/console.h"
#include "cli/engine_outcome.h"
#include "cli/legacy_bridge.h"
#include "cli/report.h"
#include "engine/container_listing.h"
#include "engine/container_queries.h"
#include "legacy/legacy_engine_api.h"

namespace Cli {
namespace {

constexpr int kPasswordAttempts = 3;
constexpr uint16_t kIdentitySlot = 0x15;

// Closes the query handle on every path.
class OpenedContainer {
public:
    explicit OpenedContainer(const std::u16string& path) : m_handle(SLTDLibV2::OpenContainer(path.c_str())) {}
    ~OpenedContainer() {
        if (m_handle != nullptr) SLTDLibV2::CloseContainer(m_handle);
    }
    OpenedContainer(const OpenedContainer&) = delete;
    OpenedContainer& operator=(const OpenedContainer&) = delete;

    SLTDLibV2::ContainerHandle get() const { return m_handle; }

private:
    SLTDLibV2::ContainerHandle m_handle;
};

// The same for the legacy engine's handle.
class OpenedLegacyContainer {
public:
    explicit OpenedLegacyContainer(const std::string& path) : m_handle(SLTDLibV1::OpenContainer(path.c_str())) {}
    ~OpenedLegacyContainer() {
        if (m_handle != nullptr) SLTDLibV1::CloseContainer(m_handle);
    }
    OpenedLegacyContainer(const OpenedLegacyContainer&) = delete;
    OpenedLegacyContainer& operator=(const OpenedLegacyContainer&) = delete;

    SLTDLibV1::LegacyContainerHandle get() const { return m_handle; }

private:
    SLTDLibV1::LegacyContainerHandle m_handle;
};

// Why a cipher query refused a container. The queries answer a chunk directory that does
// not read like unusable cipher parameters (1,2); the description reads the directory of
// either version and tells damage (1,10) apart, so a damaged file is not reported as one
// of another version.
EngineOutcome CipherRefusal(EngineOutcome outcome, const std::u16string& path) {
    if (!outcome.Is(1, 2)) return outcome;
    SLTDLibV2::ContainerDescription description;
    if (SLTDLibV2::DescribeContainer(path.c_str(), description) == 0) return outcome;
    EngineOutcome described = LastEngineOutcome();
    return described.Is(1, 10) ? described : outcome;
}

constexpr std::string_view kMoveLegacyHint = "move or rename it to a path of code page 932 characters";

// A file with the magic and a version other than the current one: the legacy engine's
// probe decides whether it is a legacy container. That engine opens files by 8-bit paths,
// so a path outside the code page is looked at through the current engine's description.
ContainerFormat DetectOtherVersion(const std::u16string& path) {
    if (std::optional<std::string> ansi = ToLegacyText(path)) {
        if (SLTDLibV1::ProbeContainer(ansi->c_str()) == 1) return ContainerFormat::kLegacy;
        EngineOutcome outcome = LastLegacyOutcome();
        if (outcome.Is(1, 2)) return ContainerFormat::kOtherVersion;
        ReportOutcome(outcome, path, Activity::kRead);
        return ContainerFormat::kUnreadable;
    }
    SLTDLibV2::ContainerDescription description;
    if (SLTDLibV2::DescribeContainer(path.c_str(), description) == 0 && description.version == 1) {
        ReportNotLegacyText(path, "the path of this legacy container", kMoveLegacyHint);
        return ContainerFormat::kUnreachableLegacy;
    }
    return ContainerFormat::kOtherVersion;
}

}  // namespace

ContainerFormat DetectContainerFormat(const std::u16string& path) {
    if (SLTDLibV2::ProbeContainer(path.c_str()) == 1) return ContainerFormat::kCurrent;
    EngineOutcome outcome = LastEngineOutcome();
    if (outcome.Is(1, 2)) return DetectOtherVersion(path);
    if (outcome.Is(1, 1)) return ContainerFormat::kNotContainer;
    ReportOutcome(outcome, path, Activity::kRead);
    return ContainerFormat::kUnreadable;
}

ExitStatus ReportOtherVersion(const std::u16string& path) {
    ReportError(path, "a container of another format version; this build reads version 2 and legacy (version 1) containers");
    ReportHint("'vaultrix info' shows the container's format version");
    return ExitStatus::kNotContainer;
}

ContainerKey::ContainerKey(PasswordSource source, SecretText inlineText, bool useMachineIdentity)
    : m_source(std::move(source)), m_inline(std::move(inlineText)), m_identity(useMachineIdentity) {}

ExitStatus ContainerKey::Unlock(const std::u16string& path) {
    OpenedContainer container(path);
    if (container.get() == nullptr) return ReportOutcome(LastEngineOutcome(), path, Activity::kRead);
    if (SLTDLibV2::CheckContainerCipher(container.get()) != 1) {
        return ReportOutcome(CipherRefusal(LastEngineOutcome(), path), path, Activity::kRead);
    }
    if (m_identity) return CheckIdentitySlot(path);
    if (SLTDLibV2::HasPasswordChunk(path.c_str()) != 1) return ReportOutcome(LastEngineOutcome(), path, Activity::kRead);
    return CheckPasswordWith(path, [&](const SecretText& password) -> std::optional<EngineOutcome> {
        if (SLTDLibV2::CheckPassword(container.get(), password.c_str()) == 1) return std::nullopt;
        return LastEngineOutcome();
    });
}

ExitStatus ContainerKey::UnlockLegacy(const std::u16string& path) {
    if (m_identity) {
        ReportError(path, "a legacy container has no machine identity key slot");
        ReportHint("open it with its password instead of --identity");
        return ExitStatus::kWrongKey;
    }
    std::optional<std::string> ansiPath = ToLegacyText(path);
    if (!ansiPath) return ReportNotLegacyText(path, "the path of this legacy container", kMoveLegacyHint);
    OpenedLegacyContainer container(*ansiPath);
    if (container.get() == nullptr) return ReportOutcome(LastLegacyOutcome(), path, Activity::kRead);
    if (SLTDLibV1::CheckContainerCipher(container.get()) != 1) {
        return ReportOutcome(CipherRefusal(LastLegacyOutcome(), path), path, Activity::kRead);
    }
    return CheckPasswordWith(path, [&](const SecretText& password) -> std::optional<EngineOutcome> {
        std::optional<std::string> ansi = ToLegacyText(password.view());
        // A password the code page cannot hold cannot be a legacy container's.
        if (!ansi) return EngineOutcome{1, 6, path};
        const bool right = SLTDLibV1::CheckPassword(container.get(), ansi->c_str()) == 1;
        WipeString(*ansi);
        if (right) return std::nullopt;
        return LastLegacyOutcome();
    });
}

ExitStatus ContainerKey::CheckPasswordWith(
    const std::u16string& path, const std::function<std::optional<EngineOutcome>(const SecretText&)>& refusal) {
    bool mayAskAgain = m_source.kind == PasswordSource::Kind::kPrompt;
    for (int attempt = 1;; ++attempt) {
        if (!m_havePassword) {
            if (ExitStatus status = ObtainPassword(m_source, m_inline, PasswordUse::kOpenContainer, m_password);
                status != ExitStatus::kOk) {
                return status;
            }
            m_havePassword = true;
        }
        std::optional<EngineOutcome> outcome = refusal(m_password);
        if (!outcome) return ExitStatus::kOk;
        if (!outcome->Is(1, 6) || !mayAskAgain || attempt == kPasswordAttempts || CancelRequested()) {
            return ReportOutcome(*outcome, path, Activity::kRead);
        }
        ReportNote("wrong password, try again");
        m_password.Clear();
        m_havePassword = false;
    }
}

ExitStatus ContainerKey::CheckIdentitySlot(const std::u16string& path) {
    // A container without identity slots can never open this way; say so instead of the
    // engine's general "damaged or no key" failure. If the description cannot be read, the
    // job itself will report why.
    SLTDLibV2::ContainerDescription description;
    if (SLTDLibV2::DescribeContainer(path.c_str(), description) != 0) return ExitStatus::kOk;
    for (const auto& slot : description.keySlots) {
        if (slot.chunkType == kIdentitySlot) return ExitStatus::kOk;
    }
    ReportError(path, "the container has no machine identity key slot");
    ReportHint("open it with its password instead of --identity");
    return ExitStatus::kWrongKey;
}

}  // namespace Cli
