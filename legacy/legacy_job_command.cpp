#include "legacy/legacy_job_command.h"

#include <array>
#include <optional>
#include <utility>

#include "cipher/secure_buffer.h"
#include "engine/job_command.h"
#include "engine/job_option_matching.h"
#include "legacy/ansi_text.h"

namespace SLTDLibV1 {
namespace {

using SLTDLibV2::EqualsIgnoreCase;
using SLTDLibV2::kAskFlags;
using SLTDLibV2::kFolderFlags;
using SLTDLibV2::OptionRow;
using SLTDLibV2::SetFlagPair;

// The command is handled as one code per character (ToAnsiCharCodes), so the current
// engine's tokenizer and value rules apply character-wise: a double-byte character is one
// code that can never equal a blank or a quote.
using Codes = std::u16string;

template <class Text>
void Wipe(Text& text) {
    SecureWipe(text.data(), text.size() * sizeof(typename Text::value_type));
    text.clear();
}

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
constexpr int32_t kAes = 2;
constexpr int32_t kCbc = 2;


}  // namespace

CLegacyJobRecord::~CLegacyJobRecord() { Reset(); }

void CLegacyJobRecord::Reset() {
    Wipe(m_commandText);
    for (std::string& token : m_tokens) Wipe(token);
    m_tokens.clear();
    m_command = LegacyCommand::kNone;
    m_firstPath.clear();
    Wipe(m_password);
    m_comment.clear();
    m_inputPaths.clear();
    m_algorithmId = kAes;
    m_modeId = kCbc;
    m_keyLength = 16;
    m_blockLength = 16;
    m_outputFolder.clear();
    m_ask = true;
    m_overwriteAll = false;
    m_folder = true;
    m_folderPlus = false;
}

bool CLegacyJobRecord::Parse(const char* command) {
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
    Wipe(codes);
    bool ok = false;
    if (tokens) {
        for (const Codes& token : *tokens) m_tokens.push_back(FromAnsiCharCodes(token));
        ok = Interpret(*tokens) && Validate();
        for (Codes& token : *tokens) Wipe(token);
    }
    if (!ok) Reset();
    return ok;
}

bool CLegacyJobRecord::Interpret(const std::vector<Codes>& tokens) {
    if (tokens.empty()) return false;
    if (EqualsIgnoreCase(tokens.front(), u"A")) {
        m_command = LegacyCommand::kEncrypt;
    } else if (EqualsIgnoreCase(tokens.front(), u"E")) {
        m_command = LegacyCommand::kExtract;
    } else {
        return false;
    }
    bool haveFirstPath = false;
    for (size_t i = 1; i < tokens.size(); ++i) {
        const Codes& token = tokens[i];
        if (token.front() == u'-') {
            if (!ApplyOption(token)) return false;
            continue;
        }
        std::string path = FromAnsiCharCodes(SLTDLibV2::UnquoteValue(token));
        if (!haveFirstPath) {
            m_firstPath = std::move(path);
            haveFirstPath = true;
        } else if (m_command == LegacyCommand::kEncrypt) {
            m_inputPaths.push_back(std::move(path));
        } else {
            return false;
        }
    }
    return true;
}

bool CLegacyJobRecord::ApplyOption(std::u16string_view token) {
    const std::u16string_view afterDash = token.substr(1);
    const auto* row = SLTDLibV2::FindOptionByPrefix(kOptions, afterDash);
    if (row == nullptr) return false;
    if (!(m_command == LegacyCommand::kEncrypt ? row->withEncrypt : row->withExtract)) return false;

    Codes value = SLTDLibV2::UnquoteValue(afterDash.substr(row->name.size()));
    bool ok = true;
    switch (row->option) {
        case Option::Ask:
            ok = SetFlagPair(value, kAskFlags, m_ask, m_overwriteAll);
            break;
        case Option::Password:
            Wipe(m_password);
            m_password = FromAnsiCharCodes(value);
            break;
        case Option::Comment:
            m_comment = FromAnsiCharCodes(value);
            break;
        case Option::Algorithm:
            ok = EqualsIgnoreCase(value, u"AES");
            break;
        case Option::Mode:
            ok = EqualsIgnoreCase(value, u"CBC");
            break;
        case Option::KeyLength:
            m_keyLength = SLTDLibV2::ReadJobInteger(value);
            break;
        case Option::BlockLength:
            m_blockLength = SLTDLibV2::ReadJobInteger(value);
            break;
        case Option::OutputFolder:
            m_outputFolder = FromAnsiCharCodes(value);
            break;
        case Option::Folder:
            ok = SetFlagPair(value, kFolderFlags, m_folder, m_folderPlus);
            break;
    }
    Wipe(value);
    return ok;
}

bool CLegacyJobRecord::Validate() const {
    if (m_command == LegacyCommand::kEncrypt) {
        return !m_firstPath.empty() && !m_inputPaths.empty() && m_algorithmId == kAes && m_modeId == kCbc &&
               m_keyLength == 16 && m_blockLength == 16;
    }
    return !m_firstPath.empty() && !m_outputFolder.empty();
}

}  // namespace SLTDLibV1
