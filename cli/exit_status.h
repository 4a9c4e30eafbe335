#pragma once
// The process exit statuses of the tool, one per kind of failure, so that scripts can tell a
// wrong password from a damaged container without reading the message.

namespace Cli {

enum class ExitStatus : int {
    kOk = 0,
    kFailure = 1,        // anything not covered below (engine busy, internal engine failure)
    kUsage = 2,          // bad command line, unusable option value, no password available
    kWrongKey = 3,       // wrong password, or no key slot this password or identity opens
    kNotContainer = 4,   // not a container, a container of another format version, or not a settings file
    kDamaged = 5,        // the container is damaged (index, entries or key material)
    kFileSystem = 6,     // a file-system operation failed (missing file, access denied, disk full)
    kUnrepresentable = 7,  // a name, password or comment the legacy format cannot hold (outside code page 932)
    kWarnings = 8,       // completed, but inputs were skipped or changed while they were read (each named)
    kCancelled = 130,    // interrupted by the user (Ctrl-C, or "cancel" at a question)
};

inline int ToInt(ExitStatus status) { return static_cast<int>(status); }

// When several containers fail, the first failure decides the status.
inline ExitStatus FirstFailure(ExitStatus sofar, ExitStatus next) {
    return sofar == ExitStatus::kOk ? next : sofar;
}

}  // namespace Cli
