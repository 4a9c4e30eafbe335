/*
 * Supplies the legacy rules' text copy-out, which keeps double-byte characters whole, and its
 * folder test.
 */
#include "legacy/legacy_engine_rules.h"

#include <cstring>

#include "engine/mfcex/file_system.h"
#include "legacy/ansi_file.h"
#include "legacy/ansi_text.h"

namespace SLTDLibV1 {

uint32_t LegacyEngineRules::CopyTextOut(const std::string& text, char* buffer, uint32_t size) {
    if (text.empty()) return 0;
    if (buffer != nullptr && size != 0) {
        std::memset(buffer, 0, size);
        size_t fits = 0;
        for (size_t pos = 0; pos < text.size();) {
            const size_t next = pos + AnsiCharLength(text, pos);
            // size - 1 keeps the last byte as the terminating zero left by memset. For example,
            // with size 4 and "ab" followed by a 2-byte character, next goes 1, 2, 4; 4 > 3, so
            // only "ab" is copied.
            if (next > size - 1) break;
            fits = next;
            pos = next;
        }
        std::memcpy(buffer, text.data(), fits);
    }
    // The full length + 1 is returned even when the text was cut.
    return static_cast<uint32_t>(text.size() + 1);
}

bool LegacyEngineRules::IsFolder(const std::string& path) { return SLTDLibV2::MFCEx::IsDirectory(WidePath(path)); }

}  // namespace SLTDLibV1
