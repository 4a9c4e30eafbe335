/*
 * Turns the exception being handled into a LegacyResult by rethrowing it and catching each known
 * type in turn. The first handler that matches decides the result.
 */
#include "legacy/legacy_result.h"

#include "engine/mfcex/file_exception.h"
#include "legacy/ansi_code_page.h"
#include "legacy/legacy_errors.h"
#include "platform/os_error.h"

namespace SLTDLibV1 {

using SLTDLibV2::CEngineRefusal;
namespace ResultKind = SLTDLibV2::ResultKind;
namespace EngineCode = SLTDLibV2::EngineCode;

LegacyResult LegacyResultOfCurrentException(const std::string& containerPath) {
    try {
        // This rethrows the active exception; outside a catch block there is none, and the program
        // terminates.
        throw;
    } catch (UUnicodeUtility::_ThrowCode code) {
        const int32_t engineCode =
            code == UUnicodeUtility::UnrepresentableCharacter ? EngineCode::kUnrepresentableName : EngineCode::kNoOsCode;
        return {ResultKind::kEngine, engineCode, containerPath};
    } catch (UOZFile::_tagEroor error) {
        return {ResultKind::kEngine, error == UOZFile::Cancelled ? EngineCode::kCancelled : EngineCode::kJobFailed,
                containerPath};
    } catch (const CLegacyDamagedEntry& damaged) {
        return {ResultKind::kEngine, EngineCode::kJobFailed, damaged.entryPath};
    } catch (CEngineRefusal refusal) {
        return {ResultKind::kEngine, refusal.code, containerPath};
    } catch (const CAnsiFileException& error) {
        return {ResultKind::kOsError, error.m_lOsError, error.m_strFileName};
    } catch (const SLTDLibV2::MFCEx::CFileExceptionW& error) {
        // One that passed by the 8-bit wrappers still names its file.
        const std::string name = AnsiCodePage::FromWide(error.m_strFileName);
        // When the converted name is empty, the container path is reported instead.
        return {ResultKind::kOsError, error.m_lOsError, name.empty() ? containerPath : name};
    } catch (...) {
        // The thread's last error is read as the first thing in this handler, before any other
        // call can change it.
        const uint32_t lastError = Platform::LastOsError();
        // An unknown exception carries no path, so the text is left empty.
        if (lastError != 0) return {ResultKind::kOsError, static_cast<int32_t>(lastError), {}};
        return {ResultKind::kEngine, EngineCode::kNoOsCode, {}};
    }
}

}  // namespace SLTDLibV1
