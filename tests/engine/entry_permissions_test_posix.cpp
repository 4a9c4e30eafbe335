// Permission bits on POSIX: what create stores for files and folders, what extraction gives
// back with and without the stored bits, and that restored items stay private to their owner
// until they have their final permissions.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "engine/container_builder.h"
#include "engine/decrypt_test_support.h"
#include "engine/encrypt_test_support.h"
#include "platform/utf.h"
#include "support/umask_scope.h"

namespace {

using namespace ContainerBuild;
using DecryptTest::DecryptCommand;
using DecryptTest::Utf8;
using DecryptTest::kSucceeded;
using TestSupport::UmaskScope;

// The permission bits of an item, or -1 when it cannot be examined.
int ModeOf(const std::u16string& path) {
    struct stat st {};
    return stat(Utf8(path).c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The permission bits of the files this process has open inside folder: a file being
// restored is written without a name, or under a temporary one, so it is found by what is
// open rather than by its final name (once per file, however many descriptors it has).
std::vector<int> ModesOfOpenFilesIn(const std::u16string& folder) {
    std::vector<int> modes;
    std::set<ino_t> seen;
    const std::string prefix = Utf8(folder) + "/";
    DIR* open = opendir("/proc/self/fd");
    if (open == nullptr) return modes;
    while (const dirent* item = readdir(open)) {
        const std::string link = std::string("/proc/self/fd/") + item->d_name;
        char target[4096];
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0 || std::string(target, length).rfind(prefix, 0) != 0) continue;
        struct stat st {};
        if (stat(link.c_str(), &st) == 0 && S_ISREG(st.st_mode) && seen.insert(st.st_ino).second) modes.push_back(static_cast<int>(st.st_mode & 07777));
    }
    closedir(open);
    return modes;
}

void SetMode(const std::u16string& path, mode_t mode) { ASSERT_EQ(chmod(Utf8(path).c_str(), mode), 0) << Utf8(path); }

std::string Octal(int mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

class EntryPermissionsTest : public ::testing::Test {
protected:
    std::u16string Join(const std::u16string& folder, const std::u16string& name) const { return folder + u"/" + name; }

    DecryptTest::Result Extract(const std::u16string& container, const std::u16string& output) {
        return DecryptTest::RunRecorded(DecryptCommand(container, output, u"pass word"), recorder);
    }

    TestSupport::TempFolder temp;
    DecryptTest::ScriptedRecorder recorder;
};

// Owner, group and others' bits of the everyday cases. Folders are those their owner may
// enter (no one else could archive the others' contents), among them one its owner may not
// write (0500: its own restore must not be blocked by it).
const std::vector<mode_t> kFileModes = {0600, 0644, 0700, 0755, 0750, 0400, 0500};
const std::vector<mode_t> kFolderModes = {0700, 0755, 0750, 0500};

TEST_F(EntryPermissionsTest, FilesAndFoldersComeBackWithExactlyTheirModes) {
    const std::u16string src = temp.Join(u"src");
    EncryptTest::MakeFolder(src);
    for (mode_t mode : kFileModes) {
        const std::u16string file = Join(src, u"file-" + Platform::ToUtf16(Octal(mode)));
        TestSupport::WriteFileBytes(file, "contents " + Octal(mode));
        SetMode(file, mode);
    }
    for (mode_t mode : kFolderModes) {
        const std::u16string folder = Join(src, u"folder-" + Platform::ToUtf16(Octal(mode)));
        EncryptTest::MakeFolder(folder);
        TestSupport::WriteFileBytes(Join(folder, u"inner"), "inner");
        SetMode(folder, mode);
    }
    SetMode(src, 0750);

    // Stored bits are given back exactly, whatever the umask of the extracting process.
    for (mode_t mask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE("umask " + Octal(static_cast<int>(mask)));
        const UmaskScope umaskScope(mask);
        const std::u16string container = temp.Join(u"modes-" + Platform::ToUtf16(Octal(static_cast<int>(mask))) + u".lock");
        EncryptTest::JobPlan plan;
        plan.container = container;
        plan.inputs = {src};
        EncryptTest::JobRunner runner;
        ASSERT_EQ(runner.Run(plan).kind, 0);

        const EncryptTest::Container c = EncryptTest::InspectWithPassword(container, plan.password);
        EncryptTest::ExpectSoundLayout(c);
        EXPECT_EQ(c.Named(u"src").permissions, 0750u);
        for (mode_t mode : kFileModes) EXPECT_EQ(c.Named(u"file-" + Platform::ToUtf16(Octal(mode))).permissions, mode);
        for (mode_t mode : kFolderModes) EXPECT_EQ(c.Named(u"folder-" + Platform::ToUtf16(Octal(mode))).permissions, mode);

        const std::u16string output = temp.Join(u"out-" + Platform::ToUtf16(Octal(static_cast<int>(mask))));
        ASSERT_EQ(Extract(container, output), kSucceeded);
        const std::u16string restored = Join(output, u"src");
        EXPECT_EQ(Octal(ModeOf(restored)), "0750");
        for (mode_t mode : kFileModes) {
            const std::u16string file = Join(restored, u"file-" + Platform::ToUtf16(Octal(mode)));
            EXPECT_EQ(Octal(ModeOf(file)), Octal(mode)) << "file";
            EXPECT_EQ(TestSupport::ReadFileBytes(file), "contents " + Octal(mode)) << "still readable by its owner";
        }
        for (mode_t mode : kFolderModes) {
            const std::u16string folder = Join(restored, u"folder-" + Platform::ToUtf16(Octal(mode)));
            EXPECT_EQ(Octal(ModeOf(folder)), Octal(mode)) << "folder";
            EXPECT_EQ(TestSupport::ReadFileBytes(Join(folder, u"inner")), "inner") << Octal(mode);
        }
    }
}

// A container from Windows (or from a writer that kept no permission bits): files and folders
// get what the umask allows, and a read-only file loses every write permission.
TEST_F(EntryPermissionsTest, WithoutStoredBitsTheUmaskDecidesAndReadOnlyDropsWriting) {
    ContainerPlan plan;
    plan.password = u"pass word";
    TestEntry ro = File(3, 1, u"ro.txt", "read-only");
    ro.attributes = 0x21;
    plan.entries = {Folder(1, 0, u"dir"), File(2, 1, u"plain.txt", "plain"), ro};
    const std::u16string container = temp.Join(u"windows.lock");
    DecryptTest::WriteBytes(container, BuildContainer(plan));

    struct Case {
        mode_t mask;
        const char* folder;
        const char* file;
        const char* readOnly;
    };
    for (const Case& k : {Case{077, "0700", "0600", "0400"}, Case{022, "0755", "0644", "0444"}}) {
        SCOPED_TRACE("umask " + Octal(static_cast<int>(k.mask)));
        const UmaskScope umaskScope(k.mask);
        const std::u16string output = temp.Join(u"out-" + Platform::ToUtf16(Octal(static_cast<int>(k.mask))));
        ASSERT_EQ(Extract(container, output), kSucceeded);
        EXPECT_EQ(Octal(ModeOf(Join(output, u"dir"))), k.folder);
        EXPECT_EQ(Octal(ModeOf(Join(output, u"dir/plain.txt"))), k.file);
        EXPECT_EQ(Octal(ModeOf(Join(output, u"dir/ro.txt"))), k.readOnly);
        EXPECT_EQ(TestSupport::ReadFileBytes(Join(output, u"dir/ro.txt")), "read-only");
    }
}

// A file replacing an existing one takes the stored bits, not those of the file it replaces.
TEST_F(EntryPermissionsTest, AReplacedFileTakesTheStoredBits) {
    const UmaskScope umaskScope(022);
    ContainerPlan plan;
    plan.password = u"pass word";
    TestEntry key = File(1, 0, u"id", "new key");
    key.permissions = 0600;
    plan.entries = {key};
    const std::u16string container = temp.Join(u"key.lock");
    DecryptTest::WriteBytes(container, BuildContainer(plan));
    const std::u16string output = temp.Join(u"out");
    EncryptTest::MakeFolder(output);
    TestSupport::WriteFileBytes(Join(output, u"id"), "old key");
    SetMode(Join(output, u"id"), 0664);

    ASSERT_EQ(Extract(container, output), kSucceeded);
    EXPECT_EQ(TestSupport::ReadFileBytes(Join(output, u"id")), "new key");
    EXPECT_EQ(Octal(ModeOf(Join(output, u"id"))), "0600");
}

// While contents are written, the file and the folder holding it are open to their owner
// alone, even when their stored bits let others in afterwards; a folder gets its bits only
// once its contents are in place (which a process running as root could not tell from a
// 0500 folder that refuses them).
TEST_F(EntryPermissionsTest, ItemsStayPrivateUntilTheyHaveTheirBits) {
    const UmaskScope umaskScope(022);
    ContainerPlan plan;
    plan.password = u"pass word";
    TestEntry folder = Folder(1, 0, u"shared");
    folder.permissions = 0755;
    TestEntry file = File(2, 1, u"notes.txt", std::string(1000, 'n'));
    file.permissions = 0644;
    plan.entries = {folder, file};
    const std::u16string container = temp.Join(u"shared.lock");
    DecryptTest::WriteBytes(container, BuildContainer(plan));
    const std::u16string output = temp.Join(u"out");

    struct Seen {
        std::u16string output;
        std::vector<std::string> modes;  // folder, file being written: at each progress notification
    } seen{output, {}};
    const auto onProgress = [](void* context, uint32_t, uintptr_t type, intptr_t) -> intptr_t {
        auto* s = static_cast<Seen*>(context);
        if (type == SLTDLibV2::Notify::kEntryProgress) {
            std::string modes = Octal(ModeOf(s->output + u"/shared"));
            for (const int mode : ModesOfOpenFilesIn(s->output + u"/shared")) modes.append(" ").append(Octal(mode));
            s->modes.push_back(modes);
        }
        return 0;
    };
    SLTDLibV2::ProgressThrottle::Decrypt().MarkSent(0);
    SLTDLibV2::SetNotifyCallback(onProgress, &seen, DecryptTest::kMessage);
    const int32_t returned = SLTDLibV2::RunJob(DecryptCommand(container, output, u"pass word").c_str());
    SLTDLibV2::ClearNotifyWindow();
    ASSERT_EQ(returned, 0);

    ASSERT_FALSE(seen.modes.empty()) << "no progress was reported while the file was written";
    for (const std::string& modes : seen.modes) EXPECT_EQ(modes, "0700 0600");
    EXPECT_EQ(Octal(ModeOf(output + u"/shared")), "0755");
    EXPECT_EQ(Octal(ModeOf(output + u"/shared/notes.txt")), "0644");
}

}  // namespace
