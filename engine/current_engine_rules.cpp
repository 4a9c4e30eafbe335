/*
 * Supplies the current engine's rule hooks. These turn the exception being handled into a query
 * result, copy text out into caller buffers, test for a folder, and open a file for reading with
 * writers shut out. Each delegates to the file layer or to shared helpers.
 */
#include "engine/current_engine_rules.h"

#include "engine/engine_api.h"
#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_system.h"

namespace SLTDLibV2 {

// Must be called from inside a catch block: the bare throw rethrows the exception being handled,
// and without one it calls std::terminate.
EngineResult CurrentEngineRules::QueryFailure(const std::u16string& containerPath) {
    try {
        throw;
    } catch (const MFCEx::CFileExceptionW& error) {
        return {ResultKind::kOsError, error.m_lOsError, error.m_strFileName.empty() ? containerPath : error.m_strFileName};
    } catch (...) {
        return ResultOfCurrentException();
    }
}

uint32_t CurrentEngineRules::CopyTextOut(const std::u16string& text, char16_t* buffer, uint32_t bufferBytes) {
    return CopyWideTextOut(text, buffer, bufferBytes);
}

bool CurrentEngineRules::IsFolder(const std::u16string& path) { return MFCEx::IsDirectory(path); }

void CurrentEngineRules::OpenForReading(MFCEx::CFileW& file, const std::u16string& path) {
    MFCEx::CFileExceptionW error;
    // Same open mode as CContainerReader; the thrown file exception is what QueryFailure turns
    // into an OS error result.
    if (!file.Open(path, MFCEx::CFileW::modeRead | MFCEx::CFileW::shareDenyWrite, &error)) throw error;
}

}  // namespace SLTDLibV2
