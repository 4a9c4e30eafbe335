// The encryption job as composed from the inputs and settings: container names, the
// container path by output type with its question, probe and save dialog, the password
// source and the exact command string, for the wide and the ANSI builder alike.
#include <gtest/gtest.h>

#include "app/job_path.h"
#include "app/job_text.h"
#include "platform/utf.h"
#include "job_fakes.h"

namespace {

using JobFakes::FakeEncryptEnvironment;
using JobFakes::Narrow;
using JobFakes::Wide;

// The fake prefixes "ask: ", and the question text wraps the container path in quotes between
// these two halves.
const std::u16string kExistsQuestion1 = u"ask: '";
const std::u16string kExistsQuestion2 = u"'は既に存在します。\n上書きしますか？";

struct NameCase {
    std::u16string input;
    std::u16string expected;
};

// The name is the last non-empty component plus ".lock". A trailing separator is skipped and '/'
// also separates. A bare drive gives its letter ("C:\" → "C.lock"), a share root gives the share
// name, and a leading dot is kept.
TEST(ContainerFileName, TakesNameAndExtensionOfTheLastComponent) {
    const NameCase cases[] = {
        {u"C:\\data\\report.doc", u"report.doc.lock"},
        {u"C:\\Photos", u"Photos.lock"},
        {u"C:\\Photos\\", u"Photos.lock"},
        {u"C:/mixed/slash.txt", u"slash.txt.lock"},
        {u"relative.txt", u"relative.txt.lock"},
        {u"C:\\", u"C.lock"},
        {u"E:", u"E.lock"},
        {u"\\\\server\\share\\", u"share.lock"},
        {u"C:\\a\\.hidden", u".hidden.lock"},
        {u"C:\\表\\ソ.txt", u"ソ.txt.lock"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(JobPath<char16_t>::ContainerFileName(c.input), c.expected) << Platform::ToUtf8(c.input);
        EXPECT_EQ(JobPath<char>::ContainerFileName(Narrow<char>(c.input)), Narrow<char>(c.expected));
    }
}

// Each of these 8-bit paths has a double-byte character whose second byte is 0x5C. Splitting on
// that byte would cut the character in half.
TEST(ContainerFileName, AnsiTrailByteBackslashIsNoSeparator) {
    // "表" and "ソ" end in the byte 0x5C in code page 932.
    ASSERT_EQ(Narrow<char>(u"表"), "\x95\x5C");
    EXPECT_EQ(JobPath<char>::ContainerFileName("C:\\dir\\\x95\x5C"), "\x95\x5C.lock");
    // Here the character is followed by a real backslash, which is skipped like any trailing
    // separator.
    EXPECT_EQ(JobPath<char>::ContainerFileName("C:\\dir\\\x83\x5C\\"), "\x83\x5C.lock");
    // FolderPart stops after the real backslash that follows the character, not inside it.
    EXPECT_EQ(JobPath<char>::FolderPart("C:\\\x95\x5C\\a.lock"), "C:\\\x95\x5C\\");
}

// `replace` answers the overwrite question, `save` scripts the save dialog (empty cancels), and an
// empty `expected` means no path.
struct PathCase {
    const char* name;
    int32_t type;
    std::u16string folderSetting;
    std::u16string firstInput;
    std::vector<std::u16string> existing;
    uint32_t probeError;  // for the paths probed in the log
    bool replace;
    std::optional<std::u16string> save;
    std::optional<std::u16string> expected;
    std::vector<std::u16string> log;  // "*" in an entry stands for the system's error text
};

// Masking the actual log lets the expected lines carry "*" in place of the platform's error
// wording.
std::vector<std::u16string> Masked(std::vector<std::u16string> log) {
    for (std::u16string& line : log) line = JobFakes::MaskSystemText(line);
    return log;
}

// Only the output-path field of the builder's own width is filled. A builder reading the other
// field would see it empty and fall back to the desktop, which fails the case.
template <class Char>
void RunPathCase(const PathCase& c) {
    FakeEncryptEnvironment<Char> environment;
    CSettings settings;
    settings.EncFileOutputType = c.type;
    if constexpr (sizeof(Char) == 1) {
        settings.EncFileOutputPath = Narrow<char>(c.folderSetting);
    } else {
        settings.EncFileOutputPathW = c.folderSetting;
    }
    for (const std::u16string& path : c.existing) environment.existing.insert(Narrow<Char>(path));
    environment.replaceAnswer = c.replace;
    if (c.save) environment.saveAnswer = Narrow<Char>(*c.save);
    const std::basic_string<Char> firstInput = Narrow<Char>(c.firstInput);
    // Every "probe P" line in the expected log makes P fail with `probeError`; substr(6) drops the
    // six-character "probe " prefix.
    if (c.probeError != 0) {
        // The probe fails for every path the case's log probes.
        for (const std::u16string& line : c.log) {
            if (line.rfind(u"probe ", 0) == 0) environment.probeErrors[Narrow<Char>(line.substr(6))] = c.probeError;
        }
    }
    const auto result = ChooseContainerPath<Char>(settings, firstInput, environment);
    ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.name;
    if (result) {
        EXPECT_EQ(Wide(*result), *c.expected) << c.name;
    }
    EXPECT_EQ(Masked(environment.log), c.log) << c.name << " (width " << sizeof(Char) << ")";
}

// With type 0 a new path is checked for existence and then probed. An existing path asks the
// question instead: Yes returns it unprobed, and No opens the save dialog proposing the documents
// folder plus the name. A probe error shows the masked message and then opens the same dialog.
// Type 1 puts a folder input's container beside it, but keeps drive and share roots inside
// themselves. Type 2 asks only the save dialog and checks nothing. Types 4 and -1 log nothing and
// return nothing.
TEST(ChooseContainerPath, FollowsOutputTypeQuestionProbeAndSaveDialog) {
    const std::u16string ask = kExistsQuestion1 + u"E:\\Out\\report.doc.lock" + kExistsQuestion2;
    // The access message is the path heading, the framed system text and the advice to choose the
    // output again.
    const std::u16string accessDenied = u"info: E:\\Out\\report.doc.lock\nファイルアクセス時にエラーが発生しました。（*）\n出力先を指定しなおしてください。";
    const PathCase cases[] = {
        {"folder setting, new path", 0, u"E:\\Out", u"C:\\data\\report.doc", {}, 0, true, {},
         u"E:\\Out\\report.doc.lock", {u"exists? E:\\Out\\report.doc.lock", u"probe E:\\Out\\report.doc.lock"}},
        {"folder setting with backslash", 0, u"E:\\Out\\", u"C:\\data\\report.doc", {}, 0, true, {},
         u"E:\\Out\\report.doc.lock", {u"exists? E:\\Out\\report.doc.lock", u"probe E:\\Out\\report.doc.lock"}},
        {"empty folder setting is the desktop", 0, u"", u"C:\\Photos\\", {}, 0, true, {},
         u"D:\\Desktop\\Photos.lock", {u"exists? D:\\Desktop\\Photos.lock", u"probe D:\\Desktop\\Photos.lock"}},
        {"existing path, Yes", 0, u"E:\\Out", u"C:\\data\\report.doc", {u"E:\\Out\\report.doc.lock"}, 0, true, {},
         u"E:\\Out\\report.doc.lock", {u"exists? E:\\Out\\report.doc.lock", ask}},
        {"existing path, No, saved elsewhere", 0, u"E:\\Out", u"C:\\data\\report.doc", {u"E:\\Out\\report.doc.lock"},
         0, false, u"F:\\x.lock", u"F:\\x.lock",
         {u"exists? E:\\Out\\report.doc.lock", ask, u"save: D:\\Documents\\report.doc.lock"}},
        {"existing path, No, save cancelled", 0, u"E:\\Out", u"C:\\data\\report.doc", {u"E:\\Out\\report.doc.lock"},
         0, false, {}, {}, {u"exists? E:\\Out\\report.doc.lock", ask, u"save: D:\\Documents\\report.doc.lock"}},
        {"unwritable folder: message, then save dialog", 0, u"E:\\Out", u"C:\\data\\report.doc", {}, 5, true,
         u"F:\\y.lock", u"F:\\y.lock",
         {u"exists? E:\\Out\\report.doc.lock", u"probe E:\\Out\\report.doc.lock", accessDenied,
          u"save: D:\\Documents\\report.doc.lock"}},
        {"same folder, file", 1, u"", u"C:\\data\\report.doc", {}, 0, true, {}, u"C:\\data\\report.doc.lock",
         {u"exists? C:\\data\\report.doc.lock", u"probe C:\\data\\report.doc.lock"}},
        {"same folder, folder with backslash lands beside it", 1, u"", u"C:\\Photos\\", {}, 0, true, {},
         u"C:\\Photos.lock", {u"exists? C:\\Photos.lock", u"probe C:\\Photos.lock"}},
        {"same folder, drive root keeps its container in the root", 1, u"", u"C:\\", {}, 0, true, {},
         u"C:\\C.lock", {u"exists? C:\\C.lock", u"probe C:\\C.lock"}},
        {"same folder, share root keeps its container in the share", 1, u"", u"\\\\srv\\data\\", {}, 0, true, {},
         u"\\\\srv\\data\\data.lock", {u"exists? \\\\srv\\data\\data.lock", u"probe \\\\srv\\data\\data.lock"}},
        {"same folder, folder on a share", 1, u"", u"\\\\srv\\data\\Photos\\", {}, 0, true, {},
         u"\\\\srv\\data\\Photos.lock", {u"exists? \\\\srv\\data\\Photos.lock", u"probe \\\\srv\\data\\Photos.lock"}},
        {"ask: the save dialog decides alone", 2, u"E:\\Out", u"C:\\data\\report.doc", {u"F:\\z.lock"}, 0, true,
         u"F:\\z.lock", u"F:\\z.lock", {u"save: D:\\Documents\\report.doc.lock"}},
        {"ask, cancelled", 2, u"", u"C:\\data\\report.doc", {}, 0, true, {}, {},
         {u"save: D:\\Documents\\report.doc.lock"}},
        {"program folder", 3, u"E:\\Out", u"C:\\data\\report.doc", {}, 0, true, {}, u"P:\\Program\\report.doc.lock",
         {u"exists? P:\\Program\\report.doc.lock", u"probe P:\\Program\\report.doc.lock"}},
        {"unknown type", 4, u"", u"C:\\data\\report.doc", {}, 0, true, u"F:\\never.lock", {}, {}},
        {"negative type", -1, u"", u"C:\\data\\report.doc", {}, 0, true, u"F:\\never.lock", {}, {}},
    };
    for (const PathCase& c : cases) {
        RunPathCase<char16_t>(c);
        RunPathCase<char>(c);
    }
}

struct CommandCase {
    const char* name;
    std::u16string password;
    std::u16string comment;
    std::vector<std::u16string> inputs;
    std::u16string expected;
};

// The fixed prefix is followed by -p, then -c only when the comment is non-empty, then the quoted
// container and each quoted input. Quotes are not doubled here, and "C:\b c\" keeps its trailing
// backslash inside the quotes.
TEST(ComposeEncryptCommand, WritesTheExactString) {
    const CommandCase cases[] = {
        {"one input, no comment", u"pw", u"", {u"C:\\data\\report.doc"},
         u"a -etAES -ekl16 -ebl16 -p\"pw\" \"C:\\out.lock\" \"C:\\data\\report.doc\""},
        {"comment and three inputs", u"秘密", u"メモ", {u"C:\\a", u"C:\\b c\\", u"D:\\d.txt"},
         u"a -etAES -ekl16 -ebl16 -p\"秘密\" -c\"メモ\" \"C:\\out.lock\" \"C:\\a\" \"C:\\b c\\\" \"D:\\d.txt\""},
        {"doubled quotes arrive as given", u"a\"\"b", u"say \"\"hi\"\"", {u"x"},
         u"a -etAES -ekl16 -ebl16 -p\"a\"\"b\" -c\"say \"\"hi\"\"\" \"C:\\out.lock\" \"x\""},
    };
    // The 8-bit inputs are converted one by one, and the expected wide string is converted as a
    // whole, so the two widths must agree byte for byte.
    for (const CommandCase& c : cases) {
        std::vector<std::string> ansiInputs;
        for (const auto& input : c.inputs) ansiInputs.push_back(Narrow<char>(input));
        EXPECT_EQ(ComposeEncryptCommand<char16_t>(c.password, c.comment, u"C:\\out.lock", c.inputs), c.expected) << c.name;
        EXPECT_EQ(ComposeEncryptCommand<char>(Narrow<char>(c.password), Narrow<char>(c.comment), "C:\\out.lock", ansiInputs),
                  Narrow<char>(c.expected))
            << c.name;
    }
}

// Each quote becomes two, so a"b""c gives a""b""""c.
TEST(DoubleQuotes, DoublesEveryQuote) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"", u""}, {u"plain", u"plain"}, {u"\"", u"\"\""}, {u"a\"b\"\"c", u"a\"\"b\"\"\"\"c"}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(DoubleQuotes<char16_t>(text), expected);
}

// `storedPassword` holds raw code-page bytes in both widths. `dialog` scripts the new-password
// answer, and an empty value cancels.
struct JobCase {
    const char* name;
    int32_t isOpenPassword;
    int32_t useForEncryption;
    std::string storedPassword;  // 8-bit, code page 932
    std::optional<NewPassword<char16_t>> dialog;
    std::vector<std::u16string> inputs;
    std::vector<std::u16string> log;
};

// The settings comment contains a quote, so the stored-password case shows it doubled. Cases using
// the dialog get the dialog's comment instead.
template <class Char>
void RunJobCase(const JobCase& c) {
    FakeEncryptEnvironment<Char> environment;
    CSettings settings;
    settings.EncFileOutputType = CSettings::kOutputFolder;
    settings.EncFileOutputPathW = u"E:\\Out";
    settings.EncFileOutputPath = "E:\\Out";
    settings.IsOpenPassword = c.isOpenPassword;
    settings.IsOpenPasswordUseEnc = c.useForEncryption;
    settings.AppOpenPassword = c.storedPassword;
    settings.CommentW = u"保存\"メモ";
    settings.Comment = Narrow<char>(settings.CommentW);
    if (c.dialog) environment.passwordAnswer = NewPassword<Char>{Narrow<Char>(c.dialog->password), Narrow<Char>(c.dialog->comment)};
    std::vector<std::basic_string<Char>> inputs;
    for (const auto& input : c.inputs) inputs.push_back(Narrow<Char>(input));
    RunEncryptJob<Char>(inputs, settings, environment);
    EXPECT_EQ(environment.log, c.log) << c.name << " (width " << sizeof(Char) << ")";
}

// The path is checked and probed before the password is asked. The stored password is used without
// a dialog only when both flags are 1, and it then brings the settings comment along. A dialog
// comment that is empty writes no -c. Without inputs the job logs nothing at all, not even the
// password prompt.
TEST(RunEncryptJob, TakesPasswordFromSettingsOrDialogAndRunsOnce) {
    const std::u16string lookups[] = {u"exists? E:\\Out\\a.txt.lock", u"probe E:\\Out\\a.txt.lock"};
    const JobCase cases[] = {
        {"dialog password and comment", 0, 0, "", NewPassword<char16_t>{u"p\"w", u"c\"x"}, {u"C:\\a.txt"},
         {lookups[0], lookups[1], u"password",
          u"run: a -etAES -ekl16 -ebl16 -p\"p\"\"w\" -c\"c\"\"x\" \"E:\\Out\\a.txt.lock\" \"C:\\a.txt\""}},
        {"dialog cancelled: nothing runs", 0, 0, "", {}, {u"C:\\a.txt"}, {lookups[0], lookups[1], u"password"}},
        {"stored password used for encryption", 1, 1, "\x88\xC3\x8D\x86", {}, {u"C:\\a.txt", u"C:\\b"},
         {lookups[0], lookups[1],
          u"run: a -etAES -ekl16 -ebl16 -p\"暗号\" -c\"保存\"\"メモ\" \"E:\\Out\\a.txt.lock\" \"C:\\a.txt\" \"C:\\b\""}},
        {"stored password not meant for encryption", 1, 0, "stored", NewPassword<char16_t>{u"x", u""}, {u"C:\\a.txt"},
         {lookups[0], lookups[1], u"password", u"run: a -etAES -ekl16 -ebl16 -p\"x\" \"E:\\Out\\a.txt.lock\" \"C:\\a.txt\""}},
        {"application password off", 0, 1, "stored", NewPassword<char16_t>{u"y", u""}, {u"C:\\a.txt"},
         {lookups[0], lookups[1], u"password", u"run: a -etAES -ekl16 -ebl16 -p\"y\" \"E:\\Out\\a.txt.lock\" \"C:\\a.txt\""}},
        {"no inputs: nothing to name a container after", 0, 0, "", NewPassword<char16_t>{u"x", u""}, {}, {}},
    };
    for (const JobCase& c : cases) {
        RunJobCase<char16_t>(c);
        RunJobCase<char>(c);
    }
}

}  // namespace
