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
class CLegacyJobRecord : public SLTDLibV2::CJobRecordFields<std::string> {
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

    bool m_overwriteAll = false;  // "AO"

private:
    bool Interpret(const std::vector<std::u16string>& tokens);
    bool Validate() const;
};

}  // namespace SLTDLibV1
