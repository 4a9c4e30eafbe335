/*
 * Reports the long path as a value, turning the exception into its OS error number.
 */
#include "app/long_path.h"

#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_system.h"

LongPathResult LongPathOf(const std::u16string& path) {
    try {
        return {SLTDLibV2::MFCEx::GetLongPath(path), 0};
    } catch (const SLTDLibV2::MFCEx::CFileExceptionW& error) {
        return {{}, static_cast<uint32_t>(error.m_lOsError)};
    }
}
