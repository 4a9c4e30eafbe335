// The legacy job command: grammar, options, validation, and character-wise tokenizing of
// code page 932 text.
#include <gtest/gtest.h>

#include "legacy/legacy_job_command.h"

namespace {

using SLTDLibV1::CLegacyJobRecord;
using namespace SLTDLibV1::LegacyCommand;

struct Expected {
    int32_t command = kNone;
    std::string firstPath, password, comment, outputFolder;
    std::vector<std::string> inputs;
    bool ask = true, overwriteAll = false, folder = true, folderPlus = false;
};

TEST(LegacyJobCommand, ParsesValidCommands) {
    const struct {
        std::string command;
        Expected expected;
    } cases[] = {
        {"A -p\"pw\" \"out.lock\" \"in\"", {kEncrypt, "out.lock", "pw", "", "", {"in"}}},
        {"a -etAES -ecmcbc -ekl16 -ebl16 -c\"note\" -p\"pw\" \"o.lock\" \"x\" \"y\"",
         {kEncrypt, "o.lock", "pw", "note", "", {"x", "y"}}},
        // No password is needed by the grammar.
        {"A o.lock in", {kEncrypt, "o.lock", "", "", "", {"in"}}},
        // 表 and ソ end in 0x5C; a doubled quote in a password is one quote.
        {"A -p\"a\"\"b\" \"\x95\x5C.lock\" \"d\\\x83\x5C\"", {kEncrypt, "\x95\x5C.lock", "a\"b", "", "", {"d\\\x83\x5C"}}},
        {"A \"c:\\out.lock\" \"c:\\dir\\\"", {kEncrypt, "c:\\out.lock", "", "", "", {"c:\\dir\\"}}},
        {"E -p\"pw\" -edir\"out\" -ao0 -edo1 \"c.lock\"", {kExtract, "c.lock", "pw", "", "out", {}, true, false, true, false}},
        {"e -edir\"out\" -ao1 -edo0 c.lock", {kExtract, "c.lock", "", "", "out", {}, false, false, false, false}},
        {"E -edir\"out\" -ao2 -edo2 c.lock", {kExtract, "c.lock", "", "", "out", {}, true, true, true, true}},
        // -edir never changes the folder flags, whichever comes first.
        {"E -edo2 -edir\"o\" c.lock", {kExtract, "c.lock", "", "", "o", {}, true, false, true, true}},
        {"E -edir\"\x95\x5C\" \"\x83\x5C.lock\"", {kExtract, "\x83\x5C.lock", "", "", "\x95\x5C", {}}},
    };
    for (const auto& c : cases) {
        CLegacyJobRecord job;
        ASSERT_TRUE(job.Parse(c.command)) << c.command;
        const Expected& e = c.expected;
        EXPECT_EQ(job.m_command, e.command) << c.command;
        EXPECT_EQ(job.m_firstPath, e.firstPath) << c.command;
        EXPECT_EQ(job.m_password, e.password) << c.command;
        EXPECT_EQ(job.m_comment, e.comment) << c.command;
        EXPECT_EQ(job.m_outputFolder, e.outputFolder) << c.command;
        EXPECT_EQ(job.m_inputPaths, e.inputs) << c.command;
        EXPECT_EQ(job.m_ask, e.ask) << c.command;
        EXPECT_EQ(job.m_overwriteAll, e.overwriteAll) << c.command;
        EXPECT_EQ(job.m_folder, e.folder) << c.command;
        EXPECT_EQ(job.m_folderPlus, e.folderPlus) << c.command;
        EXPECT_EQ(job.m_commandText, c.command);
    }
}

TEST(LegacyJobCommand, RefusesInvalidCommands) {
    const std::string refused[] = {
        "",
        "ab o.lock in",                          // not a command
        "A -p\"pw\" \"o.lock\"",                 // no input path
        "A -p\"pw\" in",                         // only one path: the container
        "A -ekl32 o.lock in",                    // only 16-byte keys
        "A -ebl8 o.lock in",
        "A -etBLOWFISH o.lock in",               // only AES
        "A -etCAMELLIA o.lock in",
        "A -ecmECB o.lock in",                   // only CBC
        "A -eComp o.lock in",                    // no compression in this engine
        "A -u0102 o.lock in",                    // no identity codes
        "E -u c.lock",
        "A -edir\"x\" o.lock in",                // an extract option with "A"
        "E -c\"x\" -edir\"o\" c.lock",           // a comment with "E"
        "E -p\"pw\" c.lock",                     // no output folder
        "E -edir\"o\" c1.lock c2.lock",          // two containers
        "E -edir\"o\" -ao3 c.lock",
        "E -edir\"o\" -edo-1 c.lock",
        "A -p\"unclosed o.lock in",              // a quote that never closes
        "A -x o.lock in",                        // an unknown option
    };
    for (const std::string& command : refused) {
        CLegacyJobRecord job;
        EXPECT_FALSE(job.Parse(command)) << command;
        EXPECT_EQ(job.m_command, kNone) << command;
        EXPECT_TRUE(job.m_password.empty()) << command;
        EXPECT_TRUE(job.m_tokens.empty()) << command;
    }
    CLegacyJobRecord job;
    EXPECT_FALSE(job.Parse(static_cast<const char*>(nullptr)));
}

// Double-byte characters (here ones whose second byte is 0x5C) pass through tokens, quoted
// values and blanks inside quotes whole.
TEST(LegacyJobCommand, KeepsDoubleByteCharactersWhole) {
    CLegacyJobRecord job;
    ASSERT_TRUE(job.Parse("A -p\"\x95\x5C\x83\x5C\" \"\x95\x5C \x83\x5C.lock\" \x95\x5C"));
    EXPECT_EQ(job.m_password, "\x95\x5C\x83\x5C");
    EXPECT_EQ(job.m_firstPath, "\x95\x5C \x83\x5C.lock");
    EXPECT_EQ(job.m_inputPaths, std::vector<std::string>{"\x95\x5C"});
    EXPECT_EQ(job.m_tokens.size(), 4u);
}

TEST(LegacyJobCommand, ParsingAgainStartsFromTheDefaults) {
    CLegacyJobRecord job;
    ASSERT_TRUE(job.Parse("E -p\"pw\" -edir\"o\" -ao1 -edo2 c.lock"));
    ASSERT_TRUE(job.Parse("A -c\"note\" o.lock in"));
    EXPECT_EQ(job.m_password, "");
    EXPECT_EQ(job.m_outputFolder, "");
    EXPECT_TRUE(job.m_ask);
    EXPECT_FALSE(job.m_folderPlus);
    EXPECT_EQ(job.m_comment, "note");
}

}  // namespace
