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

// What a container holds at its top level, as far as the folder-plus rule asks.
struct TopLevelShape {
    size_t count = 0;
    bool firstIsFolder = false;  // meaningful when count is 1
};

// The top level of an entry list; parentOf and isFolder read one entry.
template <class Entries, class ParentOf, class IsFolder>
TopLevelShape TopLevelShapeOf(const Entries& entries, ParentOf parentOf, IsFolder isFolder) {
    TopLevelShape shape;
    for (const auto& entry : entries) {
        if (parentOf(entry) != 0) continue;
        if (++shape.count == 1) shape.firstIsFolder = isFolder(entry);
    }
    return shape;
}

// Where a container without any entry goes under folder-plus. The engines differ here on
// purpose: the current engine restores it straight into the output folder, the legacy
// engine makes the container's subfolder as its format's earlier versions did. Keep both.
enum class EmptyContainerBase { kOutputFolder, kContainerSubfolder };

// True when the entries go to the container's subfolder of the output folder: with the
// folder flag on, except that with folder-plus on the output folder itself is used when the
// container's only top-level entry is a folder (or, by the engine's rule, when it has none).
bool UsesContainerSubfolder(bool folder, bool folderPlus, TopLevelShape topLevel, EmptyContainerBase emptyRule);

// The current engine's base folder: the output folder, or its subfolder named after the
// container by UsesContainerSubfolder. A container whose name leaves no subfolder name
// restores into the output folder.
std::u16string ChooseBaseFolder(const std::u16string& outputFolder, std::u16string_view containerPath, bool folder,
                                bool folderPlus, const std::vector<ContainerEntry>& entries);

// Creates the base folder, one level only, unless it is a drive root or exists already.
// Any other failure throws the file exception naming the folder.
void EnsureBaseFolder(const std::u16string& folder);

}  // namespace SLTDLibV2
