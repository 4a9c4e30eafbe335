/*
 * Turns the wide command line into a run mode and sorted path lists. Each parameter goes through
 * the standard parsing, then ApplyArgument, which may change the mode and hands every path to
 * ClassifyPath. After the last parameter, DecideMode settles the mode. ClassifyPath probes with
 * the current engine and falls back to the legacy classifier when the engine reports a bad
 * version. A failure stores an error text and sets kError, and DecideMode then empties every path
 * list.
 */
#include "app/job_command_line_info.h"

#include <vector>

#include "app/error_text.h"
#include "app/legacy_path_class.h"
#include "app/long_path.h"
#include "engine/container_queries.h"
#include "engine/engine_api.h"
#include "legacy/ansi_code_page.h"
#include "platform/os_error.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"

namespace {

std::u16string EngineResultText() {
    // The size is in bytes. The buffer gets one extra unit so the text ends in a null even if the
    // engine fills every byte; for example 10 bytes gives 6 units.
    const uint32_t size = SLTDLibV2::GetLastResultText(nullptr, 0);
    if (size == 0) return {};
    std::vector<char16_t> buffer(size / sizeof(char16_t) + 1);
    SLTDLibV2::GetLastResultText(buffer.data(), static_cast<uint32_t>(buffer.size() * sizeof(char16_t)));
    return std::u16string(buffer.data());
}

}  // namespace

void CJobCommandLineInfo::ParseParam(std::u16string_view param, bool isSwitch, bool last) {
    ParseStandard(param, isSwitch, last);
    ApplyArgument(m_nRunMode, param, isSwitch, [this](const std::u16string& path) { ClassifyPath(path); });
    if (last) DecideMode();
}

void CJobCommandLineInfo::Fail(std::u16string text) {
    m_errorTextW = std::move(text);
    m_nRunMode = RunMode::kError;
}

void CJobCommandLineInfo::ClassifyPath(const std::u16string& path) {
    m_allInputs.push_back(path);
    // A probe result of 1 marks a current container, which is stored in its long-path form; if
    // that form cannot be had, classification ends with the long-path advice.
    if (SLTDLibV2::ProbeContainer(path.c_str()) == 1) {
        const LongPathResult longPath = LongPathOf(path);
        if (longPath.error != 0) return Fail(FileAccessMessageW(longPath.error, path, FileAccessAdvice::kLongPath));
        m_currentContainers.push_back(longPath.path);
        m_bHasContainer = true;
        return;
    }
    // On any other probe result, the engine's result pair {kind, code} tells why the path is not a
    // current container.
    int32_t result[2] = {};
    SLTDLibV2::GetLastResult(result);
    const int32_t kind = result[0], code = result[1];
    if (kind == SLTDLibV2::ResultKind::kEngine) {
        if (code == SLTDLibV2::EngineCode::kNotContainer) {
            m_bHasPlain = true;
        } else if (code == SLTDLibV2::EngineCode::kBadVersion) {
            ClassifyAsLegacy(path);
        } else {
            Fail(LoadResourceStringW(StringId::kOtherVersion));
        }
    } else if (kind == SLTDLibV2::ResultKind::kOsError) {
        // For an OS error the engine's result text is the message heading, not the path as given.
        Fail(FileAccessMessageW(static_cast<uint32_t>(code), EngineResultText(), FileAccessAdvice::kLongPath));
    } else {
        // With no engine result, the thread's last OS error is used; zero leaves an empty text,
        // but the mode still becomes kError.
        const uint32_t error = Platform::LastOsError();
        Fail(error != 0 ? FileAccessMessageW(error, path) : std::u16string());
    }
}

void CJobCommandLineInfo::ClassifyAsLegacy(const std::u16string& path) {
    // The legacy classifier works on the path converted to the ANSI code page.
    LegacyPathClass found = ClassifyLegacyPath(SLTDLibV1::AnsiCodePage::FromWide(path));
    switch (found.kind) {
    case LegacyPathClass::kContainer:
        m_legacyContainers.push_back(std::move(found.longPath));
        m_bHasContainer = true;
        break;
    case LegacyPathClass::kPlain:
        m_bHasPlain = true;
        break;
    case LegacyPathClass::kError:
        m_errorTextA = std::move(found.errorText);
        m_nRunMode = RunMode::kError;
        break;
    // kNothing leaves the flags, the lists and the mode unchanged.
    case LegacyPathClass::kNothing:
        break;
    }
}

void CJobCommandLineInfo::DecideMode() {
    // The decision also weighs whether the shell command was FileOpen.
    const int32_t decided = DecideRunMode(m_nRunMode, m_nShellCommand == FileOpen, m_bHasContainer, m_bHasPlain);
    if (decided != m_nRunMode) {
        // A change of mode drops the lists the chosen job does not read: decryption drops the raw
        // inputs, and encryption drops both container lists.
        if (decided == RunMode::kDecrypt) m_allInputs.clear();
        if (decided == RunMode::kEncrypt) {
            m_currentContainers.clear();
            m_legacyContainers.clear();
        }
        m_nRunMode = decided;
    }
    // Error mode empties every list, whether the error came from classification or from the
    // decision.
    if (m_nRunMode == RunMode::kError) {
        m_allInputs.clear();
        m_currentContainers.clear();
        m_legacyContainers.clear();
    }
}
