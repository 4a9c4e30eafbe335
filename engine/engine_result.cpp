/*
 * Turns the exception currently being handled into a result by rethrowing it and letting the first
 * matching handler choose the kind, code and text. Handlers are tried in order, so the catch-all
 * only sees what none of the specific types matched.
 */
#include "engine/engine_result.h"

#include "engine/mfcex/file_exception.h"
#include "engine/oz_file_error.h"
#include "platform/os_error.h"

namespace SLTDLibV2 {

EngineResult ResultOfCurrentException() {
    try {
        // A bare throw needs an active exception; called outside a catch block, it ends the
        // program.
        throw;
    } catch (UOZFile::_tagEroor error) {
        return {ResultKind::kEngine, error == UOZFile::Cancelled ? EngineCode::kCancelled : EngineCode::kJobFailed, {}};
    } catch (const CDamagedEntry& damaged) {
        return {ResultKind::kEngine, EngineCode::kJobFailed, damaged.entryPath};
    } catch (CEngineRefusal refusal) {
        return {ResultKind::kEngine, refusal.code, {}};
    } catch (const MFCEx::CFileExceptionW& error) {
        return {ResultKind::kOsError, error.m_lOsError, error.m_strFileName};
    } catch (...) {
        const uint32_t lastError = Platform::LastOsError();
        if (lastError != 0) return {ResultKind::kOsError, static_cast<int32_t>(lastError), {}};
        return {ResultKind::kEngine, EngineCode::kNoOsCode, {}};
    }
}

}  // namespace SLTDLibV2
