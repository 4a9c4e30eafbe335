#pragma once
// Turns the input paths of an encryption job into its entries: each input path in the
// given order, a folder followed at once by everything in it, depth first, in the order
// the file system lists it. Entry ids are 1, 2, 3, ... in that order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/progress_records.h"
#include "platform/attribute_data.h"

namespace SLTDLibV2 {

struct InputItem {
    uint64_t id = 0;
    uint64_t parentId = 0;  // 0 for an input path
    std::u16string path;    // long form for an input path; folder path + name inside a folder
    AttributeData data;     // as the file system reports it; both size words 0 for folders
    std::optional<uint32_t> permissions;  // POSIX permission bits; none on Windows

    bool IsFolder() const { return data.IsDirectory(); }
};

// An input left out of the walk, and why (see InputScreen).
struct SkippedInput {
    std::u16string path;
    ItemWarning warning;
};

struct WalkedInputs {
    std::vector<InputItem> items;
    std::vector<SkippedInput> skipped;  // in the order the walk met them
};

// Walks every input path. An input path loses one trailing separator. Items found inside
// a folder whose full path is one of excludedPaths (compared as the file system compares
// names) are left out: the container being written must not swallow itself. Symbolic
// links are followed; what InputScreen refuses (FIFOs, sockets, devices, links that lead
// nowhere or back into the walk, kernel file systems) is left out and listed as skipped.
// Failures throw MFCEx::CFileExceptionW naming the path concerned: an item that cannot be
// examined, or a folder whose listing ends with an error.
WalkedInputs WalkInputs(const std::vector<std::u16string>& inputPaths,
                        const std::vector<std::u16string>& excludedPaths);

// The full path of a file that may not exist yet, in the long form when it does, so that
// it compares equal to the paths a folder listing yields.
std::u16string ComparableFullPath(const std::u16string& path);

}  // namespace SLTDLibV2
