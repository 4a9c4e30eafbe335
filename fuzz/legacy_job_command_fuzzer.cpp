// The legacy engine's job command parser on any 8-bit text: a record it accepts is complete
// and valid, a record it refuses is left reset, and the same text always gives the same record.
#include <string>

#include "fuzz/fuzz_support.h"
#include "legacy/legacy_job_command.h"

using namespace SLTDLibV1;

namespace {

// Compares the legacy parsed fields listed here; m_commandText is checked separately in the
// refusal case.
bool SameRecord(const CLegacyJobRecord& a, const CLegacyJobRecord& b) {
    return a.m_tokens == b.m_tokens && a.m_command == b.m_command && a.m_firstPath == b.m_firstPath &&
           a.m_password == b.m_password && a.m_comment == b.m_comment && a.m_inputPaths == b.m_inputPaths &&
           a.m_algorithmId == b.m_algorithmId && a.m_modeId == b.m_modeId && a.m_keyLength == b.m_keyLength &&
           a.m_blockLength == b.m_blockLength && a.m_outputFolder == b.m_outputFolder && a.m_ask == b.m_ask &&
           a.m_overwriteAll == b.m_overwriteAll && a.m_folder == b.m_folder && a.m_folderPlus == b.m_folderPlus;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Takes every byte as an 8-bit character, keeping zero bytes in the text.
    const std::string command(reinterpret_cast<const char*>(data), size);
    CLegacyJobRecord job;
    const bool accepted = job.Parse(command);
    if (accepted) {
        Fuzz::Check(!job.m_firstPath.empty(), "an accepted legacy command without a container path");
        if (job.m_command == LegacyCommand::kEncrypt) {
            Fuzz::Check(!job.m_inputPaths.empty(), "an accepted legacy encryption without inputs");
            // The legacy encryption is accepted only with this one fixed combination: algorithm 2,
            // mode 2, and key and block lengths of 16.
            Fuzz::Check(job.m_algorithmId == 2 && job.m_modeId == 2 && job.m_keyLength == 16 && job.m_blockLength == 16,
                        "an accepted legacy encryption with another cipher");
        } else {
            Fuzz::Check(job.m_command == LegacyCommand::kExtract, "an accepted legacy command of no kind");
            // An extraction takes no input paths and needs an output folder.
            Fuzz::Check(job.m_inputPaths.empty() && !job.m_outputFolder.empty(), "an accepted legacy extraction that is incomplete");
        }
    } else {
        // A refused command must leave the record identical to a default one, with no command text
        // kept.
        CLegacyJobRecord fresh;
        Fuzz::Check(SameRecord(job, fresh) && job.m_commandText.empty(), "a refused legacy command left the record filled");
    }
    CLegacyJobRecord again;
    // Parsing the same text into a fresh record must give the same verdict and fields.
    Fuzz::Check(again.Parse(command) == accepted && SameRecord(job, again), "the same legacy command parsed two ways");
    // The terminated form stops at the first zero byte, so only text without zeros is compared
    // through it.
    if (command.find('\0') == std::string::npos) {
        CLegacyJobRecord terminated;
        Fuzz::Check(terminated.Parse(command.c_str()) == accepted && SameRecord(job, terminated),
                    "the terminated legacy command parsed another way");
    }
    return 0;
}
