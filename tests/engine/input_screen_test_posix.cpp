// Which walked items are stored: a table of kinds, and loops and kernel file systems judged
// by the identity of the folders on the walk path.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/input_screen.h"
#include "engine/mfcex/file_system.h"
#include "support/temp_folder.h"

namespace {

using SLTDLibV2::InputScreen;
using SLTDLibV2::ItemWarning;
using SLTDLibV2::MFCEx::GetItemIdentity;
using SLTDLibV2::MFCEx::ItemKind;

// Items that are neither file nor folder are decided by kind alone: the same answer must come with
// a real folder's identity and with an empty identity. A plain file is never refused.
TEST(InputScreen, KindsThatAreNoFileOrFolderAreRefusedWhateverTheirIdentity) {
    TestSupport::TempFolder temp;
    InputScreen screen;
    // BeginInput starts a new input walk and must come before any Refusal call.
    screen.BeginInput(temp.Path());
    const auto file = GetItemIdentity(temp.Path());
    const struct {
        ItemKind kind;
        std::optional<ItemWarning> refusal;
    } cases[] = {
        {ItemKind::kFile, std::nullopt},
        {ItemKind::kFifo, ItemWarning::kFifo},
        {ItemKind::kSocket, ItemWarning::kSocket},
        {ItemKind::kDevice, ItemWarning::kDevice},
        {ItemKind::kDanglingLink, ItemWarning::kDanglingLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(screen.Refusal(temp.Join(u"x"), c.kind, file), c.refusal);
        EXPECT_EQ(screen.Refusal(temp.Join(u"x"), c.kind, {}), c.refusal);
    }
}

TEST(InputScreen, AFolderThatContainsTheWalkPathIsALoopAndTheRootIsNone) {
    TestSupport::TempFolder temp;
    const std::u16string src = temp.Join(u"src"), other = temp.Join(u"other");
    std::filesystem::create_directories(std::filesystem::path(src + u"/inner"));
    std::filesystem::create_directories(std::filesystem::path(other));
    InputScreen screen;
    screen.BeginInput(src);
    EXPECT_EQ(screen.Refusal(src, ItemKind::kFolder, GetItemIdentity(src)), std::nullopt);
    // EnterFolder records src on the walk path, and later folder checks compare against it. A
    // folder is a loop when it is on that path or contains it, so the temp folder, the root and
    // src all loop. A sibling or a folder inside src does not loop, and a file never does.
    screen.EnterFolder(GetItemIdentity(src));
    const std::u16string link = src + u"/link";
    EXPECT_EQ(screen.Refusal(link, ItemKind::kFolder, GetItemIdentity(temp.Path())), ItemWarning::kLinkLoop) << "above the input";
    EXPECT_EQ(screen.Refusal(link, ItemKind::kFolder, GetItemIdentity(u"/")), ItemWarning::kLinkLoop) << "the root";
    EXPECT_EQ(screen.Refusal(link, ItemKind::kFolder, GetItemIdentity(src)), ItemWarning::kLinkLoop) << "the input";
    EXPECT_EQ(screen.Refusal(link, ItemKind::kFolder, GetItemIdentity(other)), std::nullopt) << "beside it";
    EXPECT_EQ(screen.Refusal(link, ItemKind::kFolder, GetItemIdentity(src + u"/inner")), std::nullopt) << "below it";
    EXPECT_EQ(screen.Refusal(link, ItemKind::kFile, GetItemIdentity(src)), std::nullopt) << "only folders loop";
    // LeaveFolder removes src from the walk path, pairing with the EnterFolder above.
    screen.LeaveFolder();

    // A fresh input of the root itself is not refused, because nothing is on the walk path yet.
    screen.BeginInput(u"/");
    EXPECT_EQ(screen.Refusal(u"/", ItemKind::kFolder, GetItemIdentity(u"/")), std::nullopt);
}

TEST(InputScreen, KernelFileSystemsAreRefusedWhereTheWalkEntersThem) {
    if (!std::filesystem::exists("/proc/self")) GTEST_SKIP() << "no /proc on this system";
    InputScreen screen;
    screen.BeginInput(u"/");
    EXPECT_EQ(screen.Refusal(u"/", ItemKind::kFolder, GetItemIdentity(u"/")), std::nullopt);
    screen.EnterFolder(GetItemIdentity(u"/"));
    // /proc is refused as a kernel file system where the walk enters it from the root, even though
    // it is not a loop.
    EXPECT_EQ(screen.Refusal(u"/proc", ItemKind::kFolder, GetItemIdentity(u"/proc")), ItemWarning::kKernelFileSystem);
    screen.LeaveFolder();
    screen.BeginInput(u"/proc/self");
    EXPECT_EQ(screen.Refusal(u"/proc/self", ItemKind::kFolder, GetItemIdentity(u"/proc/self")),
              ItemWarning::kKernelFileSystem)
        << "an input path on one is refused too";
}

}  // namespace
