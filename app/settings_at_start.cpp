#include "app/settings_at_start.h"

#include "app/error_text.h"
#include "platform/attribute_data.h"
#include "engine/mfcex/file_system.h"
#include "framework/file_exception.h"
#include "platform/os_error.h"
#include "settings/settings_file.h"

SettingsAtStart LoadSettingsAtStart(const std::u16string& path, CSettings& settings) {
    settings = CSettings();
    SettingsAtStart outcome;
    SLTDLibV2::AttributeData found{};
    if (path.empty()) {
        outcome.fileMissing = true;
        return outcome;
    }
    if (!SLTDLibV2::MFCEx::TryGetAttributeData(path, found)) {
        const uint32_t error = Platform::LastOsError();
        if (error == Platform::WinError::kFileNotFound || error == Platform::WinError::kPathNotFound) {
            outcome.fileMissing = true;
            return outcome;
        }
        // Anything else (access denied, say) is the load's to report.
    }
    try {
        SettingsFile::Load(path, settings);
    } catch (const CFileException& error) {
        settings = CSettings();
        outcome.message = FileAccessMessageW(static_cast<uint32_t>(error.m_lOsError), {});
    } catch (...) {
        // A damaged or foreign file: the program goes on with the defaults and says so.
        settings = CSettings();
        outcome.message = ComposeFileAccessMessageW({}, path, FileAccessAdvice::kNone);
    }
    return outcome;
}
