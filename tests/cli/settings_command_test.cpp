// vaultrix settings: showing the defaults of a missing file, setting keys and reading them
// back (through the tool and through the settings file itself), and refused assignments.
#include "cli/cli_fixture.h"
#include "platform/utf.h"
#include "settings/settings_file.h"
#include "settings/settings_schema.h"

namespace CliTest {
namespace {

class SettingsCommandTest : public CliFixture {
protected:
    // The settings file lives in the test's folder, so no test touches a shared settings file.
    std::u16string File() const { return Arg(At("Vaultrix2.dat")); }

    // Takes `args` by value, so prepending "settings --file <path>" leaves the caller's vector
    // alone.
    ProcessResult Settings(std::vector<std::u16string> args) {
        args.insert(args.begin(), {u"settings", u"--file", File()});
        return Vaultrix(args);
    }

    // The value a "Key=Value" listing gives for a key; fails the test when the key is missing.
    static std::string ValueOf(const std::string& listing, const std::string& key) {
        // The trailing "=" keeps key "Comment" from matching "CommentW=". A key at the very start
        // of the listing is taken at 0; otherwise the last "\nKey=" is used.
        const std::string start = key + "=";
        size_t at = listing.rfind("\n" + start);
        at = listing.starts_with(start) ? 0 : (at == std::string::npos ? at : at + 1);
        if (at == std::string::npos) {
            ADD_FAILURE() << key << " is not listed:\n" << listing;
            return {};
        }
        // For "A=1\nB=2\n" and key "B", `at` is 4 and `end` is 7, so the value is substr(6, 1) =
        // "2". Without a final newline, `end` is npos and the rest of the listing is taken.
        const size_t end = listing.find('\n', at);
        return listing.substr(at + start.size(), end - at - start.size());
    }
};

TEST_F(SettingsCommandTest, AMissingFileShowsTheDefaultsAndStaysMissing) {
    // Both the bare command and "show" must print the defaults.
    for (const auto& args : {std::vector<std::u16string>{}, std::vector<std::u16string>{u"show"}}) {
        ProcessResult shown = Settings(args);
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_NE(shown.err.find("Vaultrix2.dat does not exist; these are the defaults"), std::string::npos) << shown.err;
        // Every key once, in the file's order, with its default (texts are empty).
        std::string expected;
        // The expected listing is built from the schema itself, so the test follows the schema's
        // key order and defaults.
        for (const SettingsSchema::SettingsKey& key : SettingsSchema::Keys()) {
            expected += std::string(key.name) + "=";
            if (key.kind == SettingsSchema::KeyKind::kInteger) expected += std::to_string(key.defaultValue);
            expected += "\n";
        }
        EXPECT_EQ(shown.out, expected);
    }
    // Showing the defaults must not create the file.
    EXPECT_FALSE(fs::exists(At("Vaultrix2.dat")));
}

TEST_F(SettingsCommandTest, SetValuesReadBackThroughTheToolAndTheFile) {
    const std::u16string comment = u"\u65E5\u672C\u8A9E\u306E\u30B3\u30E1\u30F3\u30C8";  // 日本語のコメント
    const std::u16string folder = u"C:\\\u8868\\out";  // C:\表\out
    // The value is split only at the first "=", so it keeps "=b==c". The lower-case
    // "encodevertion" is shown back as "EncodeVertion", and a negative KeySize is accepted.
    ProcessResult set = Settings({u"set", u"AppOpenPassword=a=b==c", u"IsOpenPassword=1", u"CommentW=" + comment,
                                  u"encodevertion=1", u"DecFileOutputPathW=" + folder,
                                  u"EncFileOutputPathW=C:\\caf\u00E9", u"SuperscriptionConfirm=0", u"KeySize=-7"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "");

    ProcessResult shown = Settings({u"show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    const struct {
        const char* key;
        std::string value;
    } expected[] = {
        {"AppOpenPassword", "a=b==c"},
        {"IsOpenPassword", "1"},
        {"CommentW", Platform::ToUtf8(comment)},
        {"Comment", Platform::ToUtf8(comment)},  // its code page twin, shown as text
        {"EncodeVertion", "1"},
        {"DecFileOutputPathW", Platform::ToUtf8(folder)},
        {"DecFileOutputPath", Platform::ToUtf8(folder)},
        {"EncFileOutputPathW", "C:\\caf\xC3\xA9"},
        {"EncFileOutputPath", ""},  // no code page form: no twin
        {"SuperscriptionConfirm", "0"},
        {"KeySize", "-7"},
        {"AutoCreateFolder", "1"},  // untouched
    };
    for (const auto& e : expected) EXPECT_EQ(ValueOf(shown.out, e.key), e.value) << e.key;

    // The file itself, read by the settings store: ANSI fields hold code page 932 bytes.
    CSettings loaded;
    // Reads the written file directly, bypassing the tool, to check what was actually stored.
    SettingsFile::Load(File(), loaded);
    EXPECT_EQ(loaded.AppOpenPassword, "a=b==c");
    EXPECT_EQ(loaded.CommentW, comment);
    EXPECT_EQ(loaded.Comment, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x52\x83\x81\x83\x93\x83\x67");
    EXPECT_EQ(loaded.DecFileOutputPath, "C:\\\x95\x5C\\out");
    EXPECT_EQ(loaded.EncFileOutputPath, "");
    EXPECT_EQ(loaded.EncodeVertion, 1);
    EXPECT_EQ(loaded.KeySize, -7);

    // A later set keeps what it does not name.
    ProcessResult again = Settings({u"set", u"Comment=plain"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    ProcessResult after = Settings({});
    EXPECT_EQ(ValueOf(after.out, "Comment"), "plain");
    EXPECT_EQ(ValueOf(after.out, "CommentW"), "plain");
    EXPECT_EQ(ValueOf(after.out, "AppOpenPassword"), "a=b==c");
    EXPECT_EQ(ValueOf(after.out, "DecFileOutputPathW"), Platform::ToUtf8(folder));
}

TEST_F(SettingsCommandTest, RefusedAssignmentsAreUsageErrorsAndWriteNothing) {
    ProcessResult first = Settings({u"set", u"EncodeVertion=2"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string before = ReadFile(At("Vaultrix2.dat"));
    ASSERT_FALSE(before.empty());
    // Each refused case below must leave exactly these bytes in place.
    EXPECT_EQ(before.size() % 16, 0u);

    const struct {
        const char* name;
        std::vector<std::u16string> args;
        const char* message;
    } cases[] = {
        {"output type beyond 3", {u"set", u"EncFileOutputType=4"}, "EncFileOutputType takes a whole number from 0 to 3, not '4'"},
        {"flag 2", {u"set", u"AutoCreateFolder=2"}, "AutoCreateFolder takes a whole number from 0 to 1"},
        {"letters", {u"set", u"KeySize=16k"}, "KeySize takes a whole number, not '16k'"},
        {"empty number", {u"set", u"BlockSize="}, "BlockSize takes a whole number"},
        {"beyond 32 bits", {u"set", u"EncType=2147483648"}, "EncType takes a whole number"},
        {"unknown key", {u"set", u"Colour=blue"}, "unknown settings key 'Colour'"},
        {"no equals sign", {u"set", u"EncType"}, "'EncType' is not KEY=VALUE"},
        {"no key", {u"set", u"=1"}, "'=1' is not KEY=VALUE"},
        {"ANSI key outside the code page", {u"set", u"Comment=\u00E9t\u00E9"}, "set CommentW instead"},
        {"a line break", {u"set", u"CommentW=two\nlines"}, "CommentW: the value contains a line break"},
        {"a password too long", {u"set", u"AppOpenPassword=" + std::u16string(64, u'x')}, "at most 63 characters"},
        {"password switched on without one", {u"set", u"IsOpenPassword=1"}, "IsOpenPassword=1 needs a non-empty AppOpenPassword"},
        {"a good key before a bad one", {u"set", u"EncodeVertion=1", u"DoubleClickDec=x"}, "DoubleClickDec takes"},
        {"set without assignments", {u"set"}, "set needs at least one KEY=VALUE"},
        {"unknown action", {u"reset"}, "give 'show', or 'set'"},
    };
    // Without terminals only the first three rows run.
    const size_t rows = TerminalsSupported() ? std::size(cases) : 3;  // a subset under Wine
    for (size_t row = 0; row < rows; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.name);
        ProcessResult result = Settings(c.args);
        // Every refusal exits with 2. The "good key before a bad one" row shows nothing is applied
        // when any assignment fails, which the final check on EncodeVertion confirms.
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(At("Vaultrix2.dat")), before);
    }
    ProcessResult shown = Settings({u"show"});
    EXPECT_EQ(ValueOf(shown.out, "EncodeVertion"), "2");
}

TEST_F(SettingsCommandTest, AFileThatIsNoSettingsFileIsRefused) {
    if (SkipUnderWine()) GTEST_SKIP() << "covered by the native run";
    // 64 bytes of 'z' are not a settings file: show fails with 4, and set fails too without
    // overwriting those bytes.
    WriteFile("Vaultrix2.dat", std::string(64, 'z'));
    ProcessResult shown = Settings({});
    EXPECT_EQ(shown.exitCode, 4) << shown.err;
    EXPECT_NE(shown.err.find("Vaultrix2.dat: not a Vaultrix2 settings file"), std::string::npos) << shown.err;
    ProcessResult set = Settings({u"set", u"EncodeVertion=1"});
    EXPECT_EQ(set.exitCode, 4) << set.err;
    EXPECT_EQ(ReadFile(At("Vaultrix2.dat")), std::string(64, 'z'));
}

}  // namespace
}  // namespace CliTest
