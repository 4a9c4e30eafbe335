#pragma once
// The job command: an archiver-style wide command line ("a -etAES -p"secret" "out.lock" "in"")
// parsed into the job record that the encryption and decryption pipelines run from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One job as described by its command. Secrets (the command text, its tokens, the password
// and the identity codes) are wiped when the record is reset or destroyed.
class CJobRecord {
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

    std::u16string m_commandText;
    std::vector<std::u16string> m_tokens;  // as split, doubled quotes still doubled
    int32_t m_command = JobCommand::kNone;
    std::u16string m_firstPath;  // container to create ("A") or to read ("E")
    std::u16string m_password;
    std::u16string m_comment;
    std::vector<std::u16string> m_inputPaths;
    int32_t m_algorithmId = JobAlgorithm::kAes;
    int32_t m_modeId = JobMode::kCbc;
    int32_t m_keyLength = 16;
    int32_t m_blockLength = 16;
    bool m_compress = false;
    std::u16string m_outputFolder;
    bool m_ask = true;           // "AO"
    bool m_newerOnly = false;    // "AO"
    bool m_folder = true;        // "EDO"
    bool m_folderPlus = false;   // "EDO"
    std::vector<std::vector<uint8_t>> m_identityCodes;
    bool m_useMachineIdentity = false;

private:
    bool Interpret();
    bool Validate() const;
};

}  // namespace SLTDLibV2
