#include "cli/container_access.h"

#include "cli/console.h"
#include "cli/engine_outcome.h"
#include "cli/report.h"
#include "engine/container_listing.h"
#include "engine/container_queries.h"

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

}  // namespace

ContainerFormat DetectContainerFormat(const std::u16string& path) {
    if (SLTDLibV2::ProbeContainer(path.c_str()) == 1) return ContainerFormat::kCurrent;
    EngineOutcome outcome = LastEngineOutcome();
    if (outcome.Is(1, 2)) return ContainerFormat::kOtherVersion;
    if (outcome.Is(1, 1)) return ContainerFormat::kNotContainer;
    ReportOutcome(outcome, path, Activity::kRead);
    return ContainerFormat::kUnreadable;
}

ExitStatus ReportOtherVersion(const std::u16string& path) {
    ReportError(path, "a container of another format version; this build reads only version 2 containers");
    ReportHint("'vaultrix info' shows the container's format version");
    return ExitStatus::kNotContainer;
}

ContainerKey::ContainerKey(PasswordSource source, SecretText inlineText, bool useMachineIdentity)
    : m_source(std::move(source)), m_inline(std::move(inlineText)), m_identity(useMachineIdentity) {}

ExitStatus ContainerKey::Unlock(const std::u16string& path) {
    OpenedContainer container(path);
    if (container.get() == nullptr) return ReportOutcome(LastEngineOutcome(), path, Activity::kRead);
    if (SLTDLibV2::CheckContainerCipher(container.get()) != 1) return ReportOutcome(LastEngineOutcome(), path, Activity::kRead);
    if (m_identity) return CheckIdentitySlot(path);
    if (SLTDLibV2::HasPasswordChunk(path.c_str()) != 1) return ReportOutcome(LastEngineOutcome(), path, Activity::kRead);

    bool mayAskAgain = m_source.kind == PasswordSource::Kind::kPrompt;
    for (int attempt = 1;; ++attempt) {
        if (!m_havePassword) {
            if (ExitStatus status = ObtainPassword(m_source, m_inline, PasswordUse::kOpenContainer, m_password);
                status != ExitStatus::kOk) {
                return status;
            }
            m_havePassword = true;
        }
        if (SLTDLibV2::CheckPassword(container.get(), m_password.c_str()) == 1) return ExitStatus::kOk;
        EngineOutcome outcome = LastEngineOutcome();
        if (!outcome.Is(1, 6) || !mayAskAgain || attempt == kPasswordAttempts || CancelRequested()) {
            return ReportOutcome(outcome, path, Activity::kRead);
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
