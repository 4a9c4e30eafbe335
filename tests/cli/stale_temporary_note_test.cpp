// create and extract report the temporary files a run that ended early left in the folder
// they write to, and delete none of them.
#include "cli/cli_fixture.h"
#include "platform/process_id.h"

namespace CliTest {
namespace {

// No process has this id: beyond Linux's largest, and a multiple of 4 as Windows ids are.
constexpr uint32_t kEndedProcess = 99999996;
constexpr const char* kNote = ": left by an interrupted run; delete it if not needed";

class StaleTemporaryNoteTest : public CliFixture {};

TEST_F(StaleTemporaryNoteTest, CreateAndExtractNameTheFilesOfEndedRunsOnly) {
    WriteFile("src/f.txt", "x");
    CreateContainer("made.lock", {"src/f.txt"});
    const struct {
        const char* name;
        std::string folder;
        std::vector<std::u16string> args;
    } cases[] = {
        {"create", "", {u"create", u"-q", u"-p", u"pw", Arg(At("new.lock")), Arg(At("src/f.txt"))}},
        {"extract", "out", {u"extract", u"-q", u"-p", u"pw", u"-o", Arg(At("out")), u"--into-output", Arg(At("made.lock"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = c.folder.empty() ? "" : c.folder + "/";
        const std::string ended = prefix + "a.lock.~vx" + std::to_string(kEndedProcess) + "-0123456789ab";
        const std::string running = prefix + "b.lock.~vx" + std::to_string(Platform::CurrentProcessId()) + "-0123456789ab";
        WriteFile(ended, "left");
        WriteFile(running, "in use");
        ProcessResult result = Vaultrix(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find(At(ended).make_preferred().string() + kNote), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("b.lock.~vx"), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(At(ended)), "left");
        EXPECT_EQ(ReadFile(At(running)), "in use");
    }
}

}  // namespace
}  // namespace CliTest
