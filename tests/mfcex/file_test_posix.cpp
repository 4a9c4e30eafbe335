// Behaviour of the POSIX backend that Windows does not share.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/mfcex/file.h"
#include "engine/mfcex/file_find.h"
#include "engine/mfcex/file_system.h"
#include "platform/os_error.h"
#include "support/temp_folder.h"
#include "support/umask_scope.h"

namespace {

using SLTDLibV2::MFCEx::CFileExceptionW;
using SLTDLibV2::MFCEx::CFileFindW;
using SLTDLibV2::MFCEx::CFileW;
using TestSupport::TempFolder;
namespace Attr = SLTDLibV2::Attr;
namespace MFCEx = SLTDLibV2::MFCEx;
namespace WinError = Platform::WinError;

// Passed as raw open flags; the tests below use it to create files and write to them.
constexpr uint32_t kContainerWrite = 0x1022;

TEST(FileWPosix, PathsOf300CharactersOpen) {
    TempFolder folder;
    // A 120-character folder name plus a file name that fills the rest makes a 300-character path,
    // whatever the length of the temp folder's own path.
    const std::u16string sub = folder.Join(std::u16string(120, u'd'));
    ASSERT_TRUE(MFCEx::CreateFolder(sub));
    const std::u16string path = sub + u'/' + std::u16string(300 - sub.size() - 1, u'f');
    ASSERT_EQ(path.size(), 300u);
    {
        CFileW file(path, kContainerWrite);
        file.Write("long", 4);
        EXPECT_EQ(file.GetFilePath(), path);
    }
    EXPECT_EQ(TestSupport::ReadFileBytes(path), "long");
    CFileFindW find;
    // The search also accepts the long path as a pattern and finds the file.
    EXPECT_TRUE(find.FindFile(path));
}

TEST(FileWPosix, WriteBeyondTheFileSizeLimitIsDiskFull) {
    // The file-size limit makes the system complete a write only partly, as a full disk does.
    TempFolder folder;
    const std::u16string path = folder.Join(u"full.bin");
    CFileW file(path, kContainerWrite);
    rlimit saved{};
    // The old limit is saved so it can be put back whatever the write does.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    // SIGXFSZ is ignored, so going past the limit makes the write stop short or fail instead of
    // ending the process.
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limited = saved;
    // A 4096-byte limit under a 10000-byte write forces a partial write.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const std::vector<char> data(10000, 'z');
    bool thrown = false;
    CFileExceptionW caught;
    try {
        // The exception is copied out, so that the limit and the signal handler are restored
        // before any ASSERT can end the test.
        file.Write(data.data(), static_cast<uint32_t>(data.size()));
    } catch (const CFileExceptionW& error) {
        thrown = true;
        caught = error;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    ASSERT_TRUE(thrown);
    EXPECT_EQ(caught.m_cause, CFileExceptionW::diskFull);
    // A short write is reported as the Windows disk-full code with cause diskFull, and the
    // exception names the file.
    EXPECT_EQ(caught.m_lOsError, static_cast<int32_t>(WinError::kDiskFull));
    EXPECT_EQ(caught.m_strFileName, path);
}

TEST(FileWPosix, ReadOnlyRemovesEveryWritePermission) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"ro.txt");
    TestSupport::WriteFileBytes(path, "x");
    const std::filesystem::path native(path);
    // Group and others get write permission first, so the check below shows kReadOnly removes all
    // three write bits, not just the owner's.
    std::filesystem::permissions(native, std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    MFCEx::SetAttributes(path, Attr::kReadOnly);
    const auto writeBits = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                           std::filesystem::perms::others_write;
    EXPECT_EQ(std::filesystem::status(native).permissions() & writeBits, std::filesystem::perms::none);
    if (geteuid() != 0) {  // the superuser may write anyway
        CFileExceptionW error;
        CFileW file;
        EXPECT_FALSE(file.Open(path, CFileW::modeWrite, &error));
        EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(WinError::kAccessDenied));
    }
    // Clearing the mark gives write permission back to the owner only.
    MFCEx::SetAttributes(path, Attr::kArchive);
    EXPECT_EQ(std::filesystem::status(native).permissions() & writeBits, std::filesystem::perms::owner_write);
}

// Permission bits: read from items and listings, set exactly when given (the attribute word
// then does not count), and new files and folders kept to their owner on request.
TEST(FileWPosix, PermissionBitsAreReadAndSetExactly) {
    // The umask is fixed at 022 for this test, so new files come out as 0644 and new folders as
    // 0755 whatever the environment sets.
    const TestSupport::UmaskScope umaskScope(022);
    TempFolder folder;
    const std::u16string file = folder.Join(u"f");
    const std::u16string sub = folder.Join(u"d");
    TestSupport::WriteFileBytes(file, "x");
    ASSERT_TRUE(MFCEx::CreateFolder(sub));
    EXPECT_EQ(MFCEx::GetPermissions(file), 0644u);
    EXPECT_EQ(MFCEx::GetPermissions(sub), 0755u);

    struct Case {
        uint32_t attributes;
        uint32_t permissions;
    };
    // Given permissions win over the attribute word: kReadOnly with 0755 still yields 0755, and
    // kArchive with 0400 yields 0400. The value 01750 includes the sticky bit and is applied to
    // the folder.
    for (const Case& c : {Case{Attr::kArchive, 0600}, Case{Attr::kReadOnly, 0755}, Case{Attr::kArchive, 0400},
                          Case{Attr::kArchive, 01750}}) {
        const std::u16string target = c.permissions == 01750 ? sub : file;
        MFCEx::SetAttributes(target, c.attributes, c.permissions);
        EXPECT_EQ(MFCEx::GetPermissions(target), c.permissions) << std::oct << c.permissions;
    }

    CFileFindW find;
    bool more = find.FindFile(folder.Join(u"*"));
    std::set<std::pair<std::u16string, uint32_t>> listed;
    while (more) {
        more = find.FindNextFile();
        // Permissions from a listing are optional; 0xFFFF stands for an item that came without
        // bits, and the expected set contains no such entry.
        if (!find.IsDots()) listed.insert({find.GetFileName(), find.GetPermissions().value_or(0xFFFF)});
    }
    // The listing must report the bits set above: 01750 for the folder and 0400 for the file.
    EXPECT_EQ(listed, (std::set<std::pair<std::u16string, uint32_t>>{{u"d", 01750}, {u"f", 0400}}));

    CFileW owned;
    // modeOwnerOnly gives a new file 0600 even though the umask would allow 0644, and CreateFolder
    // with true gives 0700.
    ASSERT_TRUE(owned.Open(folder.Join(u"owned"), CFileW::modeCreate | CFileW::modeWrite | CFileW::modeOwnerOnly));
    owned.Close();
    EXPECT_EQ(MFCEx::GetPermissions(folder.Join(u"owned")), 0600u);
    ASSERT_TRUE(MFCEx::CreateFolder(folder.Join(u"private"), true));
    EXPECT_EQ(MFCEx::GetPermissions(folder.Join(u"private")), 0700u);
}

TEST(FileWPosix, DotNamesAreHidden) {
    TempFolder folder;
    TestSupport::WriteFileBytes(folder.Join(u".profile"), "x");
    TestSupport::WriteFileBytes(folder.Join(u"visible.txt"), "x");
    // Names that start with a dot get kHidden, both from GetAttributeData and from a listing.
    EXPECT_TRUE(MFCEx::GetAttributeData(folder.Join(u".profile")).attributes & Attr::kHidden);
    EXPECT_FALSE(MFCEx::GetAttributeData(folder.Join(u"visible.txt")).attributes & Attr::kHidden);
    CFileFindW find;
    bool more = find.FindFile(folder.Join(u"*"));
    std::set<std::u16string> hidden;
    while (more) {
        more = find.FindNextFile();
        if (find.IsHidden()) hidden.insert(find.GetFileName());
    }
    EXPECT_EQ(hidden, std::set<std::u16string>{u".profile"});
}

TEST(FileWPosix, FoldersAreNotOpenedAsFiles) {
    TempFolder folder;
    // Every flag set, the creating one included, must fail on a folder with kAccessDenied, and the
    // folder must survive.
    for (const uint32_t flags : {0x20u, 0x1u, 0x2u, kContainerWrite}) {
        SCOPED_TRACE(flags);
        CFileExceptionW error;
        CFileW file;
        EXPECT_FALSE(file.Open(folder.Path(), flags, &error));
        EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(WinError::kAccessDenied));
    }
    EXPECT_TRUE(MFCEx::IsDirectory(folder.Path())) << "not truncated or replaced";
}

// A source that turns out to be a FIFO or device fails at once instead of waiting for a
// writer; without the flag such files open as before.
TEST(FileWPosix, RegularOnlyRefusesWhatIsNoRegularFileWithoutWaiting) {
    TempFolder folder;
    const std::u16string fifo = folder.Join(u"fifo"), plain = folder.Join(u"plain.txt");
    ASSERT_EQ(mkfifo(std::filesystem::path(fifo).c_str(), 0600), 0);
    TestSupport::WriteFileBytes(plain, "x");
    constexpr uint32_t kSource = CFileW::modeRead | CFileW::shareDenyWrite | CFileW::modeRegularOnly;
    // Both of these are refused with kNotSupported. A plain file passes with the same flags, and
    // /dev/null opens once the flag is dropped.
    for (const std::u16string& path : {fifo, std::u16string(u"/dev/null")}) {
        SCOPED_TRACE(std::filesystem::path(path).string());
        CFileExceptionW error;
        CFileW file;
        EXPECT_FALSE(file.Open(path, kSource, &error));
        EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(WinError::kNotSupported));
    }
    CFileW source;
    EXPECT_TRUE(source.Open(plain, kSource));
    CFileW device;
    EXPECT_TRUE(device.Open(u"/dev/null", CFileW::modeRead | CFileW::shareDenyWrite));
}

// A listing and a single look tell what each item is; links count as what they lead to.
TEST(FileWPosix, ItemsReportTheirKindAndLinksTheIdentityOfTheirTarget) {
    TempFolder folder;
    // Turns a name in the temp folder into a filesystem path for the POSIX and std::filesystem
    // calls.
    const auto native = [&](const char16_t* name) { return std::filesystem::path(folder.Join(name)); };
    TestSupport::WriteFileBytes(folder.Join(u"file"), "x");
    ASSERT_TRUE(MFCEx::CreateFolder(folder.Join(u"sub")));
    ASSERT_EQ(mkfifo(native(u"fifo").c_str(), 0600), 0);
    // 'dangling' points at a name that does not exist; the two other links point at the folder and
    // the file by relative names.
    std::filesystem::create_symlink("missing", native(u"dangling"));
    std::filesystem::create_symlink("sub", native(u"sub link"));
    std::filesystem::create_symlink("file", native(u"file link"));
    const std::map<std::u16string, MFCEx::ItemKind> expected = {
        {u"file", MFCEx::ItemKind::kFile},      {u"sub", MFCEx::ItemKind::kFolder},
        {u"fifo", MFCEx::ItemKind::kFifo},      {u"dangling", MFCEx::ItemKind::kDanglingLink},
        {u"sub link", MFCEx::ItemKind::kFolder}, {u"file link", MFCEx::ItemKind::kFile},
    };
    std::map<std::u16string, MFCEx::ItemKind> listed;
    std::map<std::u16string, MFCEx::ItemIdentity> identities;
    CFileFindW find;
    bool more = find.FindFile(folder.Join(u"*"));
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots()) continue;
        listed[find.GetFileName()] = find.GetKind();
        identities[find.GetFileName()] = find.GetIdentity();
        // GetItemFacts on the item's path must agree with the listing on both kind and identity.
        const MFCEx::ItemFacts facts = MFCEx::GetItemFacts(find.GetFilePath());
        EXPECT_EQ(facts.kind, find.GetKind());
        EXPECT_EQ(facts.identity, find.GetIdentity());
    }
    EXPECT_EQ(listed, expected);
    // known is true for an item that resolves; for the dangling link it is false.
    EXPECT_TRUE(identities[u"sub"].known);
    EXPECT_EQ(identities[u"sub link"], identities[u"sub"]);
    EXPECT_EQ(identities[u"file link"], identities[u"file"]);
    EXPECT_NE(identities[u"file"], identities[u"sub"]);
    EXPECT_EQ(MFCEx::GetItemIdentity(folder.Join(u"sub")), identities[u"sub"]);
    EXPECT_FALSE(MFCEx::GetItemIdentity(folder.Join(u"dangling")).known);
    // For a missing path GetItemFacts throws instead of returning a kind.
    EXPECT_THROW(MFCEx::GetItemFacts(folder.Join(u"absent")), CFileExceptionW);
    // The temp folder is not on a kernel file system; /proc/self is checked only where it exists.
    EXPECT_FALSE(MFCEx::IsOnKernelFileSystem(folder.Path()));
    if (std::filesystem::exists("/proc/self")) {
        EXPECT_TRUE(MFCEx::IsOnKernelFileSystem(u"/proc/self"));
    }
}

// Reading a file to copy it does not count as an access: its last-access time stays.
TEST(FileWPosix, ReadingLeavesTheLastAccessTimeAlone) {
    TempFolder folder;
    const std::u16string path = folder.Join(u"source.bin");
    {
        CFileW file(path, kContainerWrite);
        file.Write("contents", 8);
    }
    // An access time older than the last write: a relatime mount updates it on a read.
    const struct timespec times[2] = {{1000000000, 0}, {UTIME_OMIT, UTIME_OMIT}};
    // Only the access time is set, to 1000000000 seconds; UTIME_OMIT leaves the modification time
    // as it is.
    ASSERT_EQ(utimensat(AT_FDCWD, std::filesystem::path(path).c_str(), times, 0), 0);
    {
        // Read and ReadAt both read all 8 bytes, and neither may move the access time.
        CFileW file(path, 0x20);
        char buffer[16];
        EXPECT_EQ(file.Read(buffer, sizeof buffer), 8u);
        EXPECT_EQ(file.ReadAt(0, buffer, sizeof buffer), 8u);
    }
    struct stat st {};
    ASSERT_EQ(stat(std::filesystem::path(path).c_str(), &st), 0);
    // Only the seconds are compared with the value set above.
    EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
}

TEST(FileWPosix, NamesThatCannotBeUtf8AreRefused) {
    TempFolder folder;
    // An unpaired surrogate has no UTF-8 form.
    const std::u16string bad = folder.Join(std::u16string(1, char16_t(0xD800)) + u".txt");
    CFileExceptionW error;
    CFileW file;
    EXPECT_FALSE(file.Open(bad, kContainerWrite, &error));
    // Open refuses such a name with kInvalidName.
    EXPECT_EQ(error.m_lOsError, static_cast<int32_t>(WinError::kInvalidName));

    // A folder holding a name that is not UTF-8 ends its listing with an error rather
    // than leaving the item out unnoticed.
    const std::string nativeFolder = std::filesystem::path(folder.Path()).string();
    // The file is created through open with raw bytes, bypassing CFileW's name conversion.
    const int fd = open((nativeFolder + "/\xff\xfe.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    CFileFindW find;
    bool more = find.FindFile(folder.Join(u"*"));
    while (more) more = find.FindNextFile();
    // The walk ends with kInvalidName instead of kNoMoreFiles.
    EXPECT_EQ(find.GetEndError(), WinError::kInvalidName);
}

TEST(FileWPosix, FullPathsResolveRepeatedSeparatorsAndRoot) {
    struct Case {
        std::u16string path;
        std::u16string full;
    };
    // Repeated separators collapse to one, '..' at the root stays at the root, and a trailing
    // separator is kept.
    const Case cases[] = {
        {u"//a///b", u"/a/b"}, {u"/..", u"/"}, {u"/a/../..", u"/"}, {u"/a/b/./", u"/a/b/"}, {u"/", u"/"},
    };
    for (const Case& c : cases) EXPECT_EQ(MFCEx::GetFullPath(c.path), c.full);
}

// A folder that may be listed but not entered (read without search permission): its items
// cannot be examined, and the listing must fail rather than leave them out, or a job would
// store the folder empty and report success.
TEST(FileWPosix, ItemsThatCannotBeExaminedEndTheListing) {
    // Only the superuser can switch to another user in the child, so any other run skips this
    // test.
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to list as another user";
    TempFolder folder;
    const std::u16string locked = folder.Join(u"locked");
    ASSERT_TRUE(MFCEx::CreateFolder(locked));
    TestSupport::WriteFileBytes(locked + u"/inside.txt", "x");
    // Mode 0444 grants read without search permission, so another user may list the names but
    // cannot examine the items.
    ASSERT_EQ(chmod(std::filesystem::path(locked).c_str(), 0444), 0);
    // The listing runs in a forked child, so the change of user does not affect the test process;
    // the result comes back as the exit status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit status 100 means the user switch failed, and 101 means the walk ended normally with
        // kNoMoreFiles; any other status is the end error itself.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        CFileFindW find;
        if (find.FindFile(locked + u"/*")) {
            while (find.FindNextFile()) {
            }
            _exit(find.GetEndError() == WinError::kNoMoreFiles ? 101 : static_cast<int>(find.GetEndError()));
        }
        _exit(static_cast<int>(find.GetEndError()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The parent expects the listing to stop with kAccessDenied.
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(WinError::kAccessDenied)) << "101: listed without an error";
}

}  // namespace
