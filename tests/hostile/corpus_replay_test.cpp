// The checked-in fuzzing inputs, replayed through both engines' decryption jobs on every
// platform: seed containers restore their tree, and every input kept after a fuzzer finding
// ends in a result that says what happened, without writing outside the output folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_api.h"
#include "hostile/hostile_fixture.h"
#include "legacy/legacy_engine_api.h"

namespace HostileTest {
namespace {

const std::vector<std::string> kSeedTree = {"c.lock",        "out/",           "out/a.txt",          "out/docs/",
                                            "out/docs/b.bin", "out/docs/empty.txt", "out/docs/sub/",
                                            "out/docs/\xE6\x97\xA5\xE6\x9C\xAC.txt"};

std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> inputs;
    for (const auto& item : fs::directory_iterator(fs::path(VAULTRIX_FUZZ_CORPUS) / target)) inputs.push_back(item.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

Bytes ReadAll(const fs::path& path) {
    const std::string text = TestSupport::ReadFileBytes(path.u16string());
    return Bytes(text.begin(), text.end());
}

enum class Expect { kSeedTree, kFormatError, kStaysInside };

// Seeds are written by the engines themselves (the identity-only seed has no password slot);
// inputs kept after a fuzzer finding need only fail or succeed cleanly.
Expect ExpectationOf(const fs::path& input) {
    const std::string name = input.filename().string();
    if (name.find("regression") != std::string::npos) return Expect::kStaysInside;
    if (name.find("identity_only") != std::string::npos) return Expect::kFormatError;
    return Expect::kSeedTree;
}

class CorpusReplay : public HostileFixture {
protected:
    void Check(const fs::path& input, int32_t returned, int32_t kind) {
        switch (ExpectationOf(input)) {
            case Expect::kSeedTree:
                EXPECT_EQ(returned, 0) << input;
                EXPECT_EQ(Items(), kSeedTree) << input;
                EXPECT_EQ(TestSupport::ReadFileBytes(temp.Join(u"out/a.txt")), "alpha beta gamma\n") << input;
                break;
            case Expect::kFormatError:
                EXPECT_EQ(returned, 10) << input;
                EXPECT_EQ(Items(), kUntouched) << input;
                break;
            case Expect::kStaysInside:
                EXPECT_EQ(returned == 0, kind == 0) << input;
                for (const std::string& item : Items()) {
                    EXPECT_TRUE(item == "c.lock" || item.rfind("out/", 0) == 0) << input << ": " << item;
                }
                break;
        }
        fs::remove_all(fs::path(Output()));
    }
};

TEST_F(CorpusReplay, CurrentContainers) {
    const std::vector<fs::path> inputs = Inputs("current_container");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        WriteContainer(ReadAll(input));
        MakeOutput();
        const std::u16string command = u"e -p\"fuzz\" -edir\"" + Output() + u"\" -ao1 -edo0 \"" + Container() + u"\"";
        const int32_t returned = SLTDLibV2::RunJob(command.c_str());
        int32_t pair[2] = {};
        SLTDLibV2::GetLastResult(pair);
        Check(input, returned, pair[0]);
    }
}

TEST_F(CorpusReplay, LegacyContainers) {
    const std::vector<fs::path> inputs = Inputs("legacy_container");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        WriteContainer(ReadAll(input));
        MakeOutput();
        const std::string command = "E -p\"fuzz\" -edir\"" + AnsiOutput() + "\" -ao1 -edo0 \"" + AnsiContainer() + "\"";
        const int32_t returned = SLTDLibV1::RunJob(command.c_str());
        int32_t pair[2] = {};
        SLTDLibV1::GetLastResult(pair);
        Check(input, returned, pair[0]);
    }
}

}  // namespace
}  // namespace HostileTest
