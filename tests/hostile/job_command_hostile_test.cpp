// Hostile job commands: the checked-in fuzzing inputs of both engines' parsers give a record
// that is complete when accepted and reset when refused, the same on every parse; and the
// inputs that once broke a parser give exactly the record they should.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/job_command.h"
#include "hostile/hostile_fixture.h"
#include "legacy/legacy_job_command.h"

namespace HostileTest {
namespace {

std::vector<std::string> CorpusInputs(const std::string& target) {
    std::vector<std::string> inputs;
    for (const auto& item : fs::directory_iterator(fs::path(VAULTRIX_FUZZ_CORPUS) / target)) {
        inputs.push_back(TestSupport::ReadFileBytes(item.path().u16string()));
    }
    return inputs;
}

std::u16string Utf16Le(const std::string& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

TEST(HostileJobCommand, CurrentParserInputsGiveCompleteOrResetRecords) {
    const std::vector<std::string> inputs = CorpusInputs("job_command");
    ASSERT_FALSE(inputs.empty());
    for (const std::string& input : inputs) {
        const std::u16string command = Utf16Le(input);
        SLTDLibV2::CJobRecord job, again;
        const bool accepted = job.Parse(command);
        EXPECT_EQ(again.Parse(command), accepted);
        EXPECT_EQ(again.m_tokens, job.m_tokens);
        EXPECT_EQ(again.m_identityCodes, job.m_identityCodes);
        if (accepted) {
            EXPECT_FALSE(job.m_firstPath.empty());
            EXPECT_TRUE(job.m_command == SLTDLibV2::JobCommand::kEncrypt || !job.m_outputFolder.empty());
        } else {
            EXPECT_EQ(job.m_command, SLTDLibV2::JobCommand::kNone);
            EXPECT_TRUE(job.m_tokens.empty() && job.m_password.empty() && job.m_identityCodes.empty());
        }
    }
}

TEST(HostileJobCommand, LegacyParserInputsGiveCompleteOrResetRecords) {
    const std::vector<std::string> inputs = CorpusInputs("legacy_job_command");
    ASSERT_FALSE(inputs.empty());
    for (const std::string& command : inputs) {
        SLTDLibV1::CLegacyJobRecord job, again;
        const bool accepted = job.Parse(command);
        EXPECT_EQ(again.Parse(command), accepted);
        EXPECT_EQ(again.m_tokens, job.m_tokens);
        if (accepted) {
            EXPECT_FALSE(job.m_firstPath.empty());
        } else {
            EXPECT_EQ(job.m_command, SLTDLibV1::LegacyCommand::kNone);
            EXPECT_TRUE(job.m_tokens.empty() && job.m_password.empty());
        }
    }
}

// An identity switch without digits is an identity code of no bytes: the record holds it,
// and wiping it on reset touches no memory (it once handed a null pointer to the C library).
TEST(HostileJobCommand, AnEmptyIdentityCodeIsHeldAndWipedSafely) {
    SLTDLibV2::CJobRecord job;
    ASSERT_TRUE(job.Parse(u"a -u \"box.lock\" \"in\""));
    EXPECT_EQ(job.m_identityCodes, (std::vector<std::vector<uint8_t>>{{}}));
    EXPECT_TRUE(job.m_password.empty());
    job.Reset();
    EXPECT_TRUE(job.m_identityCodes.empty());
}

}  // namespace
}  // namespace HostileTest
