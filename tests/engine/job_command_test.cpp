#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/job_command.h"
#include "platform/utf.h"

namespace {

using SLTDLibV2::CJobRecord;
using Bytes = std::vector<uint8_t>;

std::string Show(std::u16string_view text) { return Platform::ToUtf8(text); }

// Every field of a job record; unnamed fields keep the record's defaults.
struct Expected {
    int32_t command = 0;
    std::u16string firstPath{};
    std::u16string password{};
    std::u16string comment{};
    std::vector<std::u16string> inputs{};
    int32_t algorithm = 2;
    int32_t mode = 2;
    int32_t keyLength = 16;
    int32_t blockLength = 16;
    bool compress = false;
    std::u16string outputFolder{};
    bool ask = true;
    bool newerOnly = false;
    bool folder = true;
    bool folderPlus = false;
    std::vector<Bytes> codes{};
    bool machineIdentity = false;
};

void ExpectRecord(const CJobRecord& job, const Expected& e) {
    EXPECT_EQ(job.m_command, e.command);
    EXPECT_EQ(Show(job.m_firstPath), Show(e.firstPath));
    EXPECT_EQ(Show(job.m_password), Show(e.password));
    EXPECT_EQ(Show(job.m_comment), Show(e.comment));
    EXPECT_EQ(job.m_inputPaths, e.inputs);
    EXPECT_EQ(job.m_algorithmId, e.algorithm);
    EXPECT_EQ(job.m_modeId, e.mode);
    EXPECT_EQ(job.m_keyLength, e.keyLength);
    EXPECT_EQ(job.m_blockLength, e.blockLength);
    EXPECT_EQ(job.m_compress, e.compress);
    EXPECT_EQ(Show(job.m_outputFolder), Show(e.outputFolder));
    EXPECT_EQ(job.m_ask, e.ask);
    EXPECT_EQ(job.m_newerOnly, e.newerOnly);
    EXPECT_EQ(job.m_folder, e.folder);
    EXPECT_EQ(job.m_folderPlus, e.folderPlus);
    EXPECT_EQ(job.m_identityCodes, e.codes);
    EXPECT_EQ(job.m_useMachineIdentity, e.machineIdentity);
}

struct AcceptedCase {
    std::u16string command;
    Expected expected;
};

TEST(JobCommandParse, AcceptedCommandsFillTheRecord) {
    const std::vector<AcceptedCase> cases = {
        // The encryption command the application writes.
        {uR"(a -etAES -ekl16 -ebl16 -p"secret" "C:\data\report.doc.lock" "C:\data\report.doc")",
         {.command = 1, .firstPath = uR"(C:\data\report.doc.lock)", .password = u"secret",
          .inputs = {uR"(C:\data\report.doc)"}}},
        // Upper-case letter, Blowfish with its longest key, several inputs in order.
        {u"A -etblowfish -ekl56 -ebl8 -pk out.lock in1 in2 in3",
         {.command = 1, .firstPath = u"out.lock", .password = u"k", .inputs = {u"in1", u"in2", u"in3"},
          .algorithm = 4, .keyLength = 56, .blockLength = 8}},
        {u"a -ETcamellia -ECMcbc -EKL32 -EBL16 -pk o i",
         {.command = 1, .firstPath = u"o", .password = u"k", .inputs = {u"i"}, .algorithm = 6, .keyLength = 32}},
        {u"a -et\"AES\" -ekl32 -pk o i",
         {.command = 1, .firstPath = u"o", .password = u"k", .inputs = {u"i"}, .keyLength = 32}},
        // "-eComp" reaches ECOMP after every shorter E... name has failed to match.
        {u"a -eComp -pk o i", {.command = 1, .firstPath = u"o", .password = u"k", .inputs = {u"i"}, .compress = true}},
        // A doubled quote in a quoted value stands for one quote.
        {u"a -p\"pa\"\"ss\" o i", {.command = 1, .firstPath = u"o", .password = u"pa\"ss", .inputs = {u"i"}}},
        {u"a -p\"\"\"\" o i", {.command = 1, .firstPath = u"o", .password = u"\"", .inputs = {u"i"}}},
        {u"a -p\"x\"\"\" o i", {.command = 1, .firstPath = u"o", .password = u"x\"", .inputs = {u"i"}}},
        {u"a -p\"\"\"x\" o i", {.command = 1, .firstPath = u"o", .password = u"\"x", .inputs = {u"i"}}},
        {u"a -pk -c\"say \"\"hi\"\" twice\" o i",
         {.command = 1, .firstPath = u"o", .password = u"k", .comment = u"say \"hi\" twice", .inputs = {u"i"}}},
        // Quoted paths with blanks; the last one ends the string.
        {uR"(a -pk "C:\My Files\o.lock" "C:\My Files\in")",
         {.command = 1, .firstPath = uR"(C:\My Files\o.lock)", .password = u"k", .inputs = {uR"(C:\My Files\in)"}}},
        // Runs of blanks give no empty tokens.
        {u"  a   -pk  o    i  ", {.command = 1, .firstPath = u"o", .password = u"k", .inputs = {u"i"}}},
        // A closing quote without a blank after it does not end the token.
        {u"a -pk \"a\"b c\" i", {.command = 1, .firstPath = u"a\"b c", .password = u"k", .inputs = {u"i"}}},
        {u"a -pk o \"i\"x y\"", {.command = 1, .firstPath = u"o", .password = u"k", .inputs = {u"i\"x y"}}},
        // An identity code alone is enough; digits in either case; codes kept in order.
        {u"a -u00112233445566778899AaBbCcDdEeFf o i",
         {.command = 1, .firstPath = u"o", .inputs = {u"i"},
          .codes = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}}}},
        {u"a -U01 -u\"0203\" -uABC o i",
         {.command = 1, .firstPath = u"o", .inputs = {u"i"}, .codes = {{0x01}, {0x02, 0x03}, {0xAB}}}},
        // An empty quoted password is empty, so the identity code must carry the job.
        {u"a -p\"\" -u0011 o i", {.command = 1, .firstPath = u"o", .inputs = {u"i"}, .codes = {{0x00, 0x11}}}},
        // The decryption command the application writes.
        {uR"(e -p"pw" -edir"C:\out\" -ao1 -edo2 "C:\x.lock")",
         {.command = 2, .firstPath = uR"(C:\x.lock)", .password = u"pw", .outputFolder = uR"(C:\out\)",
          .ask = false, .newerOnly = false, .folder = true, .folderPlus = true}},
        {u"E -edirD -ao2 -edo0 c.lock",
         {.command = 2, .firstPath = u"c.lock", .outputFolder = u"D", .ask = true, .newerOnly = true, .folder = false,
          .folderPlus = false}},
        {u"e -edirD -ao1 -ao0 -edo1 c",
         {.command = 2, .firstPath = u"c", .outputFolder = u"D", .ask = true, .newerOnly = false, .folder = true,
          .folderPlus = false}},
        // The output folder leaves the folder flags alone, whichever comes first.
        {u"e -edirX -edo2 c", {.command = 2, .firstPath = u"c", .outputFolder = u"X", .folderPlus = true}},
        {u"e -edo2 -edirX c", {.command = 2, .firstPath = u"c", .outputFolder = u"X", .folderPlus = true}},
        {u"e -u -edirX c", {.command = 2, .firstPath = u"c", .outputFolder = u"X", .machineIdentity = true}},
        // Integers: leading blanks and sign allowed, trailing text ignored, no digits is 0.
        {u"a -ekl\" +32\" -pk o i", {.command = 1, .firstPath = u"o", .password = u"k", .inputs = {u"i"}, .keyLength = 32}},
        {u"e -edirX -ao1 -ao -edo1x c", {.command = 2, .firstPath = u"c", .outputFolder = u"X"}},
        {u"e -edirX -ao\" 1\" c", {.command = 2, .firstPath = u"c", .outputFolder = u"X", .ask = false}},
        // An unquoted token that merely ends with a quote runs to the end of the string.
        {u"a -pk o i\"", {.command = 1, .firstPath = u"o", .password = u"k", .inputs = {u"i\""}}},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(Show(c.command));
        CJobRecord job;
        ASSERT_TRUE(job.Parse(c.command));
        EXPECT_EQ(Show(job.m_commandText), Show(c.command));
        ExpectRecord(job, c.expected);
    }
}

TEST(JobCommandParse, RejectedCommandsLeaveTheRecordReset) {
    const std::vector<std::u16string> cases = {
        u"", u"   ", u"ab -pk o i", u"x -pk o i", u"\"a\" -pk o i", u"-pk a o i",
        // Encryption needs a container, an input, and a password or identity code.
        u"a -pk o", u"a -pk", u"a o i", u"a -p\"\" o i", u"a -p o i",
        // Only the listed cipher combinations.
        u"a -etAES -ekl24 -pk o i", u"a -etAES -ebl8 -pk o i", u"a -etBlowfish -pk o i",
        u"a -etBlowfish -ekl24 -ebl8 -pk o i", u"a -etCamellia -ekl56 -pk o i", u"a -etDES -pk o i",
        u"a -etAES128 -pk o i", u"a -ecmECB -pk o i", u"a -ecm -pk o i",
        // A blank after the option name leaves the value empty.
        u"a -et AES -pk o i",
        // Options given with the wrong command.
        u"e -c\"x\" -edirX c", u"e -etAES -edirX c", u"e -eComp -edirX c", u"e -ekl16 -edirX c",
        u"a -edirX -pk o i", u"a -ao1 -pk o i", u"a -edo1 -pk o i",
        // Flag values outside 0..2.
        u"e -ao3 -edirX c", u"e -ao-1 -edirX c", u"e -edo3 -edirX c", u"e -edo-2 -edirX c",
        // Decryption needs exactly one container and an output folder.
        u"e -edirX c d", u"e -pk c", u"e -edirX", u"e -edir\"\" c",
        // Identity codes are hexadecimal throughout.
        u"a -uXY o i", u"a -u12G o i", u"a -u0g11 o i", u"a -u\u0661\u0662 o i",
        // Unknown options.
        u"a -z -pk o i", u"a - -pk o i", u"a -e -pk o i", u"e -a -edirX c",
        // A quoted token that is never closed.
        u"a -pk \"o i", u"a -pk o \"i", u"a -p\"k o i", u"a -pabc\" o i",
    };
    for (const std::u16string& command : cases) {
        SCOPED_TRACE(Show(command));
        CJobRecord job;
        ASSERT_TRUE(job.Parse(u"a -etBlowfish -ekl56 -ebl8 -eComp -pk -cC -u00 o i"));
        EXPECT_FALSE(job.Parse(command));
        EXPECT_TRUE(job.m_commandText.empty());
        EXPECT_TRUE(job.m_tokens.empty());
        ExpectRecord(job, Expected{});
    }
}

TEST(JobCommandParse, NullCommandFails) {
    CJobRecord job;
    EXPECT_FALSE(job.Parse(static_cast<const char16_t*>(nullptr)));
    EXPECT_EQ(job.m_command, 0);
}

struct TokenCase {
    std::u16string command;
    std::optional<std::vector<std::u16string>> tokens;
};

TEST(JobCommandTokenize, QuoteRules) {
    using Tokens = std::vector<std::u16string>;
    const std::vector<TokenCase> cases = {
        {u"", Tokens{}},
        {u"a b  c", Tokens{u"a", u"b", u"c"}},
        {u"\"a b\" c", Tokens{u"\"a b\"", u"c"}},
        {u"\"a b\"", Tokens{u"\"a b\""}},
        // Doubled quotes stay in the token and never end it.
        {u"-p\"x\"\" y\" z", Tokens{u"-p\"x\"\" y\"", u"z"}},
        {u"-p\"x\"\"\" z", Tokens{u"-p\"x\"\"\"", u"z"}},
        {u"\"\" z", Tokens{u"\"\"", u"z"}},
        // The token runs to the next quote-blank pair, or to the end when the string ends
        // with a quote.
        {u"\"a\"b c\" d", Tokens{u"\"a\"b c\"", u"d"}},
        {u"x \"a\"b c\"", Tokens{u"x", u"\"a\"b c\""}},
        {u"x \"a\"b c", std::nullopt},
        {u"x \"a", std::nullopt},
        {u"abc\" def", std::nullopt},
        // A quote after the blank belongs to the next token.
        {u"ab \"c d\"", Tokens{u"ab", u"\"c d\""}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(Show(c.command));
        EXPECT_EQ(SLTDLibV2::TokenizeJobCommand(c.command), c.tokens);
    }
}

TEST(JobCommandValues, UnquoteRemovesOnePairThenUndoublesQuotes) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"", u""},         {u"\"", u"\""},           {u"\"\"", u""},         {u"\"\"\"\"", u"\""},
        {u"\"a\"", u"a"},   {u"a\"\"b", u"a\"b"},     {u"\"a\"\"b\"", u"a\"b"}, {u"\"a", u"\"a"},
        {u"a\"", u"a\""},   {u"\"\"\"\"\"\"", u"\"\""},
    };
    for (const auto& [raw, value] : cases) {
        SCOPED_TRACE(Show(raw));
        EXPECT_EQ(Show(SLTDLibV2::UnquoteValue(raw)), Show(value));
    }
}

TEST(JobCommandValues, IntegersReadLikeTheRuntimeLibrary) {
    const std::vector<std::pair<std::u16string, int32_t>> cases = {
        {u"", 0},           {u"16", 16},        {u"  7", 7},         {u"\t9", 9},
        {u"+5", 5},         {u"-3", -3},        {u"12ab", 12},       {u"ab", 0},
        {u"- 5", 0},        {u"+", 0},          {u"007", 7},         {u"2147483647", INT32_MAX},
        {u"99999999999", INT32_MAX},            {u"-99999999999", INT32_MIN},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(Show(text));
        EXPECT_EQ(SLTDLibV2::ReadJobInteger(text), value);
    }
}

TEST(JobCommandValues, HexCodes) {
    const std::vector<std::pair<std::u16string, std::optional<Bytes>>> cases = {
        {u"", Bytes{}},
        {u"0", Bytes{}},
        {u"0fA9", Bytes{0x0F, 0xA9}},
        {u"FFe", Bytes{0xFF}},
        {u"0x12", std::nullopt},
        {u"12 3", std::nullopt},
        {u"1z", std::nullopt},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(Show(text));
        EXPECT_EQ(SLTDLibV2::DecodeHexCode(text), bytes);
    }
}

TEST(JobCommandValues, OnlyTheOfferedCipherCombinationsAreValid) {
    struct Combination {
        int32_t algorithm, mode, key, block;
        bool operator==(const Combination&) const = default;
    };
    const std::vector<Combination> valid = {
        {2, 2, 16, 16}, {2, 2, 32, 16}, {4, 2, 16, 8}, {4, 2, 32, 8}, {4, 2, 56, 8}, {6, 2, 16, 16}, {6, 2, 32, 16},
    };
    int found = 0;
    for (int32_t algorithm : {0, 1, 2, 3, 4, 5, 6, 7}) {
        for (int32_t mode : {0, 1, 2, 3}) {
            for (int32_t key : {0, 8, 16, 24, 32, 48, 56, 64}) {
                for (int32_t block : {0, 8, 16, 32}) {
                    const Combination c{algorithm, mode, key, block};
                    const bool expected = std::find(valid.begin(), valid.end(), c) != valid.end();
                    EXPECT_EQ(SLTDLibV2::IsValidCipherCombination(algorithm, mode, key, block), expected)
                        << algorithm << " " << mode << " " << key << " " << block;
                    found += expected ? 1 : 0;
                }
            }
        }
    }
    EXPECT_EQ(found, static_cast<int>(valid.size()));
}

}  // namespace
