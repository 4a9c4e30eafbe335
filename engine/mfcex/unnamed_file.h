#pragma once
// Files without a name (Linux): made in a folder, written, and given a name only once
// complete, so a process that dies before that leaves nothing behind. Windows has none:
// its temporary files always have a name.
#include <string>

#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"

namespace SLTDLibV2::MFCEx {

// Makes a file without a name in the folder of `target` and opens it in `file` (known by
// target); returns the descriptor its name is given through later, kept open by the caller
// and closed with CloseUnnamedFile. -1 when the system or the file system offers no such
// files there (or anything else refused one; always on Windows): the caller then uses a
// named file. With ownerOnly the file is open to its owner alone (0600).
int OpenUnnamedFile(const std::u16string& target, CFileW& file, bool ownerOnly);
// Gives the file of the descriptor the name `to`, which must be free: an item found there
// stays untouched and this throws naming `shownAs` with OS error 80 (file exists); other
// failures throw naming `shownAs` as well.
void LinkUnnamedFile(int descriptor, const std::u16string& to, const std::u16string& shownAs, MoveSync sync);
void CloseUnnamedFile(int descriptor);

}  // namespace SLTDLibV2::MFCEx
