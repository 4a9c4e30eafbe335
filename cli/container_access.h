#pragma once
// Opening containers for reading, as the Windows shell does before it composes a job, with
// one look at each file: the engine's description tells the format (current or legacy), the
// key slots and a damaged directory. The key is then checked against the described slots -
// the cipher, the password (asked again after a wrong one on a terminal) or the machine
// identity - so that a wrong key is reported as such before any job runs.
#include <functional>
#include <optional>
#include <string>

#include "cli/engine_outcome.h"
#include "cli/exit_status.h"
#include "cli/password_source.h"
#include "cli/secret_text.h"
#include "engine/container_listing.h"

namespace Cli {

enum class ContainerFormat {
    kCurrent,       // version 2: the current engine's
    kLegacy,        // version 1: the legacy engine's
    kOtherVersion,  // the magic with another version
    kNotContainer,  // no magic, or a folder
    kUnreadable,    // the file could not be read (reported already)
    kUnreachableLegacy,  // a legacy container whose path has characters outside code page
                         // 932, so the legacy engine cannot open it (reported already)
    kNoFile,             // a folder, a pipe, a device or a socket (reported already)
};

// What the one description of a path told.
struct InspectedContainer {
    std::u16string path;
    ContainerFormat format = ContainerFormat::kNotContainer;
    // The result of the description: success, or why it failed (for kNotContainer the
    // refusal to report, for a current or legacy container the damage of its directory).
    EngineOutcome outcome;
    SLTDLibV2::ContainerDescription description;

    bool Described() const { return outcome.Succeeded(); }
};

// Reports a path that names something other than a regular file (a folder, a pipe such as
// /dev/stdin fed by another program, a device or a socket) and returns kNotContainer, without
// opening it (opening a pipe would wait for a writer). Nothing when it names a regular file
// or nothing at all, which the engine then reports.
std::optional<ExitStatus> RefuseWhatIsNoFile(const std::u16string& path);

// Describes the path with the current engine (the description reads the directory of either
// version); reports unreadable paths and unreachable legacy containers itself.
InspectedContainer InspectContainer(const std::u16string& path);

// The key a reading command uses: a password (obtained once and reused for every container)
// or this machine's identity.
class ContainerKey {
public:
    ContainerKey(PasswordSource source, SecretText inlineText, bool useMachineIdentity);

    bool UsesIdentity() const { return m_identity; }
    // The password, empty with --identity.
    const SecretText& Password() const { return m_password; }

    // Checks that the inspected current or legacy container opens with this key, asking for
    // the password when needed (again after a wrong one, on a terminal). Reports failures
    // itself and returns their status.
    ExitStatus Unlock(const InspectedContainer& container);

private:
    ExitStatus UnlockCurrent(const InspectedContainer& container);
    ExitStatus UnlockLegacy(const InspectedContainer& container);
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
