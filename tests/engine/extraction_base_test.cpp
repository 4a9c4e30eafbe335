// The folder rule both engines restore by: when the entries go to the container's subfolder,
// and the one place where the engines differ on purpose (a container without entries).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/extraction_base.h"

namespace {

using SLTDLibV2::EmptyContainerBase;
using SLTDLibV2::TopLevelShape;

// One row of the folder rule: the folder and plus flags, the top-level shape, the rule for a
// container without entries, and whether UsesContainerSubfolder should choose the container's
// subfolder.
struct FolderRuleCase {
    const char* what;
    bool folder, folderPlus;
    TopLevelShape topLevel;
    EmptyContainerBase emptyRule;
    bool subfolder;
};

TEST(FolderRule, SubfolderByFlagsAndTopLevel) {
    constexpr auto kCurrent = EmptyContainerBase::kOutputFolder;
    constexpr auto kLegacy = EmptyContainerBase::kContainerSubfolder;
    // With the folder flag off no subfolder is used, even with plus on; with it on and plus off,
    // one is used, even without entries. With plus, a lone top-level folder means none, while a
    // lone file or several items need one. In these rows the empty-container rule changes the
    // result just for plus without entries.
    const FolderRuleCase cases[] = {
        {"folder flag off", false, false, {1, false}, kCurrent, false},
        {"folder flag off, plus on", false, true, {2, false}, kLegacy, false},
        {"folder flag on", true, false, {1, true}, kCurrent, true},
        {"plus: one top-level folder", true, true, {1, true}, kCurrent, false},
        {"plus: one top-level folder (legacy)", true, true, {1, true}, kLegacy, false},
        {"plus: one top-level file", true, true, {1, false}, kCurrent, true},
        {"plus: two top-level items, the first a folder", true, true, {2, true}, kCurrent, true},
        {"plus: no entries (current)", true, true, {0, false}, kCurrent, false},
        {"plus: no entries (legacy)", true, true, {0, false}, kLegacy, true},
        {"no plus: no entries (current)", true, false, {0, false}, kCurrent, true},
    };
    for (const FolderRuleCase& c : cases) {
        EXPECT_EQ(SLTDLibV2::UsesContainerSubfolder(c.folder, c.folderPlus, c.topLevel, c.emptyRule), c.subfolder) << c.what;
    }
}

// Entries with parent id 0 count as top level, and firstIsFolder comes from the first of them in
// list order, so a top-level folder, a child, then a top-level file gives 2 and true.
TEST(FolderRule, TopLevelShapeCountsEntriesWithoutParent) {
    using Entry = std::pair<uint64_t, bool>;  // parent id, is folder
    const struct {
        std::vector<Entry> entries;
        size_t count;
        bool firstIsFolder;
    } cases[] = {
        {{}, 0, false},
        {{{0, true}, {1, false}, {1, true}}, 1, true},
        {{{0, false}, {0, true}}, 2, false},
        {{{0, true}, {1, false}, {0, false}}, 2, true},
    };
    for (const auto& c : cases) {
        const TopLevelShape shape = SLTDLibV2::TopLevelShapeOf(
            c.entries, [](const Entry& e) { return e.first; }, [](const Entry& e) { return e.second; });
        EXPECT_EQ(shape.count, c.count);
        EXPECT_EQ(shape.firstIsFolder, c.firstIsFolder);
    }
}

}  // namespace
