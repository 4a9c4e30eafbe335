#pragma once
// The job command: an archiver-style wide command line ("a -etAES -p"secret" "out.lock" "in"")
// parsed into the job record that the encryption and decryption pipelines run from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/secure_buffer.h"

namespace SLTDLibV2 {

namespace JobCommand {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kEncrypt = 1;  // "A"
inline constexpr int32_t kExtract = 2;  // "E"
}  // namespace JobCommand

namespace JobAlgorithm {
inline constexpr int32_t kAes = 2;
inline constexpr int32_t kBlowfish = 4;
inline constexpr int32_t kCamellia = 6;
}  // namespace JobAlgorithm

namespace JobMode {
inline constexpr int32_t kCbc = 2;
}  // namespace JobMode

// True for the algorithm, mode, key length and block length combinations a job may use.
bool IsValidCipherCombination(int32_t algorithmId, int32_t modeId, int32_t keyLength, int32_t blockLength);

// Splits a command into raw tokens: blanks separate tokens, a token holding a quote runs
// to the next quote-blank pair (doubled quotes do not end it). Doubled quotes are kept
// here; a value or path is unquoted by UnquoteValue. Empty tokens are dropped.
// nullopt when a quoted token is not closed.
std::optional<std::vector<std::u16string>> TokenizeJobCommand(std::u16string_view command);

// A value or path as the composer meant it: one pair of enclosing quotes removed (when the
// text is longer than one character), then every doubled quote turned into one quote.
std::u16string UnquoteValue(std::u16string_view value);

// The integer at the start of a value: leading blanks, an optional sign, then decimal
// digits; no digits gives 0. Values beyond the 32-bit range saturate.
int32_t ReadJobInteger(std::u16string_view value);

// Hexadecimal digits to bytes, two digits a byte, case-insensitive; an odd last digit is
// ignored. nullopt when any character is not a hexadecimal digit.
std::optional<std::vector<uint8_t>> DecodeHexCode(std::u16string_view value);

// Wipes a string's characters and empties it.
template <class Text>
void WipeText(Text& text) {
    SecureWipe(text.data(), text.size() * sizeof(typename Text::value_type));
    text.clear();
}

// The fields both engines' job records share, in the engine's text type, with their
// defaults. Each record adds its own (the second "AO" flag among them).
template <class Text>
class CJobRecordFields {
public:
    Text m_commandText;
    std::vector<Text> m_tokens;  // as split, doubled quotes still doubled
    int32_t m_command = JobCommand::kNone;
    Text m_firstPath;  // container to create ("A") or to read ("E")
    Text m_password;
    Text m_comment;
    std::vector<Text> m_inputPaths;
    int32_t m_algorithmId = JobAlgorithm::kAes;
    int32_t m_modeId = JobMode::kCbc;
    int32_t m_keyLength = 16;
    int32_t m_blockLength = 16;
    Text m_outputFolder;
    bool m_ask = true;          // "AO"
    bool m_folder = true;       // "EDO"
    bool m_folderPlus = false;  // "EDO"

protected:
    CJobRecordFields() = default;
    ~CJobRecordFields() = default;

    // Back to the defaults; the command text, its tokens and the password are wiped.
    void ResetSharedFields() {
        WipeText(m_commandText);
        for (Text& token : m_tokens) WipeText(token);
        m_tokens.clear();
        m_command = JobCommand::kNone;
        m_firstPath.clear();
        WipeText(m_password);
        m_comment.clear();
        m_inputPaths.clear();
        m_algorithmId = JobAlgorithm::kAes;
        m_modeId = JobMode::kCbc;
        m_keyLength = 16;
        m_blockLength = 16;
        m_outputFolder.clear();
        m_ask = true;
        m_folder = true;
        m_folderPlus = false;
    }
};

// One job as described by its command. Secrets (the command text, its tokens, the password
// and the identity codes) are wiped when the record is reset or destroyed.
class CJobRecord : public CJobRecordFields<std::u16string> {
public:
    CJobRecord() = default;
    ~CJobRecord();
    CJobRecord(const CJobRecord&) = delete;
    CJobRecord& operator=(const CJobRecord&) = delete;

    // Resets the record, then reads and validates the command. On failure the record is
    // left reset.
    bool Parse(std::u16string_view command);
    bool Parse(const char16_t* command);
    void Reset();

    bool m_compress = false;
    bool m_newerOnly = false;  // "AO"
    std::vector<std::vector<uint8_t>> m_identityCodes;
    bool m_useMachineIdentity = false;

private:
    bool Interpret();
    bool Validate() const;
};

}  // namespace SLTDLibV2
