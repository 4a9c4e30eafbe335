// Vaultrix2.exe encrypting and decrypting as a user would see it: a copy of the program with
// a prepared settings file (or one its own settings window wrote), started with paths, its
// windows answered from the test; the containers it writes are then opened by the engines and
// compared byte for byte with the inputs (opened by the vaultrix tool), and the trees it
// restores with the originals.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <filesystem>
#include <map>

#include "app/error_text.h"
#include "engine/container_queries.h"
#include "engine/engine_api.h"
#include "legacy/ansi_code_page.h"
#include "legacy/legacy_engine_api.h"
#include "platform/utf.h"
#include "program_process.h"
#include "res/dialog_ids.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"
#include "settings/settings_file.h"
#include "settings/sheet/utility_sheet_win32.h"
#include "settings/shell_win32.h"
#include "settings/text_format.h"
#include "sheet_driver.h"
#include "support/container_files.h"
#include "window_driver.h"
#include "window_picture.h"

namespace {

using namespace UiTest;
using TestSupport::TempFolder;

// Time-out for every wait on the program's windows, on its exit and on the vaultrix tool: 30000
// ms, that is 30 seconds.
constexpr DWORD kProgramMilliseconds = 30000;
// The file-name field of the system's save dialog.
constexpr int kFileNameField = 0x47c;

using Tree = std::map<std::u16string, std::string>;

// The vaultrix tool built beside the program (build\\win\\cli\\vaultrix.exe).
std::u16string VaultrixToolPath() {
    // Drops the last two path parts of the built program, e.g. a path ending in
    // \win\<dir>\Vaultrix2.exe becomes ...\win, and then adds cli\vaultrix.exe.
    std::u16string path = BuiltProgramPath();
    path.resize(path.rfind(u'\\'));
    path.resize(path.rfind(u'\\'));
    return path + u"\\cli\\vaultrix.exe";
}

// Every file under the folder by its path relative to the folder, with its bytes.
Tree TreeOf(const std::u16string& folder) {
    // Folders are entered as "<folder>", so an empty folder still counts. The map is sorted by
    // path, so two trees compare equal regardless of the order the iterator returns items in.
    Tree tree;
    const std::filesystem::path root(folder);
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        const std::u16string relative = std::filesystem::relative(item.path(), root).u16string();
        // The key is the path relative to the given folder, e.g. Photos\2024\empty.txt. Expected
        // builds the same form, so the two can be compared directly.
        tree[relative] = item.is_directory() ? std::string("<folder>") : TestSupport::ReadFileBytes(item.path().u16string());
    }
    return tree;
}

std::string Utf8(const Tree& tree) {
    std::string text;
    // Only names and byte counts, e.g. "Photos\海.jpg=70000 ", so a failure message does not hold
    // the 70000-byte contents.
    for (const auto& [name, bytes] : tree) text += Platform::ToUtf8(name) + "=" + std::to_string(bytes.size()) + " ";
    return text;
}

class ProgramJobs : public ::testing::Test {
protected:
    // The input tree covers a plain file, a nested folder, a non-ASCII name with a 70000-byte
    // body, and an empty file whose folder holds nothing else.
    void SetUp() override {
        CreateDirectoryW(W(In()).c_str(), nullptr);
        CreateDirectoryW(W(In() + u"\\Photos").c_str(), nullptr);
        CreateDirectoryW(W(In() + u"\\Photos\\2024").c_str(), nullptr);
        TestSupport::WriteFileBytes(In() + u"\\report.doc", "report contents");
        TestSupport::WriteFileBytes(In() + u"\\Photos\\海.jpg", std::string(70000, '\x5C'));
        TestSupport::WriteFileBytes(In() + u"\\Photos\\2024\\empty.txt", "");
        TestSupport::WriteFileBytes(In() + u"\\notes.txt", "a few notes");
    }

    std::u16string In() const { return folder.Join(u"in"); }

    void Write(CSettings settings) {
        // A format of 0 is written as 2; any other value stays. So the tests write format 2 unless
        // they set 1, as the legacy test does.
        settings.EncodeVertion = settings.EncodeVertion == 0 ? 2 : settings.EncodeVertion;
        program.WriteSettings(settings);
    }

    // Types the password twice and the comment into dialog 133 and confirms it; with a picture
    // name, the filled-in dialog is pictured first.
    static void AnswerNewPassword(DWORD process, const std::u16string& password, const std::u16string& comment,
                                  const std::string& picture = {}) {
        // The confirm field marks the new-password dialog. The unlock dialog is found by
        // IDC_UNLOCK_PASSWORD instead.
        HWND dialog = WaitForDialogWith(process, IDC_PASSWORD_CONFIRM, kProgramMilliseconds);
        SetItemText(dialog, IDC_PASSWORD, password);
        SetItemText(dialog, IDC_PASSWORD_CONFIRM, password);
        SetItemText(dialog, IDC_COMMENT_EDIT, comment);
        // The picture shows the filled-in fields, taken before OK closes the dialog.
        if (!picture.empty()) {
            EXPECT_TRUE(SaveWindowPicture(dialog, picture));
        }
        PostClick(dialog, IDOK);
        // Waiting for the dialog to close keeps the next wait from finding this same window.
        WaitUntilGone(dialog);
    }

    // Answers the system's save dialog with a full path.
    static void AnswerSaveDialog(DWORD process, const std::u16string& path) {
        HWND dialog = WaitForDialogWith(process, kFileNameField, kProgramMilliseconds);
        SetItemText(dialog, kFileNameField, path);
        PostClick(dialog, IDOK);
        WaitUntilGone(dialog);
    }

    // The next message box's text, answered with the button.
    static std::u16string AnswerBox(DWORD process, int button = IDOK, const std::string& picture = {}) {
        HWND box = WaitForMessageBox(process, nullptr, kProgramMilliseconds);
        // The text is read before the answer, because the box is gone once the button's command is
        // handled.
        const std::u16string text = MessageBoxText(box);
        if (!picture.empty()) SaveWindowPicture(box, picture);
        // A WM_COMMAND carrying the button id closes the box as that button would.
        PostMessageW(box, WM_COMMAND, button, 0);
        WaitUntilGone(box);
        return text;
    }

    // Opens a container of either format with the vaultrix tool into a fresh folder and
    // lists what it restored.
    Tree Restore(const std::u16string& container, const std::u16string& password) {
        // Each call restores into a new folder (check1, check2, …), so a second restore in the
        // same test does not mix with the first.
        const std::u16string out = folder.Join(u"check" + std::u16string(1, char16_t(u'0' + ++m_checks)));
        ProgramRun tool(VaultrixToolPath(), {u"extract", u"--into-output", u"-p", password, u"-o", out, container});
        EXPECT_TRUE(tool.Started());
        // After a failed start the empty tree is returned, which also fails the caller's
        // comparison unless nothing was expected.
        if (!tool.Started()) return {};
        // The tool must exit with 0. The container path names the failing call.
        EXPECT_EQ(tool.WaitForExit(kProgramMilliseconds), 0u) << Platform::ToUtf8(container);
        return TreeOf(out);
    }

    // The inputs as a container holds them: files by name, folders with their trees.
    Tree Expected(const std::vector<std::u16string>& names) {
        // Worked example: {"Photos"} gives "Photos"=<folder>, "Photos\2024"=<folder>,
        // "Photos\2024\empty.txt"="" and "Photos\海.jpg"= its 70000 bytes. This is the same shape
        // TreeOf gives for a folder that a restore filled.
        Tree tree;
        for (const std::u16string& name : names) {
            const std::u16string path = In() + u"\\" + name;
            if (std::filesystem::is_directory(std::filesystem::path(path))) {
                tree[name] = "<folder>";
                for (const auto& [relative, bytes] : TreeOf(path)) tree[name + u"\\" + relative] = bytes;
            } else {
                tree[name] = TestSupport::ReadFileBytes(path);
            }
        }
        return tree;
    }

    TempFolder folder;
    ProgramCopy program{folder};
    int m_checks = 0;
};

// In the cases below, type 1 puts the container beside the first input, 0 in the folder setting
// (the desktop when it is empty), and 3 in folder.Path().
struct OutputCase {
    const char* name;
    int32_t type;
    std::u16string folderSetting;
    std::vector<std::u16string> inputs;  // under in\, a trailing "\" kept on the command line
    std::u16string container;            // where the container must be; "<desktop>" or "<program>" prefix
};

TEST_F(ProgramJobs, EncryptsFilesFoldersAndMixedInputsByEveryFixedOutputType) {
    // The desktop case writes a real container onto the desktop. It is deleted at the end of its
    // case like all the others.
    const std::u16string desktop = ShellUtility::SpecialFolder(CSIDL_DESKTOPDIRECTORY).value_or(u"");
    ASSERT_FALSE(desktop.empty());
    // The folder's name takes the last 8 characters of the temporary folder's path, so it differs
    // for each temporary folder.
    const std::u16string desktopName = u"vx-" + std::u16string(folder.Path().substr(folder.Path().size() - 8));
    CreateDirectoryW(W(In() + u"\\" + desktopName).c_str(), nullptr);
    TestSupport::WriteFileBytes(In() + u"\\" + desktopName + u"\\d.txt", "on the desktop");
    const std::u16string chosenFolder = folder.Join(u"containers");
    CreateDirectoryW(W(chosenFolder).c_str(), nullptr);
    const OutputCase cases[] = {
        {"one file, same folder", 1, u"", {u"report.doc"}, In() + u"\\report.doc.lock"},
        {"folder with backslash, same folder", 1, u"", {u"Photos\\"}, In() + u"\\Photos.lock"},
        {"three mixed inputs, same folder", 1, u"", {u"notes.txt", u"Photos", u"report.doc"}, In() + u"\\notes.txt.lock"},
        {"one file, specified folder", 0, chosenFolder, {u"report.doc"}, chosenFolder + u"\\report.doc.lock"},
        {"three mixed inputs, specified folder", 0, chosenFolder, {u"Photos\\", u"notes.txt", u"report.doc"},
         chosenFolder + u"\\Photos.lock"},
        {"folder, empty output setting is the desktop", 0, u"", {desktopName}, desktop + u"\\" + desktopName + u".lock"},
        {"one file, program folder", 3, u"", {u"report.doc"}, folder.Path() + u"\\report.doc.lock"},
        {"folder, program folder", 3, u"", {u"Photos"}, folder.Path() + u"\\Photos.lock"},
        {"three mixed inputs, program folder", 3, u"", {u"notes.txt", u"Photos", u"report.doc"},
         folder.Path() + u"\\notes.txt.lock"},
    };
    // All cases run against one program copy. Each writes its own settings before it starts the
    // program.
    for (const OutputCase& c : cases) {
        CSettings settings;
        settings.EncFileOutputType = c.type;
        settings.EncFileOutputPathW = c.folderSetting;
        Write(settings);
        std::vector<std::u16string> arguments;
        std::vector<std::u16string> names;
        for (const std::u16string& input : c.inputs) {
            // Inputs go in as full paths, with any trailing backslash kept. Worked: "Photos\" goes
            // in with the backslash and still gives Photos.lock.
            arguments.push_back(In() + u"\\" + input);
            // Expected needs the bare name, so "Photos\" becomes "Photos".
            names.push_back(input.back() == u'\\' ? input.substr(0, input.size() - 1) : input);
        }
        ProgramRun run(program.Path(), arguments);
        ASSERT_TRUE(run.Started());
        // A DriverError is reported with the case's name, and the loop goes on with the next case
        // rather than ending the test.
        try {
            // The password and comment hold double quotes and non-ASCII text. Restoring with the
            // same password and reading the comment back checks that both came through whole.
            AnswerNewPassword(run.ProcessId(), u"pa\"ss", u"コメント \"引用\"");
            EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u) << c.name;
        } catch (const DriverError& error) {
            ADD_FAILURE() << c.name << ": " << error.what();
            continue;
        }
        // The container for three mixed inputs is named after the first one given, e.g.
        // notes.txt.lock or Photos.lock.
        ASSERT_TRUE(TestSupport::Exists(c.container)) << c.name << ": " << Platform::ToUtf8(c.container);
        const Tree restored = Restore(c.container, u"pa\"ss");
        EXPECT_EQ(restored, Expected(names)) << c.name << ": " << Utf8(restored) << "/ " << Utf8(Expected(names));
        // The first call, with no buffer, returns the byte count. The second fills a buffer of
        // bytes / 2 UTF-16 units.
        const uint32_t bytes = SLTDLibV2::GetContainerComment(c.container.c_str(), nullptr, 0);
        std::u16string comment(bytes / 2, u'\0');
        SLTDLibV2::GetContainerComment(c.container.c_str(), comment.data(), bytes);
        // Converting comment.c_str() stops at the first null, so any terminator included in the
        // byte count is left out of the comparison.
        EXPECT_EQ(Platform::ToUtf8(comment.c_str()), "コメント \"引用\"") << c.name;
        // Deleting the container keeps the next case with the same expected path from meeting an
        // existing container.
        DeleteFileW(W(c.container).c_str());
    }
}

TEST_F(ProgramJobs, ExistingContainerQuestionYesReplacesNoOpensTheSaveDialog) {
    CSettings settings;
    settings.EncFileOutputType = 1;
    // With these settings the test answers no password dialog, and every container is restored
    // with "stored". So the program is expected to encrypt with the stored password.
    settings.IsOpenPassword = 1;
    settings.IsOpenPasswordUseEnc = 1;
    settings.AppOpenPassword = "stored";
    Write(settings);
    const std::u16string container = In() + u"\\report.doc.lock";
    const std::u16string elsewhere = folder.Join(u"elsewhere.lock");
    const std::u16string question = FormatW(StringId::kContainerExists, {container});

    // Any file at the target path makes the program ask before writing there.
    TestSupport::WriteFileBytes(container, "older");
    {
        ProgramRun run(program.Path(), {In() + u"\\report.doc"});
        ASSERT_TRUE(run.Started());
        try {
            // No leads to the save dialog. The picture shows the question before it is answered.
            EXPECT_EQ(AnswerBox(run.ProcessId(), IDNO, "question_existing_container"), question);
            AnswerSaveDialog(run.ProcessId(), elsewhere);
            EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
        } catch (const DriverError& error) {
            ADD_FAILURE() << error.what();
        }
        // The earlier file must still hold "older", since the container went elsewhere.
        EXPECT_EQ(TestSupport::ReadFileBytes(container), "older");
        EXPECT_EQ(Restore(elsewhere, u"stored"), Expected({u"report.doc"}));
    }
    {
        // The second run meets the same "older" file, which the first run left, and asks the same
        // question.
        ProgramRun run(program.Path(), {In() + u"\\report.doc"});
        ASSERT_TRUE(run.Started());
        try {
            EXPECT_EQ(AnswerBox(run.ProcessId(), IDYES), question);
            EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
        } catch (const DriverError& error) {
            ADD_FAILURE() << error.what();
        }
        // Yes replaced the earlier file with a real container that restores.
        EXPECT_EQ(Restore(container, u"stored"), Expected({u"report.doc"}));
    }
}

TEST_F(ProgramJobs, CancelledPasswordLeavesNothingAtTheProbedPath) {
    CSettings settings;
    settings.EncFileOutputType = 1;
    Write(settings);
    ProgramRun run(program.Path(), {In() + u"\\report.doc"});
    ASSERT_TRUE(run.Started());
    try {
        // Cancel on the new-password dialog must still end the program with exit code 0.
        HWND dialog = WaitForDialogWith(run.ProcessId(), IDC_PASSWORD_CONFIRM, kProgramMilliseconds);
        PostClick(dialog, IDCANCEL);
        EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
    } catch (const DriverError& error) {
        ADD_FAILURE() << error.what();
    }
    // After the cancel, no file may be left at the container's path.
    EXPECT_FALSE(TestSupport::Exists(In() + u"\\report.doc.lock"));
}

TEST_F(ProgramJobs, AskTypeAndAnUnwritableFolderGoThroughTheSaveDialog) {
    // missingFolder is never created, so the output folder setting points nowhere.
    const std::u16string chosen = folder.Join(u"chosen.lock");
    const std::u16string missingFolder = folder.Join(u"no such folder");
    struct Case {
        const char* name;
        int32_t type;
        bool message;
    } cases[] = {{"ask at encryption", 2, false}, {"output folder cannot take a file", 0, true}};
    for (const Case& c : cases) {
        CSettings settings;
        settings.EncFileOutputType = c.type;
        settings.EncFileOutputPathW = missingFolder;
        Write(settings);
        ProgramRun run(program.Path(), {In() + u"\\notes.txt"});
        ASSERT_TRUE(run.Started());
        try {
            if (c.message) {
                const std::u16string target = missingFolder + u"\\notes.txt.lock";
                EXPECT_EQ(AnswerBox(run.ProcessId(), IDOK, "message_output_folder"),
                          FileAccessMessageW(3, target, FileAccessAdvice::kOutput))
                    << c.name;
            }
            // In both cases the save dialog comes before the password dialog.
            AnswerSaveDialog(run.ProcessId(), chosen);
            AnswerNewPassword(run.ProcessId(), u"pw", u"");
            EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u) << c.name;
        } catch (const DriverError& error) {
            ADD_FAILURE() << c.name << ": " << error.what();
            continue;
        }
        EXPECT_EQ(Restore(chosen, u"pw"), Expected({u"notes.txt"})) << c.name;
        // Deleted so the next case cannot pass by a container the previous one left.
        DeleteFileW(W(chosen).c_str());
    }
}

TEST_F(ProgramJobs, LegacyFormatWritesALegacyContainer) {
    CSettings settings;
    // Write keeps 1, so the program writes the legacy format.
    settings.EncodeVertion = 1;
    settings.EncFileOutputType = 1;
    Write(settings);
    ProgramRun run(program.Path(), {In() + u"\\Photos", In() + u"\\notes.txt"});
    ASSERT_TRUE(run.Started());
    try {
        AnswerNewPassword(run.ProcessId(), u"古い\"pw", u"");
        EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
    } catch (const DriverError& error) {
        ADD_FAILURE() << error.what();
    }
    const std::u16string container = In() + u"\\Photos.lock";
    // The legacy engine takes narrow paths, so the container path is converted before probing. 1
    // is the result the test requires.
    ASSERT_EQ(SLTDLibV1::ProbeContainer(SLTDLibV1::AnsiCodePage::FromWide(container).c_str()), 1);
    // The password mixes non-ASCII text and a double quote, and must still open the legacy
    // container.
    EXPECT_EQ(Restore(container, u"古い\"pw"),
              Expected({u"Photos", u"notes.txt"}));
}

// Makes a current container of the named inputs with a password and comment.
bool MakeContainer(const std::u16string& container, const std::vector<std::u16string>& inputs,
                   const std::u16string& options) {
    // Options come before the container path, then each input, all paths quoted. The result is
    // true only when RunJob returns 0.
    std::u16string command = u"a -etAES -ekl16 -ebl16 " + options + u" \"" + container + u"\"";
    for (const auto& input : inputs) command += u" \"" + input + u"\"";
    return SLTDLibV2::RunJob(command.c_str()) == 0;
}

TEST_F(ProgramJobs, DecryptsTwoCurrentAndOneLegacyContainerInOrder) {
    const std::u16string out = folder.Join(u"out");
    CreateDirectoryW(W(out).c_str(), nullptr);
    const std::u16string first = folder.Join(u"first.lock");
    const std::u16string second = folder.Join(u"second.lock");
    const std::u16string legacy = folder.Join(u"legacy.lock");
    ASSERT_TRUE(MakeContainer(first, {In() + u"\\Photos"}, u"-p\"one\" -c\"最初\""));
    ASSERT_TRUE(MakeContainer(second, {In() + u"\\report.doc"}, u"-p\"two\""));
    using SLTDLibV1::AnsiCodePage::FromWide;
    // The legacy container is made by the legacy engine with its own narrow, code-page-converted
    // command, comment and paths.
    ASSERT_EQ(SLTDLibV1::RunJob(("a -p\"three\" -c\"" + FromWide(u"古い") + "\" \"" + FromWide(legacy) + "\" \"" +
                                 FromWide(In() + u"\\notes.txt") + "\"")
                                    .c_str()),
              0);
    CSettings settings;
    settings.DecFileOutputType = 0;
    settings.DecFileOutputPathW = out;
    // The output folder is set in both its wide and narrow forms, to the same folder.
    settings.DecFileOutputPath = FromWide(out);
    // The final check expects the restored items straight under out\, with no folder created for
    // each container.
    settings.AutoCreateFolder = 0;
    Write(settings);

    // The arguments give the legacy container first. The prompts are still answered for first,
    // then second, then legacy.
    ProgramRun run(program.Path(), {legacy, first, second});
    ASSERT_TRUE(run.Started());
    const DWORD process = run.ProcessId();
    // Shows the comment, gives a wrong password and expects the wrong-password box, then gives the
    // right one. The dialog stays open after the wrong password, so the same window is used for
    // the retry.
    auto unlock = [&](const std::u16string& comment, const std::u16string& password) {
        HWND dialog = WaitForDialogWith(process, IDC_UNLOCK_PASSWORD, kProgramMilliseconds);
        PostClick(dialog, IDC_COMMENT_BUTTON);
        EXPECT_EQ(Platform::ToUtf8(AnswerBox(process)), Platform::ToUtf8(comment));
        SetItemText(dialog, IDC_UNLOCK_PASSWORD, u"wrong");
        PostClick(dialog, IDOK);
        EXPECT_EQ(AnswerBox(process), LoadResourceStringW(StringId::kWrongPassword));
        SetItemText(dialog, IDC_UNLOCK_PASSWORD, password);
        PostClick(dialog, IDOK);
        WaitUntilGone(dialog);
    };
    try {
        unlock(u"最初", u"one");
        // A container made without -c shows the kNoComment string as its comment.
        unlock(LoadResourceStringW(StringId::kNoComment), u"two");
        // The first job has finished before the second prompt was answered.
        EXPECT_TRUE(TestSupport::Exists(out + u"\\Photos\\海.jpg"));
        unlock(u"古い", u"three");
        EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
    } catch (const DriverError& error) {
        ADD_FAILURE() << error.what();
    }
    // All three containers' contents must be in out\, each exactly as its input.
    EXPECT_EQ(TreeOf(out), Expected({u"Photos", u"report.doc", u"notes.txt"}));
    // Times come back as they were.
    WIN32_FILE_ATTRIBUTE_DATA original{}, restored{};
    ASSERT_TRUE(GetFileAttributesExW(W(In() + u"\\report.doc").c_str(), GetFileExInfoStandard, &original));
    ASSERT_TRUE(GetFileAttributesExW(W(out + u"\\report.doc").c_str(), GetFileExInfoStandard, &restored));
    // CompareFileTime returns 0 only when the two times are equal.
    EXPECT_EQ(CompareFileTime(&original.ftLastWriteTime, &restored.ftLastWriteTime), 0);
}

// The trial a user on Windows would make: drop a folder on the program, get a container
// beside it, open the container with the program, get the folder back.
TEST_F(ProgramJobs, AFolderDroppedOnTheProgramComesBackWhenItsContainerIsOpened) {
    CSettings settings;
    settings.EncFileOutputType = 1;
    settings.DecFileOutputType = 1;
    Write(settings);
    const std::u16string photos = In() + u"\\Photos";
    {
        ProgramRun run(program.Path(), {photos});
        ASSERT_TRUE(run.Started());
        try {
            HWND dialog = WaitForDialogWith(run.ProcessId(), IDC_PASSWORD_CONFIRM, kProgramMilliseconds);
            SetItemText(dialog, IDC_PASSWORD, u"海辺");
            SetItemText(dialog, IDC_PASSWORD_CONFIRM, u"海辺");
            SetItemText(dialog, IDC_COMMENT_EDIT, u"2024年の写真");
            EXPECT_TRUE(SaveWindowPicture(dialog, "trial_1_new_password"));
            PostClick(dialog, IDOK);
            EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
        } catch (const DriverError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    const std::u16string container = In() + u"\\Photos.lock";
    ASSERT_TRUE(TestSupport::Exists(container));
    // The original tree is taken before it is moved. Expected is computed again after the restore,
    // from the restored in\Photos.
    const Tree original = Expected({u"Photos"});
    // The user puts the original away before opening the container.
    ASSERT_TRUE(MoveFileW(W(photos).c_str(), W(In() + u"\\Photos (original)").c_str()));
    {
        ProgramRun run(program.Path(), {container});
        ASSERT_TRUE(run.Started());
        try {
            HWND dialog = WaitForDialogWith(run.ProcessId(), IDC_UNLOCK_PASSWORD, kProgramMilliseconds);
            SetItemText(dialog, IDC_UNLOCK_PASSWORD, u"海辺");
            EXPECT_TRUE(SaveWindowPicture(dialog, "trial_2_unlock"));
            PostClick(dialog, IDOK);
            EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
        } catch (const DriverError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    // Equal trees mean the restore rebuilt in\Photos under the same name, with every file and
    // folder as before.
    EXPECT_EQ(Expected({u"Photos"}), original);
}

// A user's first start: no settings file, the settings window chooses an output folder on the
// encryption page, and the next file given to the program is encrypted into that folder.
TEST_F(ProgramJobs, AnOutputFolderChosenInTheSettingsWindowTakesTheNextContainer) {
    const std::u16string settingsPath = folder.Join(u"Vaultrix2.dat");
    const std::u16string chosen = folder.Join(u"暗号化した書類");
    ASSERT_TRUE(CreateDirectoryW(W(chosen).c_str(), nullptr));
    // No settings file yet, so the program starts with no arguments into its settings window.
    ASSERT_FALSE(TestSupport::Exists(settingsPath));
    {
        ProgramRun run(program.Path(), {});
        ASSERT_TRUE(run.Started());
        try {
            HWND sheet = WaitForDialogWith(run.ProcessId(), kSheetTabs, kProgramMilliseconds);
            HWND page = ShowPage(sheet, CUtilitySheet::kEncryptionPage);
            ASSERT_NE(page, nullptr);
            // Without a settings file the folder field starts disabled. Pressing the given-folder
            // choice must enable it, which WaitFor waits for.
            ASSERT_FALSE(IsEnabled(page, IDC_FOLDER_EDIT)) << "without a settings file the program folder is chosen";
            PressButton(page, IDC_GIVEN_FOLDER);
            WaitFor([&] { return IsEnabled(page, IDC_FOLDER_EDIT) ? page : nullptr; }, "the folder field to open");
            SetItemText(page, IDC_FOLDER_EDIT, chosen);
            // The end of the long temporary path, with the folder's own name, is what the picture shows.
            HWND edit = GetDlgItem(page, IDC_FOLDER_EDIT);
            SendMessageW(edit, EM_SETSEL, chosen.size(), chosen.size());
            SendMessageW(edit, EM_SCROLLCARET, 0, 0);
            EXPECT_TRUE(SaveWindowPicture(sheet, "walkthrough_1_settings"));
            PostClick(sheet, IDOK);
            EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
        } catch (const DriverError& error) {
            // FAIL ends the test here, because the rest depends on the settings this run should
            // save.
            FAIL() << error.what();
        }
    }
    ASSERT_TRUE(TestSupport::Exists(settingsPath));
    CSettings saved;
    SettingsFile::Load(settingsPath, saved);
    // The saved file must hold the folder choice and the chosen path. The paths are compared as
    // UTF-8 so a mismatch prints readably.
    EXPECT_EQ(saved.EncFileOutputType, CSettings::kOutputFolder);
    EXPECT_EQ(Platform::ToUtf8(saved.EncFileOutputPathW), Platform::ToUtf8(chosen));

    {
        ProgramRun run(program.Path(), {In() + u"\\report.doc"});
        ASSERT_TRUE(run.Started());
        try {
            AnswerNewPassword(run.ProcessId(), u"書類pw", u"", "walkthrough_2_password");
            EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
        } catch (const DriverError& error) {
            FAIL() << error.what();
        }
    }
    const std::u16string container = chosen + u"\\report.doc.lock";
    ASSERT_TRUE(TestSupport::Exists(container)) << Platform::ToUtf8(container);
    // Neither the input's folder nor folder.Path() may hold a container, so only the chosen folder
    // can have received it.
    EXPECT_FALSE(TestSupport::Exists(In() + u"\\report.doc.lock")) << "the container was written beside its input";
    EXPECT_FALSE(TestSupport::Exists(folder.Join(u"report.doc.lock"))) << "the container went to the default folder";
    EXPECT_EQ(Restore(container, u"書類pw"), Expected({u"report.doc"}));
}

TEST_F(ProgramJobs, AContainerWithoutPasswordSlotShowsString171) {
    const std::u16string machine = folder.Join(u"machine.lock");
    // The container is made with -u and no -p. Opening it must show only the kNoPasswordSlot box,
    // and the program must then exit with 0.
    ASSERT_TRUE(MakeContainer(machine, {In() + u"\\notes.txt"}, u"-u00112233445566778899AABBCCDDEEFF"));
    ProgramRun run(program.Path(), {machine});
    ASSERT_TRUE(run.Started());
    try {
        EXPECT_EQ(AnswerBox(run.ProcessId()), LoadResourceStringW(StringId::kNoPasswordSlot));
        EXPECT_EQ(run.WaitForExit(kProgramMilliseconds), 0u);
    } catch (const DriverError& error) {
        ADD_FAILURE() << error.what();
    }
}

}  // namespace
