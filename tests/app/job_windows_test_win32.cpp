// The system side of the encryption environment: the file finder and the delete-on-close
// probe that tests a new container path without leaving anything behind, in both widths.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/job_windows_win32.h"
#include "job_fakes.h"
#include "support/temp_folder.h"

namespace {

using TestSupport::TempFolder;

// One row per path: whether PathExists should report it, and, for paths that do not exist, the
// code ProbeNewFile must return, where 0 means the probe could create the file.
struct ProbeCase {
    const char* name;
    std::u16string relative;
    bool exists;
    uint32_t probeError;
};

// Runs every case through the environment of one character width; Narrow turns the UTF-16 path
// into that width, so the char instantiation exercises the narrow API.
template <class Char>
void RunProbeCases(const TempFolder& folder, const std::vector<ProbeCase>& cases) {
    CWindowsEncryptEnvironment<Char> environment;
    for (const ProbeCase& c : cases) {
        const std::u16string path = folder.Join(c.relative);
        EXPECT_EQ(environment.PathExists(JobFakes::Narrow<Char>(path)), c.exists) << c.name;
        // Existing paths are never probed, so the probe is only asked to create where nothing is.
        if (c.exists) continue;
        EXPECT_EQ(environment.ProbeNewFile(JobFakes::Narrow<Char>(path)), c.probeError) << c.name;
        // Checked through TestSupport with the UTF-16 path, not through the environment under
        // test.
        EXPECT_FALSE(TestSupport::Exists(path)) << c.name << ": the probe left a file behind";
    }
}

TEST(WindowsEncryptEnvironment, FindsExistingPathsAndProbesNewOnesWithoutATrace) {
    TempFolder folder;
    TestSupport::WriteFileBytes(folder.Join(u"old.lock"), "older");
    // A folder, not a file, carries the .lock name, so PathExists must report folders as well.
    CreateDirectoryW(reinterpret_cast<const wchar_t*>(folder.Join(u"写真.lock").c_str()), nullptr);
    const std::vector<ProbeCase> cases = {
        {"existing file", u"old.lock", true, 0},
        {"existing folder of that name", u"写真.lock", true, 0},
        {"new path", u"new.lock", false, 0},
        {"new path with a double-byte name", u"表ソ.lock", false, 0},
        {"missing folder", u"missing\\new.lock", false, ERROR_PATH_NOT_FOUND},
    };
    RunProbeCases<char16_t>(folder, cases);
    // The second pass depends on the first leaving nothing behind; otherwise its new paths would
    // count as existing.
    RunProbeCases<char>(folder, cases);
    EXPECT_EQ(TestSupport::ReadFileBytes(folder.Join(u"old.lock")), "older");
}

}  // namespace
