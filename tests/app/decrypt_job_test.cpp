// The decryption jobs as composed per container: the switch tables, the command string,
// the output folder by type, and the checks, prompts and messages over real containers
// made by both engines (current ones first, a refusal or cancel going on with the next).
#include <gtest/gtest.h>

#include "app/encrypt_job.h"
#include "engine/engine_api.h"
#include "job_fakes.h"
#include "legacy/legacy_engine_api.h"
#include "platform/utf.h"
#include "support/temp_folder.h"

namespace {

using JobFakes::FakeDecryptEnvironment;
using JobFakes::Narrow;
using JobFakes::Wide;
using TestSupport::TempFolder;

// Each row feeds `first` into SuperscriptionConfirm and AutoCreateFolder and `second` into
// NewUpDataFileConfirm and DoubleCreateFolder, so a single row checks both switch functions at
// once.
struct SwitchCase {
    int32_t first;
    int32_t second;
    const char* overwrite;
    const char* folder;
};

// Traced from the table: with the first setting at 0 the second is ignored (-ao1, -edo0); at 1 the
// second picks the rest, 1 giving -ao2/-edo2 and 0 giving -ao0/-edo1.
TEST(DecryptSwitches, FollowTheTwoSettingsEach) {
    const SwitchCase cases[] = {
        {0, 0, " -ao1", " -edo0"},
        {0, 1, " -ao1", " -edo0"},
        {1, 1, " -ao2", " -edo2"},
        {1, 0, " -ao0", " -edo1"},
    };
    for (const SwitchCase& c : cases) {
        CSettings settings;
        settings.SuperscriptionConfirm = c.first;
        settings.NewUpDataFileConfirm = c.second;
        settings.AutoCreateFolder = c.first;
        settings.DoubleCreateFolder = c.second;
        // The streamed pair of values names the failing row, since the cases carry no name.
        EXPECT_STREQ(OverwriteSwitch(settings), c.overwrite) << c.first << c.second;
        EXPECT_STREQ(FolderSwitch(settings), c.folder) << c.first << c.second;
    }
}

// Overwrite settings 1,0 give -ao0 and folder settings 1,1 give -edo2. The pieces always come in
// the order e, -p, -edir, -ao, -edo, container. The password's doubled quotes arrive already
// doubled and are written unchanged, and the folder's trailing backslash stays inside its quotes.
TEST(ComposeDecryptCommand, WritesTheExactString) {
    CSettings settings;
    settings.SuperscriptionConfirm = 1;
    settings.NewUpDataFileConfirm = 0;
    settings.AutoCreateFolder = 1;
    settings.DoubleCreateFolder = 1;
    EXPECT_EQ(ComposeDecryptCommand<char16_t>(u"p\"\"w", u"D:\\出力\\", u"C:\\a.lock", settings),
              u"e -p\"p\"\"w\" -edir\"D:\\出力\\\" -ao0 -edo2 \"C:\\a.lock\"");
    // The wide builder leaves out an empty password, the legacy one always writes it.
    EXPECT_EQ(ComposeDecryptCommand<char16_t>(u"", u"D:\\o", u"C:\\a.lock", settings),
              u"e -edir\"D:\\o\" -ao0 -edo2 \"C:\\a.lock\"");
    // The 8-bit builder writes -p"" even when the password is empty.
    EXPECT_EQ(ComposeDecryptCommand<char>("", "D:\\o", "C:\\a.lock", settings),
              "e -p\"\" -edir\"D:\\o\" -ao0 -edo2 \"C:\\a.lock\"");
    EXPECT_EQ(ComposeDecryptCommand<char>("x", "D:\\o", "C:\\a.lock", settings),
              "e -p\"x\" -edir\"D:\\o\" -ao0 -edo2 \"C:\\a.lock\"");
}

// `dialog` is the scripted folder-dialog answer, and leaving it empty makes the fake cancel. An
// empty `expected` means no folder is returned. `asked` is true when the fake logged anything; in
// these cases that can only be the "folder" line.
struct FolderCase {
    const char* name;
    int32_t type;
    std::u16string setting;
    std::u16string container;
    std::optional<std::u16string> dialog;
    std::optional<std::u16string> expected;
    bool asked;
};

// Type 0 takes the setting as is, or the fake desktop (no backslash added) when the setting is
// empty. Type 1 takes the container's folder with its backslash, so "C:\a.lock" gives "C:\". Type
// 2 uses the dialog. Type 3 appends a backslash to "P:\Program". Type 7 gives nothing and shows no
// dialog, even though an answer is scripted.
TEST(ChooseOutputFolder, FollowsTheOutputType) {
    const FolderCase cases[] = {
        {"specified folder, as set", 0, u"E:\\Out", u"C:\\x\\a.lock", {}, u"E:\\Out", false},
        {"specified folder, empty is the desktop", 0, u"", u"C:\\x\\a.lock", {}, u"D:\\Desktop", false},
        {"beside the container", 1, u"E:\\Out", u"C:\\x\\a.lock", {}, u"C:\\x\\", false},
        {"beside a container in a drive root", 1, u"", u"C:\\a.lock", {}, u"C:\\", false},
        {"beside a container under a double-byte folder", 1, u"", u"C:\\表\\a.lock", {}, u"C:\\表\\", false},
        {"ask, answered", 2, u"", u"C:\\x\\a.lock", u"F:\\Chosen", u"F:\\Chosen", true},
        {"ask, cancelled", 2, u"", u"C:\\x\\a.lock", {}, {}, true},
        {"program folder", 3, u"", u"C:\\x\\a.lock", {}, u"P:\\Program\\", false},
        {"unknown type", 7, u"", u"C:\\x\\a.lock", u"F:\\never", {}, false},
    };
    // `width` only carries the character type. Both the wide and the 8-bit folder settings are
    // filled, so each builder finds its own field.
    auto run = [](const FolderCase& c, auto width) {
        using Char = decltype(width);
        FakeDecryptEnvironment<Char> environment;
        CSettings settings;
        settings.DecFileOutputType = c.type;
        settings.DecFileOutputPathW = c.setting;
        settings.DecFileOutputPath = Narrow<char>(c.setting);
        if (c.dialog) environment.folderAnswer = Narrow<Char>(*c.dialog);
        const auto folder = ChooseOutputFolder<Char>(settings, Narrow<Char>(c.container), environment);
        ASSERT_EQ(folder.has_value(), c.expected.has_value()) << c.name;
        if (folder) {
            EXPECT_EQ(Wide(*folder), *c.expected) << c.name;
        }
        EXPECT_EQ(!environment.log.empty(), c.asked) << c.name;
    };
    // At 8 bits the case with the double-byte folder checks that a trail byte equal to a backslash
    // is not taken as the folder end.
    for (const FolderCase& c : cases) {
        run(c, char16_t());
        run(c, char());
    }
}

// Containers made by the engines themselves in a temporary folder.
class DecryptJobs : public ::testing::Test {
protected:
    // plain.txt is both the source of every container made here and a non-container input for the
    // refusal cases. The notify windows of both engines are cleared before each test.
    void SetUp() override {
        TestSupport::WriteFileBytes(m_folder.Join(u"plain.txt"), "contents");
        SLTDLibV2::ClearNotifyWindow();
        SLTDLibV1::ClearNotifyWindow();
    }

    // The options carry the password, comment or -u switch. A non-zero engine result fails the
    // test, but the path is still returned.
    std::u16string MakeCurrent(const std::u16string& name, const std::u16string& options) {
        const std::u16string path = m_folder.Join(name);
        const std::u16string command =
            u"a -etAES -ekl16 -ebl16 " + options + u" \"" + path + u"\" \"" + m_folder.Join(u"plain.txt") + u"\"";
        EXPECT_EQ(SLTDLibV2::RunJob(command.c_str()), 0) << Platform::ToUtf8(command);
        return path;
    }

    // The legacy container is made with the app's own 8-bit encrypt builder, so the legacy engine
    // receives the same command the app would send it.
    std::string MakeLegacy(const std::u16string& name, const std::string& password, const std::string& comment) {
        const std::string path = Narrow<char>(m_folder.Join(name));
        const std::string command = ComposeEncryptCommand<char>(password, comment, path, {Narrow<char>(m_folder.Join(u"plain.txt"))});
        EXPECT_EQ(SLTDLibV1::RunJob(command.c_str()), 0) << command;
        return path;
    }

    TempFolder m_folder;
};

TEST_F(DecryptJobs, PromptsInOrderAndGoesOnAfterRefusalsAndCancels) {
    const std::u16string first = MakeCurrent(u"first.lock", u"-p\"one\" -c\"最初\"");
    const std::u16string second = MakeCurrent(u"second.lock", u"-p\"two\"");
    const std::u16string machineOnly = MakeCurrent(u"machine.lock", u"-u00112233445566778899AABBCCDDEEFF");
    const std::u16string plain = m_folder.Join(u"plain.txt");
    // A current container whose version field says 3.
    const std::u16string otherVersion = m_folder.Join(u"other.lock");
    std::string bytes = TestSupport::ReadFileBytes(second);
    bytes[16] = 3;
    // The altered bytes go to a separate file, so second.lock stays whole for the final successful
    // run.
    TestSupport::WriteFileBytes(otherVersion, bytes);
    const std::string legacy = MakeLegacy(u"legacy.lock", "three", Narrow<char>(u"古い"));

    FakeDecryptEnvironment<char16_t> wide;
    FakeDecryptEnvironment<char> ansi;
    // Answers are used in prompt order. machine.lock, other.lock and plain.txt never prompt, so
    // the cancel goes to first.lock and "t\"wo" goes to second.lock.
    wide.unlockAnswers = {std::nullopt, u"t\"wo"};  // the first prompt is cancelled
    ansi.unlockAnswers = {std::string("th\"ree")};
    CSettings settings;
    // Both overwrite settings at 1 give -ao2, and AutoCreateFolder at 0 gives -edo0 whatever
    // DoubleCreateFolder holds. The folder is written without a trailing backslash.
    settings.DecFileOutputType = CSettings::kOutputFolder;
    settings.DecFileOutputPathW = u"E:\\Out";
    settings.DecFileOutputPath = "E:\\Out";
    settings.SuperscriptionConfirm = 1;
    settings.NewUpDataFileConfirm = 1;
    settings.AutoCreateFolder = 0;

    RunDecryptJobs({first, plain, machineOnly, otherVersion, second}, {legacy}, settings, wide, ansi);

    // The fake logs engineVersion / 100, so "unlock 2" is a current prompt and "unlock 1" a legacy
    // one. The second prompt shows an empty comment because second.lock was made without -c. The
    // job doubles the quote in the typed answer: t"wo becomes -p"t""wo".
    const std::vector<std::u16string> wideLog = {
        u"unlock 2: 最初",
        u"info: Vaultrix2で暗号化されたファイルではありません。",
        u"info: このファイルはパスワードでは復号できません。",
        u"info: バージョンが異なる暗号ファイルのため復号化できません。",
        u"unlock 2: ",
        u"run: e -p\"t\"\"wo\" -edir\"E:\\Out\" -ao2 -edo0 \"" + second + u"\"",
    };
    EXPECT_EQ(wide.log, wideLog);
    const std::vector<std::u16string> ansiLog = {
        u"unlock 1: 古い",
        u"run: e -p\"th\"\"ree\" -edir\"E:\\Out\" -ao2 -edo0 \"" + Wide(legacy) + u"\"",
    };
    EXPECT_EQ(ansi.log, ansiLog);
}

// Each refusal is an info line with no unlock prompt, and the wide log stays empty because no wide
// inputs are given.
TEST_F(DecryptJobs, LegacyEngineRefusesCurrentContainersAndPlainFiles) {
    const std::u16string current = MakeCurrent(u"current.lock", u"-p\"one\"");
    FakeDecryptEnvironment<char16_t> wide;
    FakeDecryptEnvironment<char> ansi;
    CSettings settings;
    RunDecryptJobs({}, {Narrow<char>(current), Narrow<char>(m_folder.Join(u"plain.txt"))}, settings, wide, ansi);
    const std::vector<std::u16string> expected = {
        u"info: バージョンが異なる暗号ファイルのため復号化できません。",
        u"info: Vaultrix2で暗号化されたファイルではありません。",
    };
    EXPECT_EQ(ansi.log, expected);
    EXPECT_TRUE(wide.log.empty());
}

// The unlock prompt comes before the folder dialog. With no folderAnswer scripted the dialog
// cancels, so RunDecryptJob returns false and no run line is logged.
TEST_F(DecryptJobs, CancelledFolderDialogRunsNothing) {
    const std::u16string container = MakeCurrent(u"c.lock", u"-p\"pw\"");
    FakeDecryptEnvironment<char16_t> wide;
    wide.unlockAnswers = {u"pw"};
    CSettings settings;
    settings.DecFileOutputType = CSettings::kAskOnStart;
    EXPECT_FALSE(RunDecryptJob<char16_t>(container, settings, wide));
    const std::vector<std::u16string> expected = {u"unlock 2: ", u"folder"};
    EXPECT_EQ(wide.log, expected);
}

}  // namespace
