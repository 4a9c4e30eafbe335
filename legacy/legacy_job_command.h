#pragma once
// The legacy engine's job command: an 8-bit archiver-style command line in the ANSI code
// page ("A -p"secret" "out.lock" "in""), parsed into the job record its pipelines run from.
// The grammar is the current engine's, searched character-wise, with a smaller option set:
// AES with 16-byte key and block in CBC mode only, no compression, no identity codes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/job_command.h"

namespace SLTDLibV1 {

// The commands are the current engine's: 1 encrypt ("A"), 2 extract ("E").
namespace LegacyCommand = SLTDLibV2::JobCommand;

// One job as its command describes it. The command text, its tokens and the password are
// wiped when the record is reset or destroyed.
class CLegacyJobRecord {
public:
    CLegacyJobRecord() = default;
    ~CLegacyJobRecord();
    CLegacyJobRecord(const CLegacyJobRecord&) = delete;
    CLegacyJobRecord& operator=(const CLegacyJobRecord&) = delete;

    // Resets the record, then reads and validates the command; on failure the record is
    // left reset.
    bool Parse(std::string_view command);
    bool Parse(const char* command);
    void Reset();

    std::string m_commandText;
    std::vector<std::string> m_tokens;
    int32_t m_command = LegacyCommand::kNone;
    std::string m_firstPath;  // container to create ("A") or to read ("E")
    std::string m_password;
    std::string m_comment;
    std::vector<std::string> m_inputPaths;
    int32_t m_algorithmId = 2;
    int32_t m_modeId = 2;
    int32_t m_keyLength = 16;
    int32_t m_blockLength = 16;
    std::string m_outputFolder;
    bool m_ask = true;           // "AO"
    bool m_overwriteAll = false; // "AO"
    bool m_folder = true;        // "EDO"
    bool m_folderPlus = false;   // "EDO"

private:
    bool Interpret(const std::vector<std::u16string>& tokens);
    bool Validate() const;
};

}  // namespace SLTDLibV1
