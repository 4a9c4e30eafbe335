// Files that are not containers either engine reads, made by hand: every reading command
// refuses them with its own exit status, before asking for a password.
#include "cipher/create_crypter.h"
#include "cli/cli_fixture.h"
#include "engine/container_builder.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

std::string Header(uint32_t version) {
    std::string bytes = "Ormaz Vaultrix  ";
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(version >> (8 * i) & 0xFF);
    return bytes;
}

// A container of the given version whose one password slot names the given cipher.
std::string WithCipher(uint32_t version, SLTDLibV2::CipherParameters cipher) {
    ContainerBuild::ContainerPlan plan;
    plan.version = version;
    plan.cipher = cipher;
    plan.entries = {ContainerBuild::File(1, 0, u"a.txt", "alpha")};
    const ContainerBuild::Bytes bytes = ContainerBuild::BuildContainer(plan);
    return std::string(bytes.begin(), bytes.end());
}

struct HandMadeCase {
    const char* name;
    std::string content;  // ignored for the folder case
    bool folder;
    int exitCode;
    const char* cause;
};

class HandMadeFilesTest : public CliFixture {};

TEST_F(HandMadeFilesTest, ReadingCommandsRefuseWhatIsNotAReadableContainer) {
    const HandMadeCase cases[] = {
        {"empty file", "", false, 4, "not a Vaultrix container"},
        {"text file", "hello, this is not a container at all\n", false, 4, "not a Vaultrix container"},
        {"magic cut short", "Ormaz Vaultr", false, 4, "not a Vaultrix container"},
        {"magic with wrong case", "ormaz vaultrix  \x02", false, 4, "not a Vaultrix container"},
        {"folder", "", true, 4, "a folder, not a container file"},
        // This build reads legacy containers: one whose directory does not read is damaged.
        {"legacy header without a directory", Header(1) + std::string(64, '\0'), false, 5, "damaged"},
        {"future version", Header(3) + std::string(64, '\0'), false, 4, "another format version"},
        // Key slots whose cipher the engine of their version cannot use.
        {"AES-192", WithCipher(2, {24, 16, CipherId::kAes, CipherId::kCbc}), false, 4, "cipher parameters this version cannot use"},
        {"legacy with Blowfish", WithCipher(1, {16, 8, CipherId::kBlowfish, CipherId::kCbc}), false, 4, "cipher parameters this version cannot use"},
    };
    // No password option and no terminal: a prompt would be a usage error (2), so each exit
    // status below also shows that the container is checked before any password is wanted.
    const char* commands[] = {"extract", "list", "test"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = At("sample.lock");
        if (c.folder) {
            fs::create_directory(path);
        } else {
            WriteFile("sample.lock", c.content);
        }
        for (const char* command : commands) {
            SCOPED_TRACE(command);
            std::vector<std::u16string> args = {Platform::ToUtf16(command)};
            if (std::string(command) == "extract") args.insert(args.end(), {u"-o", Arg(At("out"))});
            args.push_back(Arg(path));
            ProcessResult result = Vaultrix(args);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
            EXPECT_NE(result.err.find("vaultrix: error: "), std::string::npos) << result.err;
            EXPECT_NE(result.err.find(c.cause), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "");
        }
        EXPECT_FALSE(fs::exists(At("out")));
        fs::remove_all(path);
    }
}

TEST_F(HandMadeFilesTest, InfoRefusesWhatIsNotAContainer) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    const HandMadeCase cases[] = {
        {"empty file", "", false, 4, "not a Vaultrix container"},
        {"text file", "plain text", false, 4, "not a Vaultrix container"},
        {"folder", "", true, 4, "a folder, not a container file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = At("sample.lock");
        if (c.folder) {
            fs::create_directory(path);
        } else {
            WriteFile("sample.lock", c.content);
        }
        ProcessResult result = Vaultrix({u"info", Arg(path)});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.cause), std::string::npos) << result.err;
        fs::remove_all(path);
    }
}

TEST_F(HandMadeFilesTest, MissingContainerIsAFileSystemError) {
    for (const char* command : {"extract", "list", "test", "info"}) {
        SCOPED_TRACE(command);
        std::vector<std::u16string> args = {Platform::ToUtf16(command), Arg(At("absent.lock"))};
        if (std::string(command) != "info") args.insert(args.begin() + 1, {u"-p", u"pw"});
        ProcessResult result = Vaultrix(args);
        EXPECT_EQ(result.exitCode, 6) << result.err;
        EXPECT_NE(result.err.find("absent.lock: The system cannot find the file specified."), std::string::npos) << result.err;
    }
}

// Several containers: each is reported, the first failure decides the status.
TEST_F(HandMadeFilesTest, FirstFailureDecidesTheStatus) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    WriteFile("text.lock", "plain text");
    ProcessResult result = Vaultrix({u"list", u"-p", u"pw", Arg(At("absent.lock")), Arg(At("text.lock"))});
    EXPECT_EQ(result.exitCode, 6) << result.err;
    EXPECT_NE(result.err.find("absent.lock: The system cannot find"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("text.lock: not a Vaultrix container"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace CliTest
