#pragma once
// Turns the input paths of a legacy encryption job into its entries: each input path in
// command order, a folder followed at once by its contents, depth first, in the order the
// finder lists them. Entry ids are 1, 2, 3, ... in that order. Every input path, its long
// form and every name found is checked for characters the ANSI code page cannot hold.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/progress_records.h"
#include "platform/attribute_data.h"

namespace SLTDLibV1 {

struct LegacyInputItem {
    uint64_t id = 0;
    uint64_t parentId = 0;  // 0 for an input path
    std::string path;       // long form for an input path; folder path + name inside a folder
    std::string name;       // the final component, as it is stored
    SLTDLibV2::AttributeData data;  // as the file system reports it; size 0 for folders

    bool IsFolder() const { return data.IsDirectory(); }
};

// An input left out of the walk, and why (see SLTDLibV2::InputScreen).
struct LegacySkippedInput {
    std::string path;
    SLTDLibV2::ItemWarning warning;
};

struct LegacyWalk {
    std::vector<LegacyInputItem> items;
    std::vector<LegacySkippedInput> skipped;  // in the order the walk met them
};

// Walks every input path (one trailing separator removed). Items whose UTF-16 full path is
// one of excludedPaths (compared as the file system compares names) are left out, so the
// container being written never swallows itself. Symbolic links are followed; what
// InputScreen refuses (FIFOs, sockets, devices, links that lead nowhere or back into the
// walk, kernel file systems) is left out and listed as skipped. A lost character raises
// UUnicodeUtility::UnrepresentableCharacter; an item that cannot be examined or a listing
// that ends with an error raises CAnsiFileException with the path concerned.
LegacyWalk WalkLegacyInputs(const std::vector<std::string>& inputPaths, const std::vector<std::u16string>& excludedPaths);

}  // namespace SLTDLibV1
