#pragma once
// Small containers for tests of the program's start-up and dialogs: real ones made by the
// engines themselves, and bare headers (the magic and a chosen version) that only the probes
// look at.
#include <cstdint>
#include <string>

#include "engine/engine_api.h"
#include "legacy/ansi_code_page.h"
#include "legacy/legacy_engine_api.h"
#include "support/temp_folder.h"

namespace TestSupport {

// The 16-byte magic and a little-endian version, then a few bytes of nothing in particular.
inline void WriteContainerHeader(const std::u16string& path, uint32_t version) {
    std::string bytes = "Ormaz Vaultrix  ";
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((version >> shift) & 0xFF);
    bytes += std::string(12, '\0');
    WriteFileBytes(path, bytes);
}

// A current-format container of one small input file, locked with `password`.
inline bool MakeCurrentContainer(const std::u16string& container, const std::u16string& input,
                                 const std::u16string& password) {
    WriteFileBytes(input, "contents of the input");
    const std::u16string command = u"a -etAES -ekl16 -ebl16 -p\"" + password + u"\" \"" + container + u"\" \"" + input + u"\"";
    return SLTDLibV2::RunJob(command.c_str()) == 0;
}

// A legacy container of one small input file, locked with `password` (ANSI).
inline bool MakeLegacyContainer(const std::u16string& container, const std::u16string& input,
                                const std::string& password) {
    WriteFileBytes(input, "contents of the input");
    using SLTDLibV1::AnsiCodePage::FromWide;
    const std::string command = "A -p\"" + password + "\" \"" + FromWide(container) + "\" \"" + FromWide(input) + "\"";
    return SLTDLibV1::RunJob(command.c_str()) == 0;
}

}  // namespace TestSupport
