// The current engine's job command parser on any wide text: a record it accepts is complete
// and valid, a record it refuses is left reset, and the same text always gives the same record.
#include <string>

#include "engine/job_command.h"
#include "fuzz/fuzz_support.h"

using namespace SLTDLibV2;

namespace {

// Compares the parsed fields listed here; m_commandText is checked separately in the refusal case.
bool SameRecord(const CJobRecord& a, const CJobRecord& b) {
    return a.m_tokens == b.m_tokens && a.m_command == b.m_command && a.m_firstPath == b.m_firstPath &&
           a.m_password == b.m_password && a.m_comment == b.m_comment && a.m_inputPaths == b.m_inputPaths &&
           a.m_algorithmId == b.m_algorithmId && a.m_modeId == b.m_modeId && a.m_keyLength == b.m_keyLength &&
           a.m_blockLength == b.m_blockLength && a.m_compress == b.m_compress && a.m_outputFolder == b.m_outputFolder &&
           a.m_ask == b.m_ask && a.m_newerOnly == b.m_newerOnly && a.m_folder == b.m_folder &&
           a.m_folderPlus == b.m_folderPlus && a.m_identityCodes == b.m_identityCodes &&
           a.m_useMachineIdentity == b.m_useMachineIdentity;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Reads the input as little-endian UTF-16 units of two bytes each, dropping an odd final byte:
    // bytes 41 00 42 give u"A".
    std::u16string command(size / 2, u'\0');
    for (size_t i = 0; i < command.size(); ++i) command[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

    // The helpers run on the whole text; each only has to survive it, apart from the checks on its
    // result.
    if (const auto tokens = TokenizeJobCommand(command)) {
        for (const std::u16string& token : *tokens) Fuzz::Check(!token.empty(), "an empty token");
    }
    Fuzz::Check(UnquoteValue(command).size() <= command.size(), "unquoting made a value longer");
    ReadJobInteger(command);
    // Two hex characters make one element, so 32 characters must give 16.
    if (const auto code = DecodeHexCode(command)) Fuzz::Check(code->size() == command.size() / 2, "a hex code of the wrong length");

    CJobRecord job;
    const bool accepted = job.Parse(command);
    if (accepted) {
        Fuzz::Check(!job.m_firstPath.empty(), "an accepted command without a container path");
        // An accepted command is either an encryption or an extraction, each with its own
        // requirements.
        if (job.m_command == JobCommand::kEncrypt) {
            Fuzz::Check(!job.m_inputPaths.empty(), "an accepted encryption without inputs");
            Fuzz::Check(IsValidCipherCombination(job.m_algorithmId, job.m_modeId, job.m_keyLength, job.m_blockLength),
                        "an accepted encryption with an invalid cipher");
            // An encryption needs at least one key source: a password or an identity code.
            Fuzz::Check(!job.m_password.empty() || !job.m_identityCodes.empty(), "an accepted encryption without a key");
        } else {
            Fuzz::Check(job.m_command == JobCommand::kExtract, "an accepted command of no kind");
            Fuzz::Check(job.m_inputPaths.empty() && !job.m_outputFolder.empty(), "an accepted extraction that is incomplete");
        }
    } else {
        // A default-constructed record serves as the reset state a refused command must match.
        CJobRecord fresh;
        Fuzz::Check(SameRecord(job, fresh) && job.m_commandText.empty(), "a refused command left the record filled");
    }
    CJobRecord again;
    // Parsing the same text again into a fresh record must give the same verdict and fields.
    Fuzz::Check(again.Parse(command) == accepted && SameRecord(job, again), "the same command parsed two ways");
    // A command without zero characters reads the same through the terminated form.
    if (command.find(u'\0') == std::u16string::npos) {
        CJobRecord terminated;
        // The terminated form would stop at the first zero, which is why only text without zeros
        // is compared this way.
        Fuzz::Check(terminated.Parse(command.c_str()) == accepted && SameRecord(job, terminated),
                    "the terminated command parsed another way");
    }
    return 0;
}
