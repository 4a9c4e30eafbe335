/*
 * Works out which folder a decryption job restores into, and creates it. ChooseBaseFolder finds
 * the container's top-level shape from the entries' parent ids and folder flags. It lets
 * UsesContainerSubfolder decide from the job's two flags, treating an empty container by the
 * output-folder rule. It then joins the name from ContainerSubfolderName onto the output folder.
 * EnsureBaseFolder creates the chosen folder unless it is a root.
 */
#include "engine/extraction_base.h"

#include "engine/mfcex/file_system.h"
#include "platform/path_root.h"
#include "platform/path_separator.h"

namespace SLTDLibV2 {

namespace {

// Cuts at the last dot, so a name without a dot is unchanged and ".lock" becomes empty.
void RemoveExtension(std::u16string& name) {
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.erase(dot);
}

bool EndsWithSeparator(std::u16string_view path) { return !path.empty() && Platform::IsPathSeparator(path.back()); }

}  // namespace

std::u16string ContainerSubfolderName(std::u16string_view containerPath) {
    std::u16string name(Platform::FinalPathComponent(containerPath));
    RemoveExtension(name);
    // The second call drops the next extension too, so "a.b.c" ends as "a".
    RemoveExtension(name);
    while (!name.empty() && (name.back() == u' ' || name.back() == u'.')) name.pop_back();
    return name;
}

std::u16string JoinPath(const std::u16string& folder, std::u16string_view relative) {
    std::u16string path = folder;
    if (!EndsWithSeparator(path)) path += Platform::kPathSeparator;
    path += relative;
    return path;
}

bool UsesContainerSubfolder(bool folder, bool folderPlus, TopLevelShape topLevel, EmptyContainerBase emptyRule) {
    if (!folder) return false;
    if (!folderPlus) return true;
    // No top-level entry defers to the engine's rule. A single top-level folder uses the output
    // folder. Anything else, such as two top-level files, uses the subfolder.
    if (topLevel.count == 0) return emptyRule == EmptyContainerBase::kContainerSubfolder;
    return !(topLevel.count == 1 && topLevel.firstIsFolder);
}

std::u16string ChooseBaseFolder(const std::u16string& outputFolder, std::u16string_view containerPath, bool folder,
                                bool folderPlus, const std::vector<ContainerEntry>& entries) {
    const TopLevelShape topLevel = TopLevelShapeOf(
        entries, [](const ContainerEntry& e) { return e.record.parentId; }, [](const ContainerEntry& e) { return e.isFolder; });
    if (!UsesContainerSubfolder(folder, folderPlus, topLevel, EmptyContainerBase::kOutputFolder)) return outputFolder;
    const std::u16string name = ContainerSubfolderName(containerPath);
    // A name such as ".lock" strips to nothing, and joining it would only append a bare separator
    // to the output folder.
    if (name.empty()) return outputFolder;
    return JoinPath(outputFolder, name);
}

void EnsureBaseFolder(const std::u16string& folder) {
    // The root of a drive or share ("X:", "X:\", "\\server\share", "/") is never created.
    if (Platform::IsRootOnly(folder)) return;
    MFCEx::CreateFolder(folder);
}

}  // namespace SLTDLibV2
