#pragma once
// Opening containers for reading, as the Windows shell does before it composes a job: tell
// the format from the header, then OpenContainer, CheckContainerCipher, HasPasswordChunk and
// CheckPassword (the legacy engine's twins for a legacy container), so that a wrong password
// is reported as such before any job runs.
#include <functional>
#include <optional>
#include <string>

#include "cli/engine_outcome.h"

#include "cli/exit_status.h"
#include "cli/password_source.h"
#include "cli/secret_text.h"

namespace Cli {

enum class ContainerFormat {
    kCurrent,       // version 2: the current engine's
    kLegacy,        // version 1: the legacy engine's
    kOtherVersion,  // the magic with another version
    kNotContainer,  // no magic, or a folder
    kUnreadable,    // the file could not be read (reported already)
    kUnreachableLegacy,  // a legacy container whose path has characters outside code page
                         // 932, so the legacy engine cannot open it (reported already)
};

// Classifies the path by the current engine's probe and then the legacy engine's; reports
// unreadable paths itself.
ContainerFormat DetectContainerFormat(const std::u16string& path);

// The key a reading command uses: a password (obtained once and reused for every container)
// or this machine's identity.
class ContainerKey {
public:
    ContainerKey(PasswordSource source, SecretText inlineText, bool useMachineIdentity);

    bool UsesIdentity() const { return m_identity; }
    // The password, empty with --identity.
    const SecretText& Password() const { return m_password; }

    // Checks that the container is one this engine opens with this key, asking for the
    // password when needed (again after a wrong one, on a terminal). Reports failures
    // itself and returns their status.
    ExitStatus Unlock(const std::u16string& path);
    // The same for a legacy container (password only: the format has no identity slots).
    ExitStatus UnlockLegacy(const std::u16string& path);

private:
    ExitStatus CheckIdentitySlot(const std::u16string& path);
    // Obtains the password (again after a wrong one, on a terminal) until `refusal` accepts
    // it, which it shows by giving no outcome; a refusal other than a wrong password ends it.
    ExitStatus CheckPasswordWith(const std::u16string& path,
                                 const std::function<std::optional<EngineOutcome>(const SecretText&)>& refusal);

    PasswordSource m_source;
    SecretText m_inline;
    SecretText m_password;
    bool m_identity;
    bool m_havePassword = false;
};

// Reports that a container of another version cannot be read by this build.
ExitStatus ReportOtherVersion(const std::u16string& path);

}  // namespace Cli
