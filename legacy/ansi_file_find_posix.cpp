#include "legacy/ansi_file_find.h"

namespace SLTDLibV1 {

FinderKind SystemFinderKind() { return FinderKind::Wide; }

// POSIX file names are bytes in the locale's encoding, not in the ANSI code page: there is
// no 8-bit listing that would give code-page names.
std::unique_ptr<AnsiFindBackend> MakeNarrowFindBackend() { return nullptr; }

}  // namespace SLTDLibV1
