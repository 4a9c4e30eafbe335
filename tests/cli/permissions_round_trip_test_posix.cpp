// create and extract on Linux keep permission bits: a private key stays private, a script
// stays executable, a private folder stays private, whatever the umask of the extraction.
#include <sys/stat.h>

#include "cli/cli_fixture.h"
#include "support/umask_scope.h"

namespace CliTest {
namespace {

class PermissionsRoundTripTest : public CliFixture {};

TEST_F(PermissionsRoundTripTest, PrivateFilesAndScriptsComeBackWithTheirModes) {
    const struct {
        const char* path;
        fs::perms mode;
    } items[] = {
        {"home/.ssh/id_ed25519", fs::perms(0600)},
        {"home/.ssh/id_ed25519.pub", fs::perms(0644)},
        {"home/bin/backup.sh", fs::perms(0755)},
        {"home/bin/team.sh", fs::perms(0750)},
        {"home/notes.txt", fs::perms(0400)},
        {"home/.ssh/", fs::perms(0700)},
        {"home/bin/", fs::perms(0750)},
    };
    Tree tree;
    for (const auto& item : items) tree[item.path] = std::string(item.path).back() == '/' ? "" : item.path;
    MakeTree("src", tree);
    for (const auto& item : items) fs::permissions(At("src") / item.path, item.mode);

    // A umask that lets everyone read what is created: only the stored bits keep items private.
    const TestSupport::UmaskScope umaskScope(022);
    CreateContainer("c.lock", {"src/home"});
    const ProcessResult extract =
        Vaultrix({u"extract", u"-q", u"-p", u"pw", u"-o", Arg(At("out")), u"--into-output", Arg(At("c.lock"))});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    for (const auto& item : items) {
        const fs::path restored = At("out") / item.path;
        EXPECT_EQ(fs::status(restored).permissions(), item.mode) << item.path;
        if (std::string(item.path).back() != '/') {
            EXPECT_EQ(ReadFile(restored), item.path);
        }
    }
}

}  // namespace
}  // namespace CliTest
