// The program's command line: switches, path classification through both engines' probes
// with real files, and the run mode chosen from them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/error_text.h"
#include "app/job_command_line_info.h"
#include "app/legacy_command_line_info.h"
#include "app/system_error_text.h"
#include "legacy/ansi_code_page.h"
#include "platform/os_error.h"
#include "platform/utf.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"
#include "support/container_files.h"

namespace {

using TestSupport::TempFolder;

// The cases run inside the temporary folder and name their files relative to it: on POSIX an
// absolute path would begin with "/", which the command line takes for a switch.
// Files every case can name: "plain", "folder", "current", "legacy", "other" (magic with
// version 3), "missing", "legacyName" (a legacy container whose name has a character outside
// code page 932) and "plainName" (a plain file named so).
class CommandLineTest : public ::testing::Test {
protected:
    // Each case runs with the temporary folder as current directory so the relative file names
    // resolve.
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(folder.Path()));
        // The two non-ASCII names must lie outside code page 932; the legacy parse and the
        // legacy-name error rely on that.
        paths = {{"plain", u"plain.txt"},       {"folder", u"sub"},           {"current", u"current.lock"},
                 {"legacy", u"legacy.lock"},    {"other", u"other.lock"},     {"missing", u"missing.txt"},
                 {"legacyName", u"한국.lock"},  {"plainName", u"한국.txt"}};
        TestSupport::WriteFileBytes(paths["plain"], "plain text");
        TestSupport::WriteFileBytes(paths["plainName"], "plain text");
        std::filesystem::create_directory(std::filesystem::path(paths["folder"]));
        // The header version sets the classification: 2 is a current container, 1 a legacy one, 3
        // another version.
        TestSupport::WriteContainerHeader(paths["current"], 2);
        TestSupport::WriteContainerHeader(paths["legacy"], 1);
        TestSupport::WriteContainerHeader(paths["other"], 3);
        TestSupport::WriteContainerHeader(paths["legacyName"], 1);
    }

    // The arguments with file names replaced by their paths; "-x" and "/x" stay switches.
    std::vector<std::u16string> Arguments(const std::vector<std::string>& words) {
        // Element 0 is the program's name, as in argv; the "no argument" case passes only it and
        // expects kSettings.
        std::vector<std::u16string> arguments{u"Vaultrix2.exe"};
        for (const std::string& word : words) {
            // Words not in the map, such as switches, go in as their UTF-8 text.
            arguments.push_back(paths.count(word) != 0 ? paths[word] : Platform::Utf8ToUtf16(word).value());
        }
        return arguments;
    }
    std::vector<std::u16string> Paths(const std::vector<std::string>& names) {
        std::vector<std::u16string> list;
        // at() throws on a name not in the map, so a mistyped case name fails rather than
        // comparing an empty path.
        for (const std::string& name : names) list.push_back(paths.at(name));
        return list;
    }

    // The old directory is restored before the members are destroyed, so the temporary folder is
    // not current when it is removed.
    void TearDown() override { std::filesystem::current_path(previous); }

    TempFolder folder;
    std::filesystem::path previous;
    std::map<std::string, std::u16string> paths;
};

struct ModeCase {
    const char* name;
    std::vector<std::string> arguments;
    int32_t mode;
    // The expected lists: every input for encryption, and the containers of each format, in
    // argument order.
    std::vector<std::string> allInputs, current, legacy;
    unsigned errorAnsi;  // string id of the ANSI error text, 0 for none
};

// The table shows that decrypting containers alone leaves allInputs empty. A mixed selection puts
// every path, containers included, into allInputs. An explicit -e still lists a container among
// the current containers.
TEST_F(CommandLineTest, ClassifiesPathsAndChoosesTheRunMode) {
    const ModeCase cases[] = {
        {"no argument", {}, RunMode::kSettings, {}, {}, {}, 0},
        {"switch e alone", {"-e"}, RunMode::kEncrypt, {}, {}, {}, 0},
        {"slash upper-case E", {"/E"}, RunMode::kEncrypt, {}, {}, {}, 0},
        {"other switches ignored", {"-x", "/ee"}, RunMode::kSettings, {}, {}, {}, 0},
        {"later switch wins", {"-d", "-e"}, RunMode::kEncrypt, {}, {}, {}, 0},
        {"plain file", {"plain"}, RunMode::kEncrypt, {"plain"}, {}, {}, 0},
        {"folder", {"folder"}, RunMode::kEncrypt, {"folder"}, {}, {}, 0},
        {"current container", {"current"}, RunMode::kDecrypt, {}, {"current"}, {}, 0},
        {"legacy container", {"legacy"}, RunMode::kDecrypt, {}, {}, {"legacy"}, 0},
        {"both formats keep their own order", {"legacy", "current"}, RunMode::kDecrypt, {}, {"current"}, {"legacy"}, 0},
        {"mixed selection encrypts everything", {"current", "plain"}, RunMode::kEncrypt, {"current", "plain"}, {}, {}, 0},
        {"d with plain files only", {"-d", "plain"}, RunMode::kDecrypt, {"plain"}, {}, {}, 0},
        {"e with a container keeps the lists", {"-e", "current"}, RunMode::kEncrypt, {"current"}, {"current"}, {}, 0},
        {"switch after a path", {"plain", "/D"}, RunMode::kDecrypt, {"plain"}, {}, {}, 0},
        {"plain name outside the code page", {"plainName"}, RunMode::kEncrypt, {"plainName"}, {}, {}, 0},
        {"other version", {"other"}, RunMode::kError, {}, {}, {}, StringId::kOtherVersion},
        {"other version stops a mixed run", {"plain", "other", "current"}, RunMode::kError, {}, {}, {},
         StringId::kOtherVersion},
        {"legacy name outside the code page", {"legacyName"}, RunMode::kError, {}, {}, {}, StringId::kLegacyUnicodeName},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CJobCommandLineInfo info;
        // The char16_t parse is the current engine; the legacy parse below is the char one.
        ParseCommandLine<char16_t>(Arguments(c.arguments), info);
        EXPECT_EQ(info.m_nRunMode, c.mode);
        EXPECT_EQ(info.m_allInputs, Paths(c.allInputs));
        EXPECT_EQ(info.m_currentContainers, Paths(c.current));
        std::vector<std::string> legacy;
        // Legacy containers are kept as narrow text, so the expected paths go through the same
        // code page conversion.
        for (const std::u16string& path : Paths(c.legacy)) legacy.push_back(SLTDLibV1::AnsiCodePage::FromWide(path));
        EXPECT_EQ(info.m_legacyContainers, legacy);
        // Format errors come as the ANSI string-table text; no case here fills the wide text.
        EXPECT_EQ(info.m_errorTextA, c.errorAnsi != 0 ? LoadResourceStringA(c.errorAnsi) : std::string());
        EXPECT_TRUE(info.m_errorTextW.empty());
    }
}

TEST_F(CommandLineTest, AMissingPathStopsTheRunWithTheSystemTextAndTheLongPathAdvice) {
    // Wherever the missing path stands, with or without a switch, it stops the whole run.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"missing"}, {"missing", "plain"}, {"plain", "missing"}, {"-e", "current", "missing", "legacy"}}) {
        CJobCommandLineInfo info;
        ParseCommandLine<char16_t>(Arguments(words), info);
        EXPECT_EQ(info.m_nRunMode, RunMode::kError);
        // An error leaves all three lists empty, so no partial run can start.
        EXPECT_TRUE(info.m_allInputs.empty() && info.m_currentContainers.empty() && info.m_legacyContainers.empty());
        const std::u16string expected = ComposeFileAccessMessageW(
            SystemErrorDescriptionW(Platform::WinError::kFileNotFound), paths["missing"], FileAccessAdvice::kLongPath);
        EXPECT_EQ(info.m_errorTextW, expected);
        // rfind with position 0 only matches at the start, so this checks the message begins with
        // the path and a newline.
        EXPECT_EQ(info.m_errorTextW.rfind(paths["missing"] + u"\n", 0), 0u) << "headed by the path";
        EXPECT_TRUE(info.m_errorTextA.empty());
    }
}

TEST_F(CommandLineTest, TheStandardHandlingRecordsTheFirstPathAndTheOpenCommand) {
    CJobCommandLineInfo none;
    ParseCommandLine<char16_t>(Arguments({"-e"}), none);
    // With no path, the standard handling records FileNew and no file name.
    EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(none.m_strFileName.empty());

    CJobCommandLineInfo two;
    ParseCommandLine<char16_t>(Arguments({"-d", "plain", "folder"}), two);
    // With two paths, only the first is recorded, with the FileOpen command.
    EXPECT_EQ(two.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(two.m_strFileName, paths["plain"]);
}

struct LegacyCase {
    const char* name;
    std::vector<std::string> arguments;
    int32_t mode;
    std::vector<std::string> inputs;
    unsigned error;
};

// Re-parsed as ANSI arguments: a current container is reported as another version. A name that
// code page 932 cannot hold stops the run with kLegacyUnicodeName, even next to a plain file.
TEST_F(CommandLineTest, TheLegacyReparseKeepsWhatTheLegacyFormatCanHold) {
    const LegacyCase cases[] = {
        {"plain file", {"plain"}, RunMode::kEncrypt, {"plain"}, 0},
        {"legacy container and plain file", {"legacy", "plain"}, RunMode::kEncrypt, {"legacy", "plain"}, 0},
        {"e with a folder", {"-e", "folder"}, RunMode::kEncrypt, {"folder"}, 0},
        {"current container", {"-e", "current", "plain"}, RunMode::kError, {}, StringId::kOtherVersion},
        {"name outside the code page", {"-e", "plain", "plainName"}, RunMode::kError, {},
         StringId::kLegacyUnicodeName},
    };
    for (const LegacyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLegacyCommandLineInfo info;
        // The arguments are narrowed first, as the legacy engine reads only ANSI text.
        ParseCommandLine<char>(AnsiArguments(Arguments(c.arguments)), info);
        EXPECT_EQ(info.m_nRunMode, c.mode);
        std::vector<std::string> inputs;
        for (const std::u16string& path : Paths(c.inputs)) inputs.push_back(SLTDLibV1::AnsiCodePage::FromWide(path));
        EXPECT_EQ(info.m_inputs, inputs);
        EXPECT_EQ(info.m_errorTextA, c.error != 0 ? LoadResourceStringA(c.error) : std::string());
    }
}

TEST(RunModeRules, SwitchesAndTheDecisionAtTheLastArgument) {
    EXPECT_EQ(RunModeAfterSwitch<char16_t>(u"e", RunMode::kSettings), RunMode::kEncrypt);
    EXPECT_EQ(RunModeAfterSwitch<char16_t>(u"E", RunMode::kDecrypt), RunMode::kEncrypt);
    EXPECT_EQ(RunModeAfterSwitch<char>("D", RunMode::kEncrypt), RunMode::kDecrypt);
    // A switch must be a single letter: "de" leaves the mode as it was.
    EXPECT_EQ(RunModeAfterSwitch<char>("de", RunMode::kEncrypt), RunMode::kEncrypt);
    EXPECT_EQ(RunModeAfterSwitch<char>("", RunMode::kSettings), RunMode::kSettings);

    struct Decision {
        int32_t mode;
        bool anyPath, hasContainer, hasPlain;
        int32_t expected;
    };
    // Only kSettings is ever changed, and only when a path was given. Containers alone give
    // kDecrypt, any plain file gives kEncrypt, and neither keeps kSettings. An explicit mode or
    // kError is kept.
    const Decision decisions[] = {
        {RunMode::kSettings, true, true, false, RunMode::kDecrypt},
        {RunMode::kSettings, true, true, true, RunMode::kEncrypt},
        {RunMode::kSettings, true, false, true, RunMode::kEncrypt},
        {RunMode::kSettings, true, false, false, RunMode::kSettings},
        {RunMode::kSettings, false, true, true, RunMode::kSettings},
        {RunMode::kEncrypt, true, true, false, RunMode::kEncrypt},
        {RunMode::kDecrypt, true, false, true, RunMode::kDecrypt},
        {RunMode::kError, true, true, true, RunMode::kError},
    };
    for (const Decision& d : decisions) {
        // The row's inputs are streamed so a failure shows which row it was.
        EXPECT_EQ(DecideRunMode(d.mode, d.anyPath, d.hasContainer, d.hasPlain), d.expected)
            << d.mode << d.anyPath << d.hasContainer << d.hasPlain;
    }
}

}  // namespace
