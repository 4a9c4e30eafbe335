#pragma once
// Where a decryption job restores a container's entries: the output folder itself, or a
// subfolder of it named after the container, by the job's two folder flags.
#include <string>
#include <string_view>
#include <vector>

#include "engine/container_reader.h"

namespace SLTDLibV2 {

// The container file's name without its extension, then without a second extension if one
// remains ("report.txt.lock" gives "report"), then without trailing blanks and dots.
std::u16string ContainerSubfolderName(std::u16string_view containerPath);

// folder joined with a relative path by the platform separator, unless folder already ends
// with a separator.
std::u16string JoinPath(const std::u16string& folder, std::u16string_view relative);

// The base folder. Folder flag off: the output folder. Folder flag on: the container's
// subfolder of the output folder, except that with folder-plus on the output folder is
// used when the container's only top-level entry is a folder (or it has none). A container
// whose name leaves no subfolder name restores into the output folder.
std::u16string ChooseBaseFolder(const std::u16string& outputFolder, std::u16string_view containerPath, bool folder,
                                bool folderPlus, const std::vector<ContainerEntry>& entries);

// Creates the base folder, one level only, unless it is a drive root or exists already.
// Any other failure throws the file exception naming the folder.
void EnsureBaseFolder(const std::u16string& folder);

}  // namespace SLTDLibV2
