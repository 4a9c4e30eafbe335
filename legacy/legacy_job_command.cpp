/*
 * Parses an 8-bit job command into a CLegacyJobRecord. Parse resets the record, keeps the command
 * text, turns it into one code per character, and tokenizes that with the current engine's
 * grammar. It then stores the tokens back as 8-bit text, interprets them against kOptions and
 * validates the result. Interpret hands each option value to ApplyOption and each path to the
 * record. The temporary code copies are wiped after use, and any failure leaves the record reset.
 */
#include "legacy/legacy_job_command.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/job_command_grammar.h"
#include "legacy/ansi_text.h"

namespace SLTDLibV1 {
namespace {

using SLTDLibV2::EqualsIgnoreCase;
using SLTDLibV2::kAskFlags;
using SLTDLibV2::kFolderFlags;
using SLTDLibV2::OptionRow;
using SLTDLibV2::SetFlagPair;
using SLTDLibV2::WipeText;

// The command is handled as one code per character (ToAnsiCharCodes), so the current
// engine's tokenizer and value rules apply character-wise: a double-byte character is one
// code that can never equal a blank or a quote.
using Codes = std::u16string;

// Each value appears once in kOptions, and ApplyOption's switch has a case for all nine.
enum class Option { Ask, Password, Comment, Algorithm, Mode, KeyLength, BlockLength, OutputFolder, Folder };

// Searched in this order with a prefix match; "-edo1" is not taken for EDIR.
constexpr std::array<OptionRow<Option>, 9> kOptions = {{
    {u"AO", Option::Ask, false, true},
    {u"P", Option::Password, true, true},
    {u"C", Option::Comment, true, false},
    {u"ET", Option::Algorithm, true, false},
    {u"ECM", Option::Mode, true, false},
    {u"EKL", Option::KeyLength, true, false},
    {u"EBL", Option::BlockLength, true, false},
    {u"EDIR", Option::OutputFolder, false, true},
    {u"EDO", Option::Folder, false, true},
}};

// The single names of the algorithm and mode tables.
constexpr int32_t kAes = SLTDLibV2::JobAlgorithm::kAes;
constexpr int32_t kCbc = SLTDLibV2::JobMode::kCbc;
// Fills the record's fields from one option's value. Only AES in CBC mode can be named.
bool ApplyOption(CLegacyJobRecord& job, Option option, const Codes& value) {
    // A false return rejects the whole command: Interpret fails, so Parse resets the record.
    switch (option) {
        case Option::Ask:
            return SetFlagPair(value, kAskFlags, job.m_ask, job.m_overwriteAll);
        case Option::Password:
            // The earlier text is wiped before it is replaced, so a password given twice leaves no
            // copy of the first one behind.
            WipeText(job.m_password);
            job.m_password = FromAnsiCharCodes(value);
            return true;
        case Option::Comment:
            job.m_comment = FromAnsiCharCodes(value);
            return true;
        case Option::Algorithm:
            // Algorithm and mode are only checked, never stored: any other name, such as "DES",
            // fails the parse.
            return EqualsIgnoreCase(value, u"AES");
        case Option::Mode:
            return EqualsIgnoreCase(value, u"CBC");
        case Option::KeyLength:
            // Whatever number is read is stored here; Validate later accepts only 16.
            job.m_keyLength = SLTDLibV2::ReadJobInteger(value);
            return true;
        case Option::BlockLength:
            job.m_blockLength = SLTDLibV2::ReadJobInteger(value);
            return true;
        case Option::OutputFolder:
            job.m_outputFolder = FromAnsiCharCodes(value);
            return true;
        case Option::Folder:
            return SetFlagPair(value, kFolderFlags, job.m_folder, job.m_folderPlus);
    }
    // Reached only for a value outside the enum's nine.
    return false;
}

}  // namespace

// The record is reset on destruction as well, so it always ends in its reset state.
CLegacyJobRecord::~CLegacyJobRecord() { Reset(); }

void CLegacyJobRecord::Reset() {
    ResetSharedFields();
    // m_overwriteAll belongs to this class alone, so it is cleared here in addition to the shared
    // fields.
    m_overwriteAll = false;
}

bool CLegacyJobRecord::Parse(const char* command) {
    // A null command counts as a failed parse: the record is reset and false is returned.
    if (command == nullptr) {
        Reset();
        return false;
    }
    return Parse(std::string_view(command));
}

bool CLegacyJobRecord::Parse(std::string_view command) {
    Reset();
    m_commandText.assign(command);
    Codes codes = ToAnsiCharCodes(m_commandText);
    std::optional<std::vector<Codes>> tokens = SLTDLibV2::TokenizeJobCommand(codes);
    // codes is a temporary copy; m_commandText keeps the 8-bit text.
    WipeText(codes);
    bool ok = false;
    if (tokens) {
        // The 8-bit tokens are kept before interpretation; if the parse fails, Reset clears them
        // again.
        for (const Codes& token : *tokens) m_tokens.push_back(FromAnsiCharCodes(token));
        // Validate runs only when Interpret succeeded.
        ok = Interpret(*tokens) && Validate();
        // The code copies are wiped whether or not the parse succeeded.
        for (Codes& token : *tokens) WipeText(token);
    }
    if (!ok) Reset();
    return ok;
}

bool CLegacyJobRecord::Interpret(const std::vector<Codes>& tokens) {
    return SLTDLibV2::InterpretJobTokens(
        tokens, kOptions, m_command, [this](Option option, Codes& value) { return ApplyOption(*this, option, value); },
        [this](const Codes& path, bool first) {
            // The first path goes to m_firstPath and later ones to m_inputPaths: for A "out.lock"
            // "in", m_firstPath is "out.lock" and m_inputPaths is {"in"}.
            if (first) {
                m_firstPath = FromAnsiCharCodes(path);
            } else {
                m_inputPaths.push_back(FromAnsiCharCodes(path));
            }
            return true;
        });
}

bool CLegacyJobRecord::Validate() const {
    // An encryption needs a first path and at least one input, so a command with a key length of
    // 32 tokenizes and interprets but fails here.
    if (m_command == LegacyCommand::kEncrypt) {
        return !m_firstPath.empty() && !m_inputPaths.empty() && m_algorithmId == kAes && m_modeId == kCbc &&
               m_keyLength == 16 && m_blockLength == 16;
    }
    // Any other command, such as extract, needs only a first path and an output folder.
    return !m_firstPath.empty() && !m_outputFolder.empty();
}

}  // namespace SLTDLibV1
