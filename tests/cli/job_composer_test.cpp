// Job commands composed by the tool must read back, through the engine's own parser, as
// exactly the job that was meant, whatever quotes and blanks the texts and paths hold.
#include <gtest/gtest.h>

#include "cli/job_composer.h"
#include "engine/job_command.h"

namespace {

using Cli::ComposeCreateCommand;
using Cli::ComposeExtractCommand;
using Cli::SecretText;

// Each text is used as the password, the comment and part of the paths, so a lone quote, doubled
// quotes, a quote followed by something that looks like another option, a trailing blank, a
// leading dash and non-ASCII text all have to pass through quoting without the parser splitting or
// cutting a value.
const std::u16string kTexts[] = {
    u"plain",
    u"with blank",
    u"\"",
    u"\"\"",
    u"\" \"",
    u"ends with quote\"",
    u"\"starts with quote",
    u"a\" -p\"injected",
    u"trailing blank ",
    u"-looks-like-an-option",
    u"日本語 パスワード",
};

TEST(JobComposerTest, CreateCommandReadsBackAsTheSameJob) {
    for (const auto& text : kTexts) {
        // The copy keeps only the low byte of each UTF-16 unit, so the trace of the Japanese text
        // is not its real form; it only tells the cases apart.
        SCOPED_TRACE(testing::PrintToString(std::string(text.begin(), text.end())));
        SecretText password(text);
        Cli::CreateJob job;
        // The text also goes inside both quoted paths, so quotes and blanks are checked there as
        // well as in option values.
        job.containerPath = u"/tmp/out " + text + u".lock";
        job.inputPaths = {u"/tmp/in " + text, u"/tmp/second"};
        job.password = &password;
        job.comment = text;
        job.cipher = {u"BLOWFISH", 56, 8};
        job.compress = true;
        // 32 hex digits that the parser must turn into 16 bytes; the last byte is 0x0F, from the
        // final "0f".
        job.identityCodes = {u"000102030405060708090a0b0c0d0e0f"};
        SecretText command = ComposeCreateCommand(job);

        SLTDLibV2::CJobRecord record;
        // ASSERT rather than EXPECT, because the fields checked below mean nothing if the command
        // did not parse.
        ASSERT_TRUE(record.Parse(command.view()));
        EXPECT_EQ(record.m_command, SLTDLibV2::JobCommand::kEncrypt);
        EXPECT_EQ(record.m_firstPath, job.containerPath);
        EXPECT_EQ(record.m_inputPaths, job.inputPaths);
        // The password must come back exactly as given, so any quote doubling done when composing
        // has to be undone by the parser.
        EXPECT_EQ(record.m_password, text);
        EXPECT_EQ(record.m_comment, text);
        EXPECT_EQ(record.m_algorithmId, SLTDLibV2::JobAlgorithm::kBlowfish);
        EXPECT_EQ(record.m_keyLength, 56);
        EXPECT_EQ(record.m_blockLength, 8);
        EXPECT_TRUE(record.m_compress);
        ASSERT_EQ(record.m_identityCodes.size(), 1u);
        EXPECT_EQ(record.m_identityCodes[0].size(), 16u);
        EXPECT_EQ(record.m_identityCodes[0][15], 0x0F);
    }
}

TEST(JobComposerTest, CreateCommandHasTheShellsForm) {
    SecretText password(u"p\"w");
    Cli::CreateJob job;
    job.containerPath = u"C:\\data\\report.doc.lock";
    job.inputPaths = {u"C:\\data\\report.doc"};
    job.password = &password;
    // With no cipher set, the job still names AES with 16 for both key and block length; the quote
    // in the password is doubled inside the quoted -p value, and the container path comes before
    // the input.
    EXPECT_EQ(ComposeCreateCommand(job).view(),
              u"a -etAES -ekl16 -ebl16 -p\"p\"\"w\" \"C:\\data\\report.doc.lock\" \"C:\\data\\report.doc\"");
    // Identity only: no password option at all (an empty quoted value would not survive).
    job.password = nullptr;
    // The identity code follows -U directly, without quotes.
    job.identityCodes = {u"00112233445566778899aabbccddeeff"};
    EXPECT_EQ(ComposeCreateCommand(job).view(),
              u"a -etAES -ekl16 -ebl16 -U00112233445566778899aabbccddeeff \"C:\\data\\report.doc.lock\" \"C:\\data\\report.doc\"");
}

// An overwrite policy and folder rule, together with the four flags the parser should report for
// them.
struct ExtractCase {
    Cli::OverwritePolicy overwrite;
    Cli::FolderRule folders;
    bool ask, newerOnly, folder, folderPlus;
};

TEST(JobComposerTest, ExtractCommandCarriesPolicyAndFolderRule) {
    // kAsk sets only ask, kOverwrite with a subfolder sets only folder, and kAskIfStoredOlder with
    // the subfolder-unless-single-folder rule sets all four flags.
    const ExtractCase cases[] = {
        {Cli::OverwritePolicy::kAsk, Cli::FolderRule::kIntoOutput, true, false, false, false},
        {Cli::OverwritePolicy::kOverwrite, Cli::FolderRule::kSubfolder, false, false, true, false},
        {Cli::OverwritePolicy::kAskIfStoredOlder, Cli::FolderRule::kSubfolderUnlessSingleFolder, true, true, true, true},
    };
    for (const auto& text : kTexts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::string(text.begin(), text.end())));
            SecretText password(text);
            Cli::ExtractJob job;
            job.containerPath = u"/tmp/" + text + u".lock";
            job.outputFolder = u"/tmp/out " + text;
            job.password = &password;
            job.overwrite = c.overwrite;
            job.folders = c.folders;
            SLTDLibV2::CJobRecord record;
            ASSERT_TRUE(record.Parse(ComposeExtractCommand(job).view()));
            EXPECT_EQ(record.m_command, SLTDLibV2::JobCommand::kExtract);
            EXPECT_EQ(record.m_firstPath, job.containerPath);
            EXPECT_EQ(record.m_outputFolder, job.outputFolder);
            EXPECT_EQ(record.m_password, text);
            // A password alone must not read back as a request for the machine identity.
            EXPECT_FALSE(record.m_useMachineIdentity);
            EXPECT_EQ(record.m_ask, c.ask);
            EXPECT_EQ(record.m_newerOnly, c.newerOnly);
            EXPECT_EQ(record.m_folder, c.folder);
            EXPECT_EQ(record.m_folderPlus, c.folderPlus);
        }
    }
}

TEST(JobComposerTest, ExtractWithIdentityHasNoPassword) {
    Cli::ExtractJob job;
    job.containerPath = u"/tmp/c.lock";
    job.outputFolder = u"/tmp/out";
    job.useMachineIdentity = true;
    SecretText command = ComposeExtractCommand(job);
    // A bare -U means the machine identity and no -p option is written; -ao0 and -edo2 are what
    // the job's default policy and folder rule compose to.
    EXPECT_EQ(command.view(), u"e -U -edir\"/tmp/out\" -ao0 -edo2 \"/tmp/c.lock\"");
    SLTDLibV2::CJobRecord record;
    ASSERT_TRUE(record.Parse(command.view()));
    EXPECT_TRUE(record.m_useMachineIdentity);
    EXPECT_EQ(record.m_password, u"");
}

}  // namespace
